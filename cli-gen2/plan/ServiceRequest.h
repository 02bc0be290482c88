#pragma once

#include "platform/communication/V2Command.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QUuid>

namespace ZUN::CLI {

// One second-generation request to the service as the plan commands send it, and the reading of
// the status its answer carries. Every failure is thrown as the text to show; the caller shows it
// its own way and keeps the texts that are only its own.
namespace ServiceRequest {

using Command = ZUN::Common::Communication::V2::Command;

// A need-retry answer is asked again after this long (scaled under test).
constexpr int RetryDelayMs = 60000;

// Where the need-retry notice goes: the product log, or the console for a caller that prints
// every reason itself.
enum class RetryNotice { Log, Console };

// Makes the command through the manager and gives it `request`. Throws "Communication manager is
// 0x00" followed by `noManagerEnd`, or "Communication command not registered".
Command* create(const QUuid& commandId, const QSharedPointer<Command::Request>& request,
                const QString& noManagerEnd);

// Sends `request` as the command `commandId`. Its outcome (complete, error or timeout) comes queued
// to `slot` of `receiver`, which passes its sender to takeReply(). The receiver owns the command
// meanwhile, so a request still in flight when the run ends is freed with it. Throws what create()
// throws.
template <class Receiver>
void send(const QUuid& commandId, const QSharedPointer<Command::Request>& request, Receiver* receiver,
          void (Receiver::*slot)(), const QString& noManagerEnd = QString()) {
    Command* command = create(commandId, request, noManagerEnd);
    command->setParent(receiver);
    QObject::connect(command, &Command::complite, receiver, slot, Qt::QueuedConnection);
    QObject::connect(command, &Command::error, receiver, slot, Qt::QueuedConnection);
    QObject::connect(command, &Command::timeout, receiver, slot, Qt::QueuedConnection);
    command->exec();
}

// The command that answered, released once the reply slot returns; null when the slot was not
// called by one.
Command* takeReply(QObject* sender);

// True when the answer is a success. On need retry writes the notice and returns false. Throws the
// service's error text, or `otherStatus` for any other status (an error or a timeout).
bool checkStatus(const Command* command, RetryNotice notice, const QString& otherStatus);

// checkStatus(), and on need retry `resend` of `receiver` runs once the retry delay has passed.
template <class Receiver>
bool succeeded(const Command* command, Receiver* receiver, void (Receiver::*resend)(),
               RetryNotice notice = RetryNotice::Log,
               const QString& otherStatus = QStringLiteral("Internal error")) {
    if (checkStatus(command, notice, otherStatus))
        return true;
    QTimer::singleShot(Platform::scaledDelay(RetryDelayMs), receiver, resend);
    return false;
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

} // namespace ServiceRequest

} // namespace ZUN::CLI
