/*
 * Builds the group of account edit commands by handing accountCreateGroup a factory that turns a
 * provider row into an AccountFactory command of the edit type.
 */
#include "cli-gen2/account/EditAccountGroup.h"

#include "cli-gen2/account/AccountFactory.h"

namespace ZUN::CLI {

HelpLine EditAccountGroup::helpLine() {
    return {Edit, tr("edit storage account")};
}

EditAccountGroup::EditAccountGroup(QObject* parent, bool cloudAllowed, const KOR::Cloud::ProviderTable& table)
    : CommandGroupBase(helpLine(), parent, true) {
    accountCreateGroup(
        cloudAllowed,
        [](const KOR::Cloud::ProviderRow& row) { return AccountFactory::create(row, EditCommand); }, table);
}

} // namespace ZUN::CLI
