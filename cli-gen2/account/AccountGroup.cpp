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
    addSubItem(QSharedPointer<CommandBase>(new CommandDeleteAccount(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandSyncAccount(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandAccountList(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new CommandInfoAccount(nullptr)));
    addSubItem(QSharedPointer<CommandBase>(new AddAccountGroup(nullptr, cloudAllowed)));
    addSubItem(QSharedPointer<CommandBase>(new EditAccountGroup(nullptr, cloudAllowed)));
}

} // namespace ZUN::CLI
