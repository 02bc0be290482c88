/*
 * Makes a change of the records and the files' placing one step inside the store's update
 * callback, and syncs a folder's entries.
 */
#include "platform/service/PlanCommit.h"

#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"
#include "platform/service/StateStore.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

bool PlanCommit::apply(StateStore& store, const Change& change, const Complete& complete, QString* error) {
    bool written = false;
    QString failure;
    store.update(
        [&](QJsonObject& state) {
            if (!change(state) || !JsonFile::writeAtomic(store.path(), state, &failure))
                return false;
            // The callback answers false on success too, so this flag, not the result of update(),
            // tells apply() that the state was written.
            written = true;
            QString putBack;
            if (complete(state) && !JsonFile::writeAtomic(store.path(), state, &putBack))
                KOR::KorDebug("ZUN").warning() << "The plan records cannot be put back: " << putBack;
            return false;
        },
        &failure);
    if (!written && error)
        *error = failure;
    return written;
}

void PlanCommit::syncFolder(const QString& path) {
    // O_DIRECTORY makes the open fail when the path is not a folder.
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace Platform
