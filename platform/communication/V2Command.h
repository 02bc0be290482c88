#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QUuid>

namespace Platform {
struct Outcome;
}

namespace ZUN::Common::Communication::V2 {

// A second-generation request to the backup service, made by command id. The caller fills the
// command's Request record, sets it and calls exec(); one of complite(), error() or timeout()
// follows from the event loop (nothing, when the ChangeGate keeps a change back as the run ends). status()
// then says 2 success, 3 error (errorMessage()), 5 need retry; on success response() holds the command's
// Response record.
class Command : public QObject {
    Q_OBJECT
public:
    class Request {
    public:
        Request() = default;
        virtual ~Request() = default;
        // The record's fields as the service receives them.
        virtual QJsonObject toJson() const = 0;
    };

    class Response {
    public:
        Response() = default;
        virtual ~Response() = default;
        // Reads the service's answer; false when it does not have the record's form.
        virtual bool fromJson(const QJsonObject& data) = 0;
    };

    enum Status { StatusNone = 0, StatusSent = 1, StatusSuccess = 2, StatusError = 3, StatusNeedRetry = 5 };

    using ResponseMaker = QSharedPointer<Response> (*)();

    Command(const QUuid& commandId, ResponseMaker makeResponse, QObject* parent = nullptr);
    ~Command() override;

    QUuid commandId() const { return m_commandId; }
    void setRequest(QSharedPointer<Request> request) { m_request = request; }
    QSharedPointer<Request> request() const { return m_request; }
    void exec();

    int status() const { return m_status; }
    QString errorMessage() const { return m_errorMessage; }
    virtual QSharedPointer<Response> response() const { return m_response; }

signals:
    void complite();
    void error();
    void timeout();

private:
    Platform::Outcome send() const;
    // Takes the answer in, then tells it through the signal of its kind.
    void deliver(const Platform::Outcome& outcome);
    QSharedPointer<Response> responseOf(const Platform::Outcome& outcome) const;

    QSharedPointer<Request> m_request;
    QUuid m_commandId;
    ResponseMaker m_makeResponse;
    QSharedPointer<Response> m_response;
    QString m_errorMessage;
    int m_status = StatusNone;
    bool m_sent = false;
};

// A response that carries no fields: the service's answer is only its status.
class EmptyResponse : public Command::Response {
public:
    bool fromJson(const QJsonObject&) override { return true; }
};

// A request that carries no fields.
class EmptyRequest : public Command::Request {
public:
    QJsonObject toJson() const override { return QJsonObject(); }
};

} // namespace ZUN::Common::Communication::V2
