#include "cli-gen2/account/AccountGroup.h"

#include "cli-gen2/account/AddAccountGroup.h"
#include "cli-gen2/account/CommandAccountList.h"
#include "cli-gen2/account/CommandDeleteAccount.h"
#include "cli-gen2/account/CommandInfoAccount.h"
#include "cli-gen2/account/CommandSyncAccount.h"
#include "cli-gen2/account/EditAccountGroup.h"

namespace ZUN::CLI {

AccountGroup::AccountGroup(QObject* parent, bool cloudAllowed)
    : CommandGroupBase(Account, tr("account commands"), parent, true) {
    addPendingItem<CommandDeleteAccount>();
    addPendingItem<CommandSyncAccount>();
    addPendingItem<CommandAccountList>();
    addPendingItem<CommandInfoAccount>();
    // Listed on one line: the storage types they offer depend on the settings, read when a run
    // adds or edits an account.
    addPendingItem(AddAccountGroup::helpLine(), [cloudAllowed] {
        return QSharedPointer<CommandBase>(new AddAccountGroup(nullptr, cloudAllowed));
    });
    addPendingItem(EditAccountGroup::helpLine(), [cloudAllowed] {
        return QSharedPointer<CommandBase>(new EditAccountGroup(nullptr, cloudAllowed));
    });
}

} // namespace ZUN::CLI
