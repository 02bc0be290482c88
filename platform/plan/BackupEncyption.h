#pragma once

#include <QByteArray>
#include <QString>

namespace Platform {
class PlanWriter;
class PlanXmlReader;
} // namespace Platform

namespace ZUN::Info::Plan {

// Client-side encryption of a backup plan (Backup::Encyption): on or off, the algorithm, the
// password and a hint to it. The hint is kept as the Base64 text of its UTF-8 bytes. The password
// is held in clear only in memory; the plan's XML form keeps it encrypted.
class BackupEncyption {
public:
    enum Type : int { Aes128 = 0, Aes192 = 1, Aes256 = 2, Des = 3, TripleDes112 = 4, TripleDes168 = 5 };

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    Type encryptionType() const { return m_type; }
    void setEncryptionType(Type type) { m_type = type; }

    QString password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }

    QByteArray hint() const { return m_hint; }
    void setHint(const QByteArray& base64) { m_hint = base64; }

    static QString encryprtionAlgorithmToString(Type type);

    bool operator==(const BackupEncyption& other) const;
    bool operator!=(const BackupEncyption& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    bool m_enabled = false;
    Type m_type = Aes256;
    QString m_password;
    QByteArray m_hint;
};

} // namespace ZUN::Info::Plan
