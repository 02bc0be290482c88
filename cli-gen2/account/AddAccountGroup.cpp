#include "cli-gen2/account/AddAccountGroup.h"

namespace ZUN::CLI {

HelpLine AddAccountGroup::helpLine() {
    return {QStringLiteral("add"), tr("add storage account")};
}

AddAccountGroup::AddAccountGroup(QObject* parent, bool cloudAllowed)
    : CommandGroupBase(helpLine(), parent, true) {
    accountCreateGroup(AddCommand, cloudAllowed);
}

} // namespace ZUN::CLI
