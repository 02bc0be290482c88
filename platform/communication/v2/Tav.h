#pragma once

#include "definitions/CommandIds.h"
#include "platform/core/JsonNumber.h"
#include "platform/communication/V2Command.h"

#include <QJsonObject>
#include <QString>

// Requests that the backup service passes on to the managing service.
namespace ZUN::Common::Communication::V2::Tav {

namespace Api {
// Every answer of the managing service carries its state; 3 means it took the request.
class ResponseBase : public Command::Response {
public:
    enum State { StateNone = 0, StateRejected = 1, StateFailed = 2, StateAccepted = 3 };

    int state() const { return m_state; }
    void setState(int state) { m_state = state; }

protected:
    bool readState(const QJsonObject& data) {
        if (!data.value(QStringLiteral("state")).isDouble())
            return false;
        m_state = Platform::JsonNumber::toInt(data, QStringLiteral("state"), StateNone);
        return true;
    }

private:
    int m_state = StateNone;
};
} // namespace Api

namespace SendLog {

// Asks the service to submit the diagnostic archive at `logPath` to the managing service.
class Request : public Command::Request {
public:
    void setMail(const QString& mail) { m_mail = mail; }
    void setLogPath(const QString& logPath) { m_logPath = logPath; }
    void setMessage(const QString& message) { m_message = message; }
    QString mail() const { return m_mail; }
    QString logPath() const { return m_logPath; }
    QString message() const { return m_message; }

    QJsonObject toJson() const override {
        return QJsonObject{{QStringLiteral("mail"), m_mail},
                           {QStringLiteral("logPath"), m_logPath},
                           {QStringLiteral("message"), m_message}};
    }

private:
    QString m_mail;
    QString m_logPath;
    QString m_message;
};

// The support case that the managing service opened for the archive.
class Response : public Api::ResponseBase {
public:
    quint64 supportCaseId() const { return m_supportCaseId; }
    void setSupportCaseId(quint64 id) { m_supportCaseId = id; }

    bool fromJson(const QJsonObject& data) override {
        if (!readState(data))
            return false;
        // Sent as text: a JSON number cannot hold every 64-bit id.
        const QJsonValue id = data.value(QStringLiteral("supportCaseId"));
        if (id.isString()) {
            bool ok = false;
            m_supportCaseId = id.toString().toULongLong(&ok);
            return ok;
        }
        // A number out of range counts as no id, like a missing one.
        m_supportCaseId = quint64(Platform::JsonNumber::toInt64(data, QStringLiteral("supportCaseId"), 0, 0));
        return true;
    }

private:
    quint64 m_supportCaseId = 0;
};

} // namespace SendLog

} // namespace ZUN::Common::Communication::V2::Tav
