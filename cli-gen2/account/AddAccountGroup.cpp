#include "cli-gen2/account/AddAccountGroup.h"

namespace ZUN::CLI {

AddAccountGroup::AddAccountGroup(QObject* parent, bool cloudAllowed)
    : CommandGroupBase(QStringLiteral("add"), tr("add storage account"), parent, true) {
    accountCreateGroup(AddCommand, cloudAllowed);
}

} // namespace ZUN::CLI
