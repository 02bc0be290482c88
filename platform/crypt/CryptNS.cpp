/*
 * Seals and opens secrets with AES-256-GCM under one key kept in a file of the installation. Both
 * directions first get the library table, then the key, which is read once per process and made
 * when its file is absent. Sealed bytes are laid out as nonce, cipher text, tag; the password
 * functions wrap them in Base64 behind a prefix, the report function in Base64 alone. Failures
 * travel up as empty values or false.
 */
#include "platform/crypt/CryptNS.h"

#include "platform/core/FileLock.h"
#include "platform/core/FolderSync.h"
#include "platform/crypt/CryptoLibrary.h"
#include "platform/defines/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

#include <cstdio>
#include <memory>

namespace SHARED::cryptNS {

namespace {

constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
const QLatin1String Prefix("enc1:");

// libcrypto, or null when it cannot be loaded. Sealing and opening then fail as they do without a
// key; the reason, which names the library, is written on stderr once.
const CryptoLibrary* cryptoLibrary() {
    const CryptoLibrary& library = CryptoLibrary::instance();
    if (library.isLoaded())
        return &library;
    // The initializer of a static runs once, even with several threads, so the reason is printed a
    // single time however often sealing fails.
    static const bool reported = [&library] {
        const QString program =
            QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("zun");
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(library.error));
        std::fflush(stderr);
        return true;
    }();
    Q_UNUSED(reported)
    return nullptr;
}

QByteArray readKey(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Surrounding white space, such as a final newline, is dropped before decoding. Anything that
    // does not decode to exactly 32 bytes counts as no key.
    const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
    return key.size() == KeySize ? key : QByteArray();
}

QByteArray makeKey(const CryptoLibrary& lib, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Platform::FileLock lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        lock.reportFailure();
        return QByteArray();
    }
    // Read again under the lock: another process may have made the key since the caller looked,
    // and a second key would make texts sealed with the first unreadable.
    QByteArray key = readKey(path);
    // A file that exists but gives no valid key is left as it is and the empty key returned,
    // rather than replaced by a new one.
    if (!key.isEmpty() || QFile::exists(path))
        return key;
    key.resize(KeySize);
    if (lib.RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), KeySize) != 1)
        return QByteArray();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QByteArray();
    // The permissions are narrowed before the key is written, so its text is never in a file with
    // wider ones.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A key file cut short by a full disk is never put in place.
    const QByteArray text = key.toBase64();
    if (file.write(text) != text.size() || !file.commit())
        return QByteArray();
    Platform::FolderSync::afterNameChange(path);
    return key;
}

QByteArray installationKey(const CryptoLibrary& lib) {
    static QMutex mutex;
    static QByteArray key;
    // Held while the key is read or made, so threads share one result. Only a valid key stays in
    // the static; after a failure the next call tries again.
    QMutexLocker locker(&mutex);
    if (key.isEmpty()) {
        const QString path = ZUN::Defines::AppPath::to().localKey();
        key = readKey(path);
        if (key.isEmpty())
            key = makeKey(lib, path);
    }
    return key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(CryptoLibrary::EVP_CIPHER_CTX_free)>;

QByteArray seal(const QByteArray& plain) {
    const CryptoLibrary* library = cryptoLibrary();
    if (!library)
        return QByteArray();
    const CryptoLibrary& lib = *library;
    const QByteArray key = installationKey(lib);
    if (key.isEmpty())
        return QByteArray();
    // A fresh nonce for each text: under GCM, using one twice with the same key gives away how the
    // texts relate and lets tags be forged.
    QByteArray nonce(NonceSize, Qt::Uninitialized);
    if (lib.RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), NonceSize) != 1)
        return QByteArray();
    CipherContext ctx(lib.EVP_CIPHER_CTX_new(), lib.EVP_CIPHER_CTX_free);
    // GCM does not pad, so the cipher text is as long as the plain text: 5 bytes seal to 12 + 5 +
    // 16 = 33.
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    QByteArray tag(TagSize, Qt::Uninitialized);
    int length = 0;
    int finalLength = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
    if (!ctx || lib.EVP_EncryptInit_ex(ctx.get(), lib.EVP_aes_256_gcm(), nullptr, k, n) != 1 ||
        lib.EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                              reinterpret_cast<const unsigned char*>(plain.constData()), plain.size()) != 1 ||
        lib.EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + length,
                                &finalLength) != 1 ||
        lib.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) != 1)
        return QByteArray();
    return nonce + cipher + tag;
}

bool open(const QByteArray& sealed, QByteArray* plain) {
    const CryptoLibrary* library = cryptoLibrary();
    if (!library)
        return false;
    const CryptoLibrary& lib = *library;
    const QByteArray key = installationKey(lib);
    // 28 bytes is the least a sealed text can have, that of an empty plain text; the check also
    // keeps the cipher length below from going negative.
    if (key.isEmpty() || sealed.size() < NonceSize + TagSize)
        return false;
    const QByteArray nonce = sealed.left(NonceSize);
    const QByteArray cipher = sealed.mid(NonceSize, sealed.size() - NonceSize - TagSize);
    QByteArray tag = sealed.right(TagSize);
    CipherContext ctx(lib.EVP_CIPHER_CTX_new(), lib.EVP_CIPHER_CTX_free);
    QByteArray out(cipher.size(), Qt::Uninitialized);
    int length = 0;
    int finalLength = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
    // The tag must be set before the final step, which compares it and fails if the key, nonce,
    // cipher text or tag differs. The decrypted bytes stay in a local buffer until then, so the
    // caller's plain text is untouched on failure.
    if (!ctx || lib.EVP_DecryptInit_ex(ctx.get(), lib.EVP_aes_256_gcm(), nullptr, k, n) != 1 ||
        lib.EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                              reinterpret_cast<const unsigned char*>(cipher.constData()),
                              cipher.size()) != 1 ||
        lib.EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) != 1 ||
        lib.EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + length,
                                &finalLength) != 1)
        return false;
    *plain = out;
    return true;
}

} // namespace

QString encrypt_local_password(const QString& plain) {
    const QByteArray sealed = seal(plain.toUtf8());
    // Empty means failure only: even an empty password seals to 28 bytes.
    if (sealed.isEmpty())
        return QString();
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

QString decrypt_local_password(const QString& encrypted, bool* ok) {
    QByteArray plain;
    // The prefix is tested first, so a text without it loads no library and makes no key.
    const bool opened = is_encrypted(encrypted) &&
                        open(QByteArray::fromBase64(encrypted.mid(Prefix.size()).toLatin1()), &plain);
    if (ok)
        *ok = opened;
    // The sized form: the QByteArray overload would end the text at its first NUL character.
    return opened ? QString::fromUtf8(plain.constData(), plain.size()) : QString();
}

bool is_encrypted(const QString& text) {
    return text.startsWith(Prefix);
}

// Without the prefix, the result is not one decrypt_local_password accepts. A failed seal gives
// empty bytes.
QByteArray encrypt_report(const QByteArray& plain) {
    return seal(plain).toBase64();
}

} // namespace SHARED::cryptNS
