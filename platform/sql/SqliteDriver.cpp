#include "platform/sql/SqliteDriver.h"

#include "platform/core/OnDemandLibrary.h"

#include <QMutex>
#include <QPluginLoader>
#include <QSqlDriver>
#include <QSqlDriverPlugin>

namespace ZUN::SQL {

namespace {

// The plugin of the driver, loaded at the first connection; null when it cannot be loaded.
QSqlDriverPlugin* plugin() {
    static QMutex mutex;
    // The loader stays for the life of the process, as the drivers the plugin made do.
    static QPluginLoader* loader = nullptr;
    static QSqlDriverPlugin* loaded = nullptr;
    QMutexLocker lock(&mutex);
    if (!loader) {
        loader = new QPluginLoader(QStringLiteral(ZUN_SQLITE_DRIVER_PLUGIN));
        if (Platform::OwnSymbolsFirst)
            loader->setLoadHints(QLibrary::DeepBindHint);
        loaded = qobject_cast<QSqlDriverPlugin*>(loader->instance());
    }
    return loaded;
}

} // namespace

QSqlDatabase SqliteDriver::addDatabase(const QString& name) {
    QSqlDriverPlugin* driverPlugin = plugin();
    QSqlDriver* driver = driverPlugin ? driverPlugin->create(QStringLiteral("QSQLITE")) : nullptr;
    if (!driver)
        return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    return QSqlDatabase::addDatabase(driver, name);
}

} // namespace ZUN::SQL
