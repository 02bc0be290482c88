/*
 * Names the encryption algorithms, and compares, writes and reads a plan's encryption settings.
 * The algorithm travels as its enum number, the password through the secret calls of writer and
 * reader, and the hint as text.
 */
#include "platform/plan/BackupEncyption.h"

#include "definitions/RestoreXmlKeys.h"
#include "platform/plan/PlanWriter.h"
#include "platform/plan/PlanXmlReader.h"

#include <QMap>

namespace ZUN::Info::Plan {

namespace {
const QString Enabled = QStringLiteral("Enabled");
const QString Algorithm = QStringLiteral("Algorithm");
const QString Hint = QStringLiteral("Hint");
// Backup and restore plans keep their passwords under one element name, so one masking rule
// covers both in the diagnostic copies of plan files.
const QString& Password = ZUN::Info::XML::Restore::EncryptionPassword;
} // namespace

QString BackupEncyption::encryprtionAlgorithmToString(Type type) {
    static const QMap<Type, QString> names{
        {Aes128, QStringLiteral("AES 128")},        {Aes192, QStringLiteral("AES 192")},
        {Aes256, QStringLiteral("AES 256")},        {Des, QStringLiteral("DES")},
        {TripleDes112, QStringLiteral("3DES 112")}, {TripleDes168, QStringLiteral("3DES 168")},
    };
    // A number from a plan that matches no algorithm gets here as an unlisted Type and is named
    // Unknown.
    return names.value(type, QStringLiteral("Unknown"));
}

bool BackupEncyption::operator==(const BackupEncyption& other) const {
    return m_enabled == other.m_enabled && m_type == other.m_type && m_password == other.m_password &&
           m_hint == other.m_hint;
}

void BackupEncyption::write(Platform::PlanWriter& writer) const {
    writer.flag(Enabled, m_enabled);
    writer.number(Algorithm, m_type);
    writer.secret(Password, m_password);
    // Base64 is plain ASCII, so the trip through Latin-1 loses nothing.
    writer.text(Hint, QString::fromLatin1(m_hint));
}

void BackupEncyption::read(const Platform::PlanXmlReader& reader) {
    m_enabled = reader.flag(Enabled, m_enabled);
    m_type = Type(reader.number(Algorithm, m_type));
    m_password = reader.secret(Password, m_password);
    // Space around the element's text is not part of the Base64 and is cut off before the hint is
    // stored.
    m_hint = reader.text(Hint, QString::fromLatin1(m_hint)).trimmed().toLatin1();
}

} // namespace ZUN::Info::Plan
