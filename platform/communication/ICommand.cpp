/*
 * Carries one classic request from exec() to its signal. exec() sends at once through the
 * installed back end and keeps the outcome in a single-shot timer; when that fires, deliver()
 * stores the result and only then is the signal emitted, so a slot can read the reply. The status
 * and error text are read from the envelope alone, while reply() adds a record's data to it on
 * demand.
 */
#include "platform/communication/ICommand.h"

#include "platform/communication/ChangeGate.h"
#include "platform/communication/CommandTimeout.h"
#include "platform/communication/ServiceBackend.h"

#include <QJsonArray>
#include <QTimer>

namespace ZUN::Common::Communication {

ICommand::ICommand(const QString& name, const QJsonDocument& request, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_request(request) {}

ICommand::~ICommand() = default;

void ICommand::exec() {
    if (m_sent)
        return;
    // Set before the gate is asked, so a command kept back counts as sent and a second exec() does
    // nothing.
    m_sent = true;
    // A change the gate keeps back is not sent: the run is ending, and nothing answers.
    if (!ChangeGate::admits(m_name))
        return;
    // A reply due after 90000 ms comes back as a Timeout at 60000 ms and its data is dropped; one
    // due at exactly 60000 ms still counts as a reply.
    const Platform::Outcome outcome = withinTimeout(send());
    // With the command as the timer's context, deleting it before the delay ends cancels the
    // delivery.
    QTimer::singleShot(outcome.delayMs, this, [this, outcome] {
        deliver(outcome);
        if (ChangeGate::changes(m_name))
            ChangeGate::answered(m_complite && !isReplyError() && m_reply.isObject());
        emitOutcomeOf(*this, outcome.kind);
    });
}

void ICommand::deliver(const Platform::Outcome& outcome) {
    switch (outcome.kind) {
    case Platform::Outcome::Reply:
        m_complite = true;
        m_reply = QJsonDocument(outcome.reply);
        m_answer = outcome.answer;
        break;
    case Platform::Outcome::Malformed:
    case Platform::Outcome::WrongType:
        m_complite = true;
        // Inside an array the reply no longer reads as an object, so isComplite() is true while
        // isReplyError() is true as well.
        m_reply = QJsonDocument(QJsonArray{outcome.reply});
        break;
    case Platform::Outcome::Error:
        m_error = true;
        break;
    case Platform::Outcome::Timeout:
        break;
    }
}

QJsonDocument ICommand::reply() const {
    if (m_answer && !m_answerWritten) {
        QJsonObject envelope = m_reply.object();
        envelope.insert(QStringLiteral("data"), m_answer->toJson());
        m_reply = QJsonDocument(envelope);
        m_answerWritten = true;
    }
    return m_reply;
}

// Without a back end the request cannot be sent: the caller sees error().
Platform::Outcome ICommand::send() const {
    Platform::ServiceBackend* backend = Platform::ServiceBackend::installed();
    if (backend)
        return m_takesRecord ? backend->classicRecord(m_name, m_request.object())
                             : backend->classic(m_name, m_request.object());
    Platform::Outcome outcome;
    outcome.kind = Platform::Outcome::Error;
    outcome.message = QStringLiteral("The backup service cannot be reached");
    return outcome;
}

// A missing status counts as an error, so this is also true before any reply has arrived.
bool ICommand::isReplyError() const {
    return m_reply.object().value(QStringLiteral("status")).toString() != QLatin1String("success");
}

QString ICommand::replyErrorString() const {
    return m_reply.object().value(QStringLiteral("error_string")).toString();
}

} // namespace ZUN::Common::Communication
