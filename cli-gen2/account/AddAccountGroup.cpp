#include "cli-gen2/account/AddAccountGroup.h"

#include "cli-gen2/account/AccountFactory.h"

namespace ZUN::CLI {

HelpLine AddAccountGroup::helpLine() {
    return {QStringLiteral("add"), tr("add storage account")};
}

AddAccountGroup::AddAccountGroup(QObject* parent, bool cloudAllowed)
    : CommandGroupBase(helpLine(), parent, true) {
    accountCreateGroup(cloudAllowed, [](const QString& word, KOR::Cloud::Type type) {
        return AccountFactory::create(word, type, AddCommand);
    });
}

} // namespace ZUN::CLI
