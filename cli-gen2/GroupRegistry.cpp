/*
 * Connects the command tree to the concrete groups and offers one account lookup to other code.
 * addGroups() only registers makers, so a group is built when its word is processed or a listing
 * needs it. listAccounts() runs an AccountList whose result arrives later through a callback.
 */
#include "cli-gen2/GroupRegistry.h"

#include "cli-gen2/CommandGroupBase.h"
#include "cli-gen2/account/AccountGroup.h"
#include "cli-gen2/account/AccountList.h"
#include "cli-gen2/config/ConfigGroup.h"
#include "cli-gen2/feedback/FeedbackGroup.h"
#include "cli-gen2/plan/PlanGroup.h"
#include "cli-gen2/settings/GetSettingsGroup.h"
#include "cli-gen2/settings/SetSettingsGroup.h"
#include "cli-gen2/storage/StorageGroup.h"
#include "platform/core/KorDebug.h"

#include <utility>

namespace ZUN::CLI::GroupRegistry {

void addGroups(CommandGroupBase& root, bool cloudAllowed) {
    root.addPendingItem(QStringLiteral("plan"), CommandGroupBase::maker<PlanGroup>());
    // Held by the shared pointer alone: a QObject parent as well would delete it twice.
    root.addPendingItem(CommandBase::Account, [cloudAllowed] {
        // cloudAllowed is captured by value because the maker runs after addGroups() has returned.
        return QSharedPointer<CommandBase>(new AccountGroup(nullptr, cloudAllowed));
    });
    root.addPendingItem(QStringLiteral("feedback"), CommandGroupBase::maker<FeedbackGroup>());
    root.addPendingItem(QStringLiteral("storage"), CommandGroupBase::maker<StorageGroup>());
    root.addPendingItem(QStringLiteral("config"), [] {
        auto* config = new ConfigGroup(nullptr);
        // Listed on one line: their settings are made when a run gets or sets one.
        config->addPendingItem<GetSettingsGroup>();
        config->addPendingItem<SetSettingsGroup>();
        return QSharedPointer<CommandBase>(config);
    });
}

bool listAccounts(QObject* owner, std::function<void(const QJsonArray&)> done) {
    auto* list = new AccountList(owner);
    // With owner as the context, the callback is dropped if owner is destroyed first. The list is
    // still emitting here, so it is deleted later and can be read until then. After a failure the
    // text is printed and done still receives accountList().
    QObject::connect(list, &AccountList::finished, owner, [list, done = std::move(done)] {
        list->deleteLater();
        if (!list->failure().isEmpty())
            KOR::KorDebug("").output() << list->failure();
        done(list->accountList());
    });
    if (list->exec())
        return true;
    // When exec() returns true, the finished() handler disposes of the list; otherwise it is done
    // here.
    list->deleteLater();
    return false;
}

} // namespace ZUN::CLI::GroupRegistry
