/*
 * Asks the service about storage accounts and keeps the answer in m_storageId and m_storageType.
 * loadConnectionInfo() looks the account option up in the list of connections, while cloudType()
 * starts from a known id and fills in the type alone. Both send a command and then block in
 * waitForAnswer(), so a reply slot has to emit waitComplete() after success and failure alike.
 * Failures are thrown as text inside the slot, caught there and passed on through error().
 */
#include "cli-gen2/plan/CommandPlanBase.h"

#include "common/ServiceCall.h"
#include "platform/communication/v2/Connection.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;

namespace {

// Makes a second-generation command whose outcome comes straight to the slot, or says on the
// console why it cannot.
template <class Receiver>
bool sendDirect(const QUuid& commandId, const QSharedPointer<V2::Command::Request>& request,
                Receiver* receiver, void (Receiver::*slot)()) {
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    V2::Command* command = ServiceCall::command(commandId, request, &refusal);
    if (!command) {
        KOR::KorDebug("").output() << ServiceCall::Unavailable{QObject::tr("Communication manager is 0x00"),
                                                               QObject::tr(
                                                                   "Communication command don't registrate")}
                                          .textFor(refusal);
        return false;
    }
    ServiceCall::send(command, receiver, slot, Qt::AutoConnection);
    return true;
}

} // namespace

// True means only that the request went out and the wait ended. An account that was not matched
// also ends here with true, so the caller has to look at the storage id or the reported error.
bool CommandPlanBase::loadConnectionInfo() {
    if (!sendDirect(V2::GetConnection::CommandId, QSharedPointer<V2::GetConnection::Request>::create(), this,
                    &CommandPlanBase::onLoadConnectionInfo))
        return queryFailed();
    waitForAnswer();
    return true;
}

// A resend comes from inside the wait that is still running; when it cannot be sent that wait
// ends with the account unresolved.
void CommandPlanBase::resendLoadConnectionInfo() {
    if (!sendDirect(V2::GetConnection::CommandId, QSharedPointer<V2::GetConnection::Request>::create(), this,
                    &CommandPlanBase::onLoadConnectionInfo))
        emit waitComplete();
}

void CommandPlanBase::onLoadConnectionInfo() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    // Each failure leaves through the one catch below, so control still reaches waitComplete() and
    // the waiting caller is released.
    try {
        if (command->status() == V2::Command::StatusNeedRetry) {
            KOR::KorDebug("ZUN").warning() << ServiceCall::RetryNoticeText;
            // Returns without waitComplete(): the caller's wait has to last until the resent
            // request is answered.
            ServiceCall::retryLater(this, &CommandPlanBase::resendLoadConnectionInfo);
            return;
        }
        if (command->status() == V2::Command::StatusError)
            throw command->errorMessage();
        if (command->status() != V2::Command::StatusSuccess)
            throw tr("Internal error \n");
        const QString account = value(m_accountOption).trimmed();
        const auto response = command->response().dynamicCast<V2::GetConnection::Response>();
        if (!response)
            throw tr("Internal error: invalid command response format");
        // Text that is not a UUID gives a null QUuid. Without the null check below, an ordinary
        // account name would match a connection whose id is null.
        const QUuid asId(account);
        bool matched = false;
        // The first hit wins, by exact display name or by id, so a connection named like another
        // one's id is taken if it comes earlier in the list.
        for (const ZUN::Info::Storage::Connection& connection : response->connections()) {
            if (connection.displayName() == account || (!asId.isNull() && connection.id() == asId)) {
                m_storageId = connection.id();
                m_storageType = connection.type();
                matched = true;
                break;
            }
        }
        // Nothing was assigned in this case: the storage id and type still hold what they held
        // before the query.
        if (!matched)
            throw tr("Invalid account Id or account Name.\n");
    } catch (const QString& failure) {
        emit error(failure);
    }
    emit waitComplete();
}

bool CommandPlanBase::cloudType(const QUuid& id) {
    auto request = QSharedPointer<V2::GetConnectionById::Request>::create();
    request->setConnectionId(id);
    // Cleared before sending, so that the success of an earlier call cannot be returned for this
    // one.
    m_cloudTypeResult = false;
    if (!sendDirect(V2::GetConnectionById::CommandId, request, this, &CommandPlanBase::onCloudTypeResult))
        return queryFailed();
    waitForAnswer();
    return m_cloudTypeResult || queryFailed();
}

void CommandPlanBase::onCloudTypeResult() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    // Set first and taken back in the catch, so every throw below turns the result to false.
    m_cloudTypeResult = true;
    try {
        // This query has neither the service's text nor a retry: any other answer is a failure.
        if (command->status() != V2::Command::StatusSuccess)
            throw tr("Internal error");
        const auto response = command->response().dynamicCast<V2::GetConnectionById::Response>();
        if (!response || !response->connectionInfo())
            throw tr("Internal error: invalid command response format");
        m_storageType = response->connectionInfo()->type();
    } catch (const QString& failure) {
        m_cloudTypeResult = false;
        KOR::KorDebug("ZUN").warning() << failure;
        emit error(failure);
    }
    emit waitComplete();
}

} // namespace ZUN::CLI
