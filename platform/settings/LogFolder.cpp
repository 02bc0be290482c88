#include "platform/settings/LogFolder.h"

#include "platform/defines/AppPath.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::LogFolder {

QString path() {
    const QString chosen = ZUN::DefaultSettings::getLogPath();
    return chosen.trimmed().isEmpty() ? fallback() : chosen;
}

QString fallback() {
    return ZUN::Defines::AppPath::to().logs();
}

} // namespace ZUN::LogFolder
