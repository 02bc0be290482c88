/*
 * Derives a key from a password and a salt, and checks a password later by deriving again and
 * comparing the keys. derive() and matches() both go through keyOf(), so hash, text encoding and
 * key length agree. Salt and iteration count are stored beside the key because matches() must
 * repeat the derivation with them. Reading a record validates nothing; matches() does that before
 * it derives.
 */
#include "platform/storage/PasswordVerifier.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QVector>

namespace ZUN::Info::Repository {

namespace {
const QString IterationsKey = QStringLiteral("Iterations");
const QString SaltKey = QStringLiteral("Salt");
const QString KeyKey = QStringLiteral("Key");
constexpr int SaltSize = 16;
// Changing this makes kept keys of the old length match nothing, since matches() compares their
// size with it.
constexpr int KeySize = 32;
// A stored count above this is not one this system wrote; deriving with it would stall the service.
constexpr int MostIterations = 10000000;

QByteArray keyOf(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              KeySize);
}

// Every byte is looked at whatever the first difference, so the time says nothing of where it is.
bool sameBytes(const QByteArray& left, const QByteArray& right) {
    if (left.size() != right.size())
        return false;
    // Differing bits gather by OR and no later byte can clear them: 0x41 against 0x43 leaves 0x02.
    unsigned char difference = 0;
    for (int i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned char>(left.at(i) ^ right.at(i));
    return difference == 0;
}
} // namespace

PasswordVerifier PasswordVerifier::derive(const QString& password) {
    // 16 bytes are 4 words of 4 bytes. SaltSize must stay a multiple of 4, or the copy below would
    // read past the words.
    QVector<quint32> words(SaltSize / int(sizeof(quint32)));
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    PasswordVerifier verifier;
    verifier.m_salt = QByteArray(reinterpret_cast<const char*>(words.constData()), SaltSize);
    verifier.m_iterations = Iterations;
    verifier.m_null = false;
    // Salt and count must be set before this, as the key is derived from them.
    verifier.m_key = keyOf(password, verifier.m_salt, verifier.m_iterations);
    return verifier;
}

bool PasswordVerifier::matches(const QString& password) const {
    if (m_null || m_salt.isEmpty() || m_key.size() != KeySize || m_iterations <= 0 ||
        m_iterations > MostIterations)
        return false;
    return sameBytes(keyOf(password, m_salt, m_iterations), m_key);
}

QJsonObject PasswordVerifier::toJson() const {
    return QJsonObject{{IterationsKey, m_iterations},
                       {SaltKey, QString::fromLatin1(m_salt.toBase64())},
                       {KeyKey, QString::fromLatin1(m_key.toBase64())}};
}

PasswordVerifier PasswordVerifier::fromJson(const QJsonObject& object) {
    PasswordVerifier verifier;
    verifier.m_null = false;
    // Missing fields become 0 or empty, which matches() refuses.
    verifier.m_iterations = object.value(IterationsKey).toInt();
    verifier.m_salt = QByteArray::fromBase64(object.value(SaltKey).toString().toLatin1());
    verifier.m_key = QByteArray::fromBase64(object.value(KeyKey).toString().toLatin1());
    return verifier;
}

bool PasswordVerifier::operator==(const PasswordVerifier& other) const {
    return m_null == other.m_null && m_salt == other.m_salt && m_key == other.m_key &&
           m_iterations == other.m_iterations;
}

} // namespace ZUN::Info::Repository
