#include "cli-gen2/account/EditAccountGroup.h"

namespace ZUN::CLI {

EditAccountGroup::EditAccountGroup(QObject* parent, bool cloudAllowed)
    : CommandGroupBase(Edit, tr("edit storage account"), parent, true) {
    accountCreateGroup(EditCommand, cloudAllowed);
}

} // namespace ZUN::CLI
