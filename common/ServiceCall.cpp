/*
 * Makes commands through the communication manager, sends them, and turns their outcome into a
 * value, an error text or a thrown text. The command factories look for the manager first and for
 * a null command second, so that a caller can tell the two refusals apart. A classic command then
 * goes through wait() and readAnswer(), which sendAndWait() joins; a second-generation one is
 * judged by checkStatus() after its answer has come.
 */
#include "common/ServiceCall.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/communication/Notification.h"

#include <QEventLoop>

namespace ZUN::CLI::ServiceCall {

using ZUN::Common::Communication::Manager;

// The minute named in the text is RetryDelayMs (60000 ms), so the two have to be changed together.
const char* const RetryNoticeText = "GetConnection command return need retry... timeout 1 min";

// Anything but NoManager gets the second text, None included, so this is to be asked only after a
// command came back null.
const QString& Unavailable::textFor(Refusal refusal) const {
    return refusal == Refusal::NoManager ? noManager : notRegistered;
}

bool reachable() {
    return !Manager::instance().isNull();
}

void registerAgent(int agentType) {
    if (!Manager::instance().isNull())
        Manager::instance()->initConnectionAgent(agentType, QJsonObject());
}

namespace {
// The manager for a command to be made, or null with the refusal said.
Manager* managerFor(Refusal* refusal) {
    // Written on success as well, so a value left from an earlier call cannot be mistaken for a
    // refusal; registered() may still turn None into NotRegistered.
    if (refusal)
        *refusal = Manager::instance().isNull() ? Refusal::NoManager : Refusal::None;
    return Manager::instance().data();
}

template <class Call> Call* registered(Call* call, Refusal* refusal) {
    if (!call && refusal)
        *refusal = Refusal::NotRegistered;
    return call;
}
} // namespace

Classic* classic(const QString& name, Refusal* refusal) {
    Manager* manager = managerFor(refusal);
    // registered() is skipped without a manager, since its null check would overwrite NoManager
    // with NotRegistered.
    return manager ? registered(manager->commandFactory(name), refusal) : nullptr;
}

Classic* classic(const QString& name, const Unavailable& texts) {
    Refusal refusal = Refusal::None;
    Classic* call = classic(name, &refusal);
    if (!call)
        throw texts.textFor(refusal);
    return call;
}

void setParams(Classic* command, const QJsonObject& params) {
    // The request is read, changed and set back whole, which keeps its other header fields;
    // parameters set earlier are replaced, not merged.
    QJsonObject request = command->request().object();
    request.insert(ZUN::Common::Communication::Commands::Format::Header::Params, params);
    command->setRequest(QJsonDocument(request));
}

Command* command(const QUuid& commandId, const QSharedPointer<Command::Request>& request, Refusal* refusal) {
    Manager* manager = managerFor(refusal);
    Command* call = manager ? registered(manager->commandFactoryV2(commandId), refusal) : nullptr;
    if (call)
        call->setRequest(request);
    return call;
}

Command* command(const QUuid& commandId, const QSharedPointer<Command::Request>& request,
                 const Unavailable& texts) {
    Refusal refusal = Refusal::None;
    Command* call = command(commandId, request, &refusal);
    if (!call)
        throw texts.textFor(refusal);
    return call;
}

Notification* notification(const QUuid& type) {
    if (Manager::instance().isNull())
        return nullptr;
    return Manager::instance()->notificationFactory()->create(type);
}

bool wait(Classic* command, int timeoutMs) {
    QEventLoop loop;
    bool ended = false;
    const auto end = [&loop, &ended] {
        ended = true;
        loop.quit();
    };
    // The loop is the context of these connections, so they end with it and a late signal cannot
    // reach the locals captured by reference.
    QObject::connect(command, &Classic::complite, &loop, end);
    QObject::connect(command, &Classic::error, &loop, end);
    QObject::connect(command, &Classic::timeout, &loop, end);
    QTimer bound;
    bound.setSingleShot(true);
    // The bound also counts as an end: wait() then returns true, and readAnswer() reports the
    // format error for a command that is not complete.
    QObject::connect(&bound, &QTimer::timeout, &loop, end);
    command->exec();
    bound.start(timeoutMs);
    loop.exec();
    return ended;
}

bool readAnswer(const Classic* command, QJsonObject* data, QString* error) {
    // A missing or malformed reply is ruled out before the reply's own error is asked for. On
    // failure `data` is left as it was.
    if (command->isError() || !command->isComplite() || !command->reply().isObject()) {
        *error = QStringLiteral("Local command reply format error");
        return false;
    }
    if (command->isReplyError()) {
        *error = command->replyErrorString();
        return false;
    }
    *data = command->reply()
                .object()
                .value(ZUN::Common::Communication::Commands::Format::Header::Data)
                .toObject();
    return true;
}

bool sendAndWait(Classic* command, QJsonObject* data, QString* error, int timeoutMs) {
    const bool answered = wait(command, timeoutMs);
    // Deletion is only scheduled here, so the command can still be read below.
    command->deleteLater();
    if (!answered) {
        error->clear();
        return false;
    }
    return readAnswer(command, data, error);
}

bool checkStatus(const Command* command, RetryNotice notice, const QString& otherStatus) {
    switch (command->status()) {
    case Command::StatusSuccess:
        return true;
    case Command::StatusError:
        throw command->errorMessage();
    case Command::StatusNeedRetry:
        if (notice == RetryNotice::Console)
            KOR::KorDebug("").output() << RetryNoticeText;
        else
            KOR::KorDebug("ZUN").warning() << RetryNoticeText;
        // False means need retry and nothing else, which lets succeeded() schedule a resend on it
        // without looking at the status again.
        return false;
    default:
        throw otherStatus;
    }
}

} // namespace ZUN::CLI::ServiceCall
