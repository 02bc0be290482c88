#include "cli-gen2/account/EditAccountGroup.h"

namespace ZUN::CLI {

HelpLine EditAccountGroup::helpLine() {
    return {Edit, tr("edit storage account")};
}

EditAccountGroup::EditAccountGroup(QObject* parent, bool cloudAllowed)
    : CommandGroupBase(helpLine(), parent, true) {
    accountCreateGroup(EditCommand, cloudAllowed);
}

} // namespace ZUN::CLI
