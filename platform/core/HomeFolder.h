#pragma once

#include <QString>

namespace Platform {

// The home folder of the user this process runs as: $HOME when it is set, as a shell takes it,
// otherwise the folder the system's user database gives the effective user (HOME is missing under
// cron and some service managers). Empty when neither knows one.
QString homeFolder();

// A path that is "~" or starts with "~/", with that folder in place of the "~"; any other path, and
// every path when no home folder is known, unchanged.
QString expandHome(const QString& path);

} // namespace Platform
