#pragma once

#include "platform/communication/ICommand.h"
#include "platform/communication/V2Command.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"

#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QUuid>

namespace ZUN::Common::Communication::Notification {
class INotification;
}

namespace ZUN::CLI {

// The one road of the programs to the backup service. Second-generation commands are made by id,
// classic ones by name; both are sent either with their outcome coming to a slot (the command is
// then a child of the receiver, freed after the answer by takeReply()), or waited for in a bounded
// nested event loop. The texts a caller shows for a request that cannot be made, and for most
// answers, are the caller's own: the seam only says which case it is.
namespace ServiceCall {

using Classic = ZUN::Common::Communication::ICommand;
using Command = ZUN::Common::Communication::V2::Command;
using Notification = ZUN::Common::Communication::Notification::INotification;

// Why a command could not be made: the service cannot be reached (there is no manager), or it does
// not take the command.
enum class Refusal { None, NoManager, NotRegistered };

// The caller's words for each refusal.
struct Unavailable {
    QString noManager;
    QString notRegistered;
    const QString& textFor(Refusal refusal) const;
};

// Whether the service can be reached at all.
bool reachable();

// The program announces itself to the service (once, at start-up, when it can be reached).
void registerAgent(int agentType);

// The classic command `name`, owned by the caller; null when it cannot be made, with the reason
// in `refusal`.
Classic* classic(const QString& name, Refusal* refusal = nullptr);
// The same, but a refusal is thrown as the caller's text for it.
Classic* classic(const QString& name, const Unavailable& texts);
// The classic command's parameters: the "params" of its request.
void setParams(Classic* command, const QJsonObject& params);

// The second-generation command `commandId` with `request`, owned by the caller; null when it
// cannot be made, with the reason in `refusal`.
Command* command(const QUuid& commandId, const QSharedPointer<Command::Request>& request,
                 Refusal* refusal = nullptr);
// The same, but a refusal is thrown as the caller's text for it.
Command* command(const QUuid& commandId, const QSharedPointer<Command::Request>& request,
                 const Unavailable& texts);

// A notification of `type` for the service, owned by the caller; null when the service cannot be
// reached.
Notification* notification(const QUuid& type);

// Sends the command (classic or second generation). Its outcome (complete, error or timeout) comes
// to `slot` of `receiver` over `connection`, from the event loop and never from inside the send;
// the slot passes its sender to takeReply(). The receiver owns the command meanwhile, so a request
// still in flight when the run ends is freed with it.
template <class Call, class Receiver>
void send(Call* call, Receiver* receiver, void (Receiver::*slot)(),
          Qt::ConnectionType connection = Qt::QueuedConnection) {
    call->setParent(receiver);
    QObject::connect(call, &Call::complite, receiver, slot, connection);
    QObject::connect(call, &Call::error, receiver, slot, connection);
    QObject::connect(call, &Call::timeout, receiver, slot, connection);
    call->exec();
}

// The command that answered, released once the reply slot returns; null when the slot was not
// called by one of that kind.
template <class Call = Command> Call* takeReply(QObject* sender) {
    auto* call = qobject_cast<Call*>(sender);
    if (call)
        call->deleteLater();
    return call;
}

// The longest a blocking request waits for its answer.
constexpr int TimeoutMs = 60000;

// Starts the classic command (its parameters already set) and runs a nested event loop until the
// command's first signal or the bound; slots the caller connected before run first. False when
// neither ended the wait but the end of the run did: an interrupt quits every event loop of the
// thread, and a loop started after that does not run. No answer came then, so there is none to
// report, not even a malformed one.
bool wait(Classic* command, int timeoutMs = TimeoutMs);

// Reads a classic answer: true with the reply's "data" when the service answered with success;
// false with the reply's error text, or with "Local command reply format error" when no usable
// reply came.
bool readAnswer(const Classic* command, QJsonObject* data, QString* error);

// Sends the classic command (its parameters already set), waits, and reads the answer as
// readAnswer() does. A wait the end of the run cut short (an interrupt) returns false with an
// empty error: no answer came, and the caller reports nothing. The command is freed later.
bool sendAndWait(Classic* command, QJsonObject* data, QString* error, int timeoutMs = TimeoutMs);

// A need-retry answer is asked again after this long (scaled under test), once a retry notice
// has been written.
constexpr int RetryDelayMs = 60000;
extern const char* const RetryNoticeText;

// Runs `resend` of `receiver` once the retry delay has passed.
template <class Receiver, class Resend> void retryLater(Receiver* receiver, Resend resend) {
    QTimer::singleShot(Platform::scaledDelay(RetryDelayMs), receiver, resend);
}

// Where the need-retry notice goes: the product log, or the console for a caller that prints
// every reason itself.
enum class RetryNotice { Log, Console };

// True when the second-generation answer is a success. On need retry writes the notice and returns
// false. Throws the service's error text, or `otherStatus` for any other status (an error or a
// timeout).
bool checkStatus(const Command* command, RetryNotice notice, const QString& otherStatus);

// checkStatus(), and on need retry `resend` of `receiver` runs once the retry delay has passed.
template <class Receiver>
bool succeeded(const Command* command, Receiver* receiver, void (Receiver::*resend)(),
               RetryNotice notice = RetryNotice::Log,
               const QString& otherStatus = QStringLiteral("Internal error")) {
    if (checkStatus(command, notice, otherStatus))
        return true;
    retryLater(receiver, resend);
    return false;
}

// Sends `request` as the command `commandId` to `slot` of `receiver`, queued. Throws "Communication
// manager is 0x00" followed by `noManagerEnd`, or "Communication command not registered".
template <class Receiver>
void send(const QUuid& commandId, const QSharedPointer<Command::Request>& request, Receiver* receiver,
          void (Receiver::*slot)(), const QString& noManagerEnd = QString()) {
    send(command(commandId, request,
                 Unavailable{QStringLiteral("Communication manager is 0x00") + noManagerEnd,
                             QStringLiteral("Communication command not registered")}),
         receiver, slot);
}

// Whether a failure that ends the run is written to the product log as well.
enum class FailureLog { No, Yes };

// The reply slot of a request whose success ends the run of `receiver` (a command): a need-retry
// answer sends it again through `resend`, an answer of the expected record finishes the run with
// the success line, anything else fails the run with its text.
template <class Response, class Receiver>
void finishRun(QObject* sender, Receiver* receiver, void (Receiver::*resend)(),
               FailureLog log = FailureLog::No) {
    const Command* command = takeReply(sender);
    if (!command)
        return;
    try {
        if (!succeeded(command, receiver, resend))
            return;
        if (!command->response().template dynamicCast<Response>())
            throw QObject::tr("Internal error: invalid command response format.\n");
        emit receiver->finished(Receiver::ShowSuccessYes);
    } catch (const QString& failure) {
        if (log == FailureLog::Yes)
            KOR::KorDebug("ZUN").warning() << failure;
        emit receiver->error(failure);
    }
}

} // namespace ServiceCall

} // namespace ZUN::CLI
