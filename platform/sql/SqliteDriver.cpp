#include "platform/sql/SqliteDriver.h"

#include <QMutex>
#include <QPluginLoader>
#include <QSqlDriver>
#include <QSqlDriverPlugin>

namespace ZUN::SQL {

namespace {

// Most of what loading the driver costs is looking up each symbol of the plugin and of SQLite
// through every library of the program, while nearly all are their own. Binding them within their
// own libraries first spares that. The address sanitizer's run-time must see every call into the C
// library and refuses a library loaded so: a sanitized build loads it as Qt does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool OwnSymbolsFirst = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool OwnSymbolsFirst = false;
#else
constexpr bool OwnSymbolsFirst = true;
#endif
#else
constexpr bool OwnSymbolsFirst = true;
#endif

// The plugin of the driver, loaded at the first connection; null when it cannot be loaded.
QSqlDriverPlugin* plugin() {
    static QMutex mutex;
    // The loader stays for the life of the process, as the drivers the plugin made do.
    static QPluginLoader* loader = nullptr;
    static QSqlDriverPlugin* loaded = nullptr;
    QMutexLocker lock(&mutex);
    if (!loader) {
        loader = new QPluginLoader(QStringLiteral(ZUN_SQLITE_DRIVER_PLUGIN));
        if (OwnSymbolsFirst)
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
