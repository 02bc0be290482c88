/*
 * Small stateless helpers that format a duration, name the operating system and set a file's
 * modification time.
 */
#include "platform/core/Utility.h"

#include <QFile>
#include <QSysInfo>

namespace KOR::Utility {

QString TimeDuration::toString(int duration) {
    // 93784 seconds give 1 day and a rest of 7384, which splits into 7384 / 3600 = 2 hours, 184 /
    // 60 = 3 minutes and 4 seconds: "1 day 02:03:04".
    const qint64 total = qMax(duration, 0);
    const qint64 days = total / 86400;
    const qint64 rest = total % 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(rest / 3600, 2, 10, QLatin1Char('0'))
                              .arg(rest % 3600 / 60, 2, 10, QLatin1Char('0'))
                              .arg(rest % 60, 2, 10, QLatin1Char('0'));
    if (days == 0)
        return clock;
    return QStringLiteral("%1 %2 %3")
        .arg(days)
        .arg(days == 1 ? QStringLiteral("day") : QStringLiteral("days"), clock);
}

QString SystemInfo::prettyProductName() {
    return QSysInfo::prettyProductName();
}

bool FileInfo::changeLastModefiedDate(const QString& path, const QDateTime& time) {
    QFile file(path);
    // Changing the time needs the file open; appending keeps its content as it is.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    // The time is set through the open handle, so this must come before the file closes.
    return file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace KOR::Utility
