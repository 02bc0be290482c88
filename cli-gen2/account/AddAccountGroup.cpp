/*
 * Gives the group builder a function that turns a provider row into its add command, together with
 * the cloud flag and the provider table to use.
 */
#include "cli-gen2/account/AddAccountGroup.h"

#include "cli-gen2/account/AccountFactory.h"

namespace ZUN::CLI {

HelpLine AddAccountGroup::helpLine() {
    return {QStringLiteral("add"), tr("add storage account")};
}

AddAccountGroup::AddAccountGroup(QObject* parent, bool cloudAllowed, const KOR::Cloud::ProviderTable& table)
    : CommandGroupBase(helpLine(), parent, true) {
    accountCreateGroup(
        cloudAllowed,
        [](const KOR::Cloud::ProviderRow& row) { return AccountFactory::create(row, AddCommand); }, table);
}

} // namespace ZUN::CLI
