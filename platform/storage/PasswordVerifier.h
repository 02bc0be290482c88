#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace ZUN::Info::Repository {

// What an encrypted generation's password is checked against, so that the password itself is
// never kept: a key derived from it with PBKDF2-HMAC-SHA256 over a random salt. A null verifier
// is one a generation does not hold (records written before verifiers were kept); one read from a
// record is never null, however malformed.
class PasswordVerifier {
public:
    // Every derivation runs on each encrypted run and each deep synchronisation it checks; the
    // count is kept with the verifier, so raising it leaves older verifiers checkable.
    static constexpr int Iterations = 4000;

    // A verifier of the password with a new random salt and the current iteration count.
    static PasswordVerifier derive(const QString& password);

    bool isNull() const { return m_null; }

    // Whether the password derives to the kept key; the keys are compared in constant time. A
    // verifier that is null or malformed matches nothing.
    bool matches(const QString& password) const;

    // Keys "Iterations", "Salt" and "Key" (the last two Base64); a null verifier has no JSON form.
    QJsonObject toJson() const;
    static PasswordVerifier fromJson(const QJsonObject& object);

    bool operator==(const PasswordVerifier& other) const;
    bool operator!=(const PasswordVerifier& other) const { return !(*this == other); }

private:
    QByteArray m_salt;
    QByteArray m_key;
    int m_iterations = 0;
    bool m_null = true;
};

} // namespace ZUN::Info::Repository
