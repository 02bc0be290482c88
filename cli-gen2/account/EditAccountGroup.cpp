#include "cli-gen2/account/EditAccountGroup.h"

#include "cli-gen2/account/AccountFactory.h"

namespace ZUN::CLI {

HelpLine EditAccountGroup::helpLine() {
    return {Edit, tr("edit storage account")};
}

EditAccountGroup::EditAccountGroup(QObject* parent, bool cloudAllowed)
    : CommandGroupBase(helpLine(), parent, true) {
    accountCreateGroup(cloudAllowed, [](const QString& word, KOR::Cloud::Type type) {
        return AccountFactory::create(word, type, EditCommand);
    });
}

} // namespace ZUN::CLI
