/*
 * Finds the user's home folder and puts it in place of a leading "~".
 */
#include "platform/core/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Platform {

QString homeFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    // The entry's texts lie in this buffer, so it must live until pw_dir is copied.
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    // The call also returns 0 for a user without an entry, with found left null.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return QString::fromLocal8Bit(found->pw_dir);
    return QString();
}

QString expandHome(const QString& path) {
    if (path != QLatin1String("~") && !path.startsWith(QLatin1String("~/")))
        return path;
    // Without a home folder the path stays as written rather than turning into one below "/".
    const QString home = homeFolder();
    // With the home "/home/u", "~/a" becomes "/home/u/a" and "~" becomes "/home/u".
    return home.isEmpty() ? path : home + path.mid(1);
}

} // namespace Platform
