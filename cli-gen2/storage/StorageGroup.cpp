#include "cli-gen2/storage/StorageGroup.h"

#include "cli-gen2/storage/CommandStorageDeepSync.h"
#include "cli-gen2/storage/CommandStorageDeleteBackupData.h"
#include "cli-gen2/storage/CommandStorageList.h"
#include "definitions/Branding.h"
#include "platform/defines/Rebranding.h"
#include "platform/defines/SharedDefines.h"

namespace ZUN::CLI {

namespace {

// The removal of backup data is offered in standalone mode, and in managed mode unless the
// provider denies it.
bool offersDelete() {
    if (SHARED::defines::common::is_standalone())
        return true;
    return SHARED::defines::common::is_tav() &&
           !ZUN::Defines::Rebranding::instance()
                ->value(ZUN::Defines::RebrandingKeys::GUI::StorageMenuItemDeleteDenied)
                .toBool();
}

} // namespace

StorageGroup::StorageGroup(QObject* parent)
    : CommandGroupBase(QStringLiteral("storage"), tr("storage commands"), parent, true) {
    addPendingItem<CommandStorageList>();
    addPendingItem<CommandStorageDeepSync>();
    if (offersDelete())
        addPendingItem<CommandStorageDeleteBackupData>();
}

} // namespace ZUN::CLI
