#include "platform/communication/V2Command.h"

#include "platform/communication/ChangeGate.h"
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
    // A change the gate keeps back is not sent: the run is ending, and nothing answers.
    if (!ChangeGate::admits(m_commandId))
        return;
    m_status = StatusSent;
    const Platform::Outcome outcome = withinTimeout(send());
    QTimer::singleShot(outcome.delayMs, this, [this, outcome] {
        deliver(outcome);
        if (ChangeGate::changes(m_commandId))
            ChangeGate::answered(m_status == StatusSuccess && outcome.kind == Platform::Outcome::Reply);
        emitOutcomeOf(*this, outcome.kind);
    });
}

// Without a back end the request cannot be sent: the caller sees error().
Platform::Outcome Command::send() const {
    const QJsonObject fields = m_request ? m_request->toJson() : QJsonObject();
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (backend)
        return backend->secondGeneration(m_commandId, fields);
    Platform::Outcome outcome;
    outcome.kind = Platform::Outcome::Error;
    outcome.message = QStringLiteral("The backup service cannot be reached");
    return outcome;
}

void Command::deliver(const Platform::Outcome& outcome) {
    switch (outcome.kind) {
    case Platform::Outcome::Reply:
        m_status = outcome.status;
        m_errorMessage = outcome.message;
        if (m_status == StatusSuccess)
            m_response = responseOf(outcome);
        break;
    case Platform::Outcome::Malformed:
        m_status = StatusSuccess;
        break;
    case Platform::Outcome::WrongType:
        m_status = StatusSuccess;
        m_response = QSharedPointer<ForeignResponse>::create();
        break;
    case Platform::Outcome::Error:
        m_status = StatusNone;
        m_errorMessage = outcome.message;
        break;
    case Platform::Outcome::Timeout:
        m_status = StatusNone;
        break;
    }
}

// The record the back end handed over when it is the one this command reads, else the record read
// from the answer's fields; null when neither is.
QSharedPointer<Command::Response> Command::responseOf(const Platform::Outcome& outcome) const {
    QSharedPointer<Response> response = m_makeResponse ? m_makeResponse() : nullptr;
    if (response && outcome.record) {
        const Response& handed = *outcome.record;
        const Response& read = *response;
        return typeid(handed) == typeid(read) ? outcome.record : nullptr;
    }
    if (response && response->fromJson(outcome.reply))
        return response;
    return nullptr;
}

} // namespace ZUN::Common::Communication::V2
