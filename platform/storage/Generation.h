#pragma once

#include "platform/storage/PasswordVerifier.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace ZUN::Info::Repository {

// A generation of a backup set: a full backup with the incremental ones built on it.
class Generation {
public:
    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }

    QDateTime firstRestorePoint() const { return m_firstRestorePoint; }
    void setFirstRestorePoint(const QDateTime& time) { m_firstRestorePoint = time; }

    QDateTime lastRestorePoint() const { return m_lastRestorePoint; }
    void setLastRestorePoint(const QDateTime& time) { m_lastRestorePoint = time; }

    int warningCount() const { return m_warningCount; }
    void setWarningCount(int count) { m_warningCount = count; }

    int errorCount() const { return m_errorCount; }
    void setErrorCount(int count) { m_errorCount = count; }

    // 0 none, 1 needs a deep synchronisation, 2 one is running.
    int deepSync() const { return m_deepSync; }
    void setDeepSync(int state) { m_deepSync = state; }

    bool isEncrypted() const { return m_isEncrypted; }
    void setIsEncrypted(bool encrypted) { m_isEncrypted = encrypted; }

    // The password hint: Base64 of its UTF-8 text.
    QString hint() const { return m_hint; }
    void setHint(const QString& base64) { m_hint = base64; }

    // What the password of an encrypted generation is checked against. The service keeps it in
    // the repository and strips it from every answer; null for records made without one.
    PasswordVerifier passwordVerifier() const { return m_passwordVerifier; }
    void setPasswordVerifier(const PasswordVerifier& verifier) { m_passwordVerifier = verifier; }

    // Keys "ID", "FirstRestorePoint", "LastRestorePoint", "WarningCount", "ErrorCount", "DeepSync",
    // "IsEncrypted", "Hint", and "PasswordVerifier" only when there is one.
    QJsonObject toJson() const;
    static Generation fromJson(const QJsonObject& object);

    bool operator==(const Generation& other) const;
    bool operator!=(const Generation& other) const { return !(*this == other); }

private:
    QUuid m_id;
    QDateTime m_firstRestorePoint;
    QDateTime m_lastRestorePoint;
    int m_warningCount = 0;
    int m_errorCount = 0;
    int m_deepSync = 0;
    bool m_isEncrypted = false;
    QString m_hint;
    PasswordVerifier m_passwordVerifier;
};

} // namespace ZUN::Info::Repository
