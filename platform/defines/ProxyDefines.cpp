/*
 * Loads and saves the proxy record as one JSON object. Reading takes no lock and falls back to the
 * defaults of ProxySettings; writing locks, reads what is stored, lays the seven members over it
 * and writes the result. The password passes through unchanged both ways, so a caller has to keep
 * it in step with isPasswordEncrypted.
 */
#include "platform/defines/ProxyDefines.h"

#include "platform/core/FileLock.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"

#include <QJsonObject>

namespace ZUN::defines {

namespace {
// The record's members in the file, as ZUN::Service::init_proxy reads them.
namespace Key {
// init_proxy() looks these names up under literals of its own, so a name changed only here would
// cut it off from the record.
const QString Type = QStringLiteral("Type");
const QString Address = QStringLiteral("Address");
const QString Port = QStringLiteral("Port");
const QString UseAuth = QStringLiteral("UseAuth");
const QString User = QStringLiteral("User");
const QString IsPasswordEncrypted = QStringLiteral("IsPasswordEncrypted");
const QString Password = QStringLiteral("Password");
} // namespace Key
} // namespace

ProxyDefines::ProxySettings ProxyDefines::proxySettings() {
    QJsonObject stored;
    ProxySettings settings;
    if (Platform::JsonFile::read(ZUN::Defines::AppPath::to().proxy(), &stored) !=
        Platform::JsonFile::Read::Ok)
        return settings;
    settings.enabled = stored.value(Key::Type).toInt() != 0;
    settings.address = stored.value(Key::Address).toString();
    const double port = stored.value(Key::Port).toDouble();
    // The range is tested on the double, because casting one too large for int is undefined. 70000
    // and -1 give 0.
    settings.port = port >= 0 && port <= 65535 ? int(port) : 0;
    settings.useAuth = stored.value(Key::UseAuth).toBool();
    settings.user = stored.value(Key::User).toString();
    settings.isPasswordEncrypted = stored.value(Key::IsPasswordEncrypted).toBool();
    settings.password = stored.value(Key::Password).toString();
    return settings;
}

bool ProxyDefines::setProxySettings(const ProxySettings& settings) {
    const QString path = ZUN::Defines::AppPath::to().proxy();
    Platform::FileLock lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        lock.reportFailure();
        return false;
    }
    QJsonObject stored;
    // A missing file is no obstacle, but an unreadable one ends the call before anything is
    // overwritten. The inserts below replace only their own keys, so other members of the stored
    // object survive.
    if (Platform::JsonFile::read(path, &stored) == Platform::JsonFile::Read::Unreadable)
        return false;
    stored.insert(Key::Type, settings.enabled ? 1 : 0);
    stored.insert(Key::Address, settings.address);
    stored.insert(Key::Port, settings.port);
    stored.insert(Key::UseAuth, settings.useAuth);
    stored.insert(Key::User, settings.user);
    stored.insert(Key::IsPasswordEncrypted, settings.isPasswordEncrypted);
    stored.insert(Key::Password, settings.password);
    return Platform::JsonFile::writeAtomic(path, stored, nullptr, true);
}

} // namespace ZUN::defines
