/*
 * Asks the service for the storage accounts and prints them as aligned text lines. process()
 * handles the help key and the options, startListing() sends the request through an AccountList
 * object, and its finished signal brings control to onGetAccountListResult(), which either reports
 * a failure or prints what formatAccounts() made. The command ends with one signal, finished() or
 * error().
 */
#include "cli-gen2/account/CommandAccountList.h"

#include "cli-gen2/account/AccountList.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CliTables.h"
#include "platform/core/ControlText.h"
#include "platform/core/KorDebug.h"

#include <QJsonObject>

#include <algorithm>

namespace ZUN::CLI {

namespace {
namespace Reply = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
}

HelpLine CommandAccountList::helpLine() {
    return {QStringLiteral("list"), tr("list of existing storage accounts")};
}

CommandAccountList::CommandAccountList(QObject* parent)
    : CommandBase(helpLine(), parent, true) {}

int CommandAccountList::process(const QStringList& args) {
    // Without arguments there is nothing to parse, so the parser is not set up at all.
    if (args.isEmpty())
        return startListing();
    if (isHelpKey(args.constFirst())) {
        helpMessageExt();
        return ProcessDone;
    }
    if (!initProcess(args))
        return ProcessUnknownCommand;
    return startListing();
}

int CommandAccountList::startListing() {
    auto* list = new AccountList(this);
    connect(list, &AccountList::finished, this, &CommandAccountList::onGetAccountListResult);
    if (list->exec())
        return ProcessStarted;
    // A list that could not be asked for is a failure, not an empty success.
    emit error(list->failure());
    // Normally onGetAccountListResult() releases the object; when the request did not start, this
    // path does it, after the failure text was read.
    list->deleteLater();
    return ProcessDone;
}

// Works in two passes, as the widest name must be known before the first line is written. For
// "nas" and "office" the width is 6, so "nas" gets three spaces.
QString CommandAccountList::formatAccounts(const QJsonArray& accounts) {
    int width = 0;
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        // Measured on the visible() form, the same one that is printed; the raw name can differ in
        // length and would shift the column.
        if (!account.isEmpty())
            width = std::max(width,
                             KOR::ControlText::visible(account.value(Reply::DisplayName).toString()).size());
    }
    QString text;
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        // Skips entries that are no objects or are empty, as the first pass does.
        if (account.isEmpty())
            continue;
        const auto type = static_cast<KOR::Cloud::Type>(account.value(Reply::Type).toInt());
        text += KOR::ControlText::visible(account.value(Reply::DisplayName).toString()).leftJustified(width) +
                QStringLiteral(" : ") + TypeToExtendedName.value(type) + QLatin1Char('\t') +
                account.value(Reply::ID).toString() + QLatin1Char('\n');
    }
    return text;
}

void CommandAccountList::onGetAccountListResult() {
    auto* list = qobject_cast<AccountList*>(sender());
    if (!list)
        return;
    // Deletion waits for the event loop, so the list can still be read in the rest of this method.
    list->deleteLater();
    // A list that did not come is the failure alone: it says nothing of the accounts there are.
    if (!list->failure().isEmpty()) {
        emit error(list->failure());
        return;
    }
    const QJsonArray accounts = list->accountList();
    // An empty result ends the command through error(), with no heading printed.
    if (accounts.isEmpty()) {
        emit error(tr("Account list is empty"));
        return;
    }
    KOR::KorDebug("").output() << tr("Accounts list:") << "\n" << formatAccounts(accounts);
    emit finished(ShowSuccessYes);
}

} // namespace ZUN::CLI
