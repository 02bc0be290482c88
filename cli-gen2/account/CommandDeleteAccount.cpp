/*
 * Deletes one storage account, found by its name or its id, once the user has confirmed with an
 * option. process() refuses an unclear or unconfirmed request before anything is sent, then starts
 * a DeleteAccount object; onDeleteAccountResult() turns its outcome into finished() or error().
 */
#include "cli-gen2/account/CommandDeleteAccount.h"

#include "common/DeleteAccount.h"
#include "platform/core/KorDebug.h"

#include <QUuid>

namespace ZUN::CLI {

HelpLine CommandDeleteAccount::helpLine() {
    return {QStringLiteral("delete"), tr("delete storage account")};
}

CommandDeleteAccount::CommandDeleteAccount(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_idOption(QStringList{QStringLiteral("id")}, tr("Account ID"), QStringLiteral("id"))
    , m_nameOption({QStringLiteral("n"), QStringLiteral("name")}, tr("Account name"), QStringLiteral("name"))
    , m_confirmOption({QStringLiteral("c"), QStringLiteral("confirm")}, tr("Confirm remove account ")) {
    addOption(m_nameOption, true);
    addOption(m_idOption, true);
    addOption(m_confirmOption, true);
}

int CommandDeleteAccount::process(const QStringList& args) {
    const int started = exec(args);
    if (started != ProcessStarted)
        return started;
    // Neither or both is refused, so the choice below can test the name alone and take the id
    // otherwise.
    if (!checkExactlyOneOf(m_idOption, m_nameOption))
        return ProcessInvalidOptions;
    // Checked before the deletion object exists, so without -c no request goes out.
    if (!parser().isSet(m_confirmOption)) {
        emit error(tr("Please confirm remove account: use -c.\n"));
        return ProcessStarted;
    }
    DeleteAccount* deletion = parser().isSet(m_nameOption)
                                  ? new DeleteAccount(parser().value(m_nameOption).trimmed(), this)
                                  : new DeleteAccount(QUuid(parser().value(m_idOption).trimmed()), this);
    // Connected before exec(), so that an early result still reaches the slot.
    connect(deletion, &DeleteAccount::finished, this, &CommandDeleteAccount::onDeleteAccountResult);
    // The deletion object has printed why it could not send: the account is still there.
    return deletion->exec() ? ProcessStarted : ProcessFailed;
}

void CommandDeleteAccount::onDeleteAccountResult() {
    auto* deletion = qobject_cast<DeleteAccount*>(sender());
    // The outcome is read from the sending object, so a call that did not come from a
    // DeleteAccount signal is ignored.
    if (!deletion)
        return;
    // A deletion that the service did not confirm has printed its reason; it is no success.
    if (deletion->succeeded())
        emit finished(ShowSuccessYes);
    else
        emit error(QString());
}

} // namespace ZUN::CLI
