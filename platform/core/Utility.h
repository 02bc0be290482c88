#pragma once

#include <QDateTime>
#include <QString>

namespace KOR::Utility {

class TimeDuration {
public:
    // A number of seconds as "hh:mm:ss", with the whole days in front ("2 days 01:00:00") from one
    // day on. A negative number counts as 0.
    static QString toString(int duration);
};

class SystemInfo {
public:
    // The operating system's name and version as it calls itself ("Debian GNU/Linux 12 (bookworm)").
    static QString prettyProductName();
};

class FileInfo {
public:
    // Gives the file the modification time; false when the file cannot be changed.
    static bool changeLastModefiedDate(const QString& path, const QDateTime& time);
};

} // namespace KOR::Utility
