#include "platform/communication/V2Command.h"

#include "platform/communication/CommandTimeout.h"
#include "platform/communication/ServiceBackend.h"

#include <QTimer>

#include <typeinfo>

namespace ZUN::Common::Communication::V2 {

namespace {
// What a reply of the wrong kind turns into: a record that no caller's cast accepts.
class ForeignResponse : public Command::Response {
public:
    bool fromJson(const QJsonObject&) override { return true; }
};
} // namespace

Command::Command(const QUuid& commandId, ResponseMaker makeResponse, QObject* parent)
    : QObject(parent)
    , m_commandId(commandId)
    , m_makeResponse(makeResponse) {}

Command::~Command() = default;

void Command::exec() {
    if (m_sent)
        return;
    m_sent = true;
    m_status = StatusSent;
    const QJsonObject fields = m_request ? m_request->toJson() : QJsonObject();
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    Platform::Outcome outcome;
    if (backend) {
        outcome = backend->secondGeneration(m_commandId, fields);
    } else {
        // Without a back end the request cannot be sent: the caller sees error().
        outcome.kind = Platform::Outcome::Error;
        outcome.message = QStringLiteral("The backup service cannot be reached");
    }
    outcome = withinTimeout(outcome);
    QTimer::singleShot(outcome.delayMs, this, [this, outcome] {
        switch (outcome.kind) {
        case Platform::Outcome::Reply:
            m_status = outcome.status;
            m_errorMessage = outcome.message;
            if (m_status == StatusSuccess) {
                QSharedPointer<Response> response = m_makeResponse ? m_makeResponse() : nullptr;
                if (response && outcome.record) {
                    const Response& handed = *outcome.record;
                    const Response& read = *response;
                    if (typeid(handed) == typeid(read))
                        m_response = outcome.record;
                } else if (response && response->fromJson(outcome.reply)) {
                    m_response = response;
                }
            }
            emit complite();
            break;
        case Platform::Outcome::Malformed:
            m_status = StatusSuccess;
            emit complite();
            break;
        case Platform::Outcome::WrongType:
            m_status = StatusSuccess;
            m_response = QSharedPointer<ForeignResponse>::create();
            emit complite();
            break;
        case Platform::Outcome::Error:
            m_status = StatusNone;
            m_errorMessage = outcome.message;
            emit error();
            break;
        case Platform::Outcome::Timeout:
            m_status = StatusNone;
            emit timeout();
            break;
        }
    });
}

} // namespace ZUN::Common::Communication::V2
