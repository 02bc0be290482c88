/*
 * Asks the service for all, the backup or the restore plans and prints the reply as a numbered
 * list under a heading. process turns the two flags into m_listKind, which then steers both the
 * request and the heading. The reply comes later to onGetPlanListResult, which emits finished
 * after a complete list. Failures travel as thrown QString values and are turned into the error
 * signal where they are caught.
 */
#include "cli-gen2/plan/CommandPlanList.h"

#include "cli-gen2/plan/PlanObject.h"
#include "common/ServiceCall.h"
#include "platform/communication/v2/Plan.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;

HelpLine CommandPlanList::helpLine() {
    return {QStringLiteral("list"), tr("list all plan names and ids ")};
}

CommandPlanList::CommandPlanList(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_backupOption(QStringList{QStringLiteral("b"), QStringLiteral("backup")},
                     tr("Lists existing backup plans"))
    , m_restoreOption(QStringList{QStringLiteral("r"), QStringLiteral("restore")},
                      tr("Lists existing restore plans")) {
    addOption(m_backupOption, true);
    addOption(m_restoreOption, true);
}

// Neither flag (only a stray word followed the command) lists every plan, as both flags do:
// the command always sends a request and so always ends the run.
int CommandPlanList::process(const QStringList& args) {
    const int code = exec(args);
    if (code != ProcessStarted)
        return code;
    const bool backup = parser().isSet(m_backupOption);
    const bool restore = parser().isSet(m_restoreOption);
    if (backup && !restore)
        m_listKind = BackupPlans;
    else if (restore && !backup)
        m_listKind = RestorePlans;
    else
        m_listKind = AllPlans;
    // m_listKind must be set before this call, which takes the kind from there. A failure to send
    // is reported through the error signal, possibly before process returns, and the return value
    // stays ProcessStarted.
    requestCurrentList();
    return ProcessStarted;
}

// Takes no argument so that onGetPlanListResult can hand it to ServiceCall::succeeded as a
// callback; a call from there asks for the same kind of list again.
void CommandPlanList::requestCurrentList() {
    switch (m_listKind) {
    case BackupPlans:
        getBackupPlanList();
        break;
    case RestorePlans:
        getRestorePlanList();
        break;
    default:
        getAllPlanList();
        break;
    }
}

void CommandPlanList::getAllPlanList() {
    requestList(V2::Plan::GetPlanList::CommandId);
}

void CommandPlanList::getBackupPlanList() {
    requestList(V2::Plan::GetBackupPlanList::CommandId);
}

void CommandPlanList::getRestorePlanList() {
    requestList(V2::Plan::GetRestorePlanList::CommandId);
}

QString CommandPlanList::heading() const {
    switch (m_listKind) {
    case BackupPlans:
        return tr("Backup plan list");
    case RestorePlans:
        return tr("Restore plan list");
    default:
        return tr("Plan list");
    }
}

void CommandPlanList::requestList(const QUuid& commandId) {
    try {
        // The three commands share the request type of GetPlanList and differ only in the id; the
        // reply is likewise read as a GetPlanList response for each of them.
        ServiceCall::send(commandId, QSharedPointer<V2::Plan::GetPlanList::Request>::create(), this,
                          &CommandPlanList::onGetPlanListResult);
    } catch (const QString& failure) {
        KOR::KorDebug("ZUN").warning() << failure;
        emit error(failure);
    }
}

void CommandPlanList::onGetPlanListResult() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    try {
        if (!ServiceCall::succeeded(command, this, &CommandPlanList::requestCurrentList))
            return;
        const auto response = command->response().dynamicCast<V2::Plan::GetPlanList::Response>();
        // The text thrown here is caught at the end of this method and leaves as the error signal.
        if (!response)
            throw tr("Internal error: invalid command response format");
        // One console for the whole list: it is flushed once, not after every plan.
        KOR::KorDebug console("");
        QTextStream& out = console.output();
        out << heading() << "\n";
        // The entries are made in one buffer that goes out whenever it holds a good part of the list.
        constexpr int ChunkSize = 16384;
        QString chunk;
        // The extra 1024 leave room for the entry that crosses the limit: at most 16383 characters
        // are held before an entry is added, so one of up to 1025 with its line end fits without
        // growing the buffer.
        chunk.reserve(ChunkSize + 1024);
        int counter = 1;
        for (const auto& plan : response->planList()) {
            PlanObject(plan).appendTo(chunk, counter++, false);
            chunk += QLatin1Char('\n');
            // With entries of 1000 characters, line end included, the buffer goes out after the
            // 17th, at 17000.
            if (chunk.size() >= ChunkSize) {
                out << chunk;
                // resize(0) keeps the reserved storage for the next round, which clear() would
                // give up.
                chunk.resize(0);
            }
        }
        // Writes the rest that never reached the limit; for an empty plan list this adds nothing
        // and the heading stands alone.
        out << chunk;
        emit finished(ShowSuccessYes);
    } catch (const QString& failure) {
        emit error(failure);
    }
}

} // namespace ZUN::CLI
