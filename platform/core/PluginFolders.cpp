/*
 * Empties Qt's list of plugin folders for the whole process.
 */
#include "platform/core/PluginFolders.h"

#include <QCoreApplication>
#include <QStringList>

namespace Platform {

void searchNoPluginFolders() {
    QCoreApplication::setLibraryPaths(QStringList());
}

} // namespace Platform
