/*
 * Small helpers for delays, program exit, size texts, paths and JSON settings; the waiting helper
 * takes its time through scaledDelay().
 */
#include "platform/core/Functions.h"

#include "platform/core/KorDebug.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace Platform {

// The scale is read once, at the first call; a missing, unreadable, zero or negative one counts as
// 1. With 0.1, 250 ms become 25.
int scaledDelay(int milliseconds) {
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("ZUN_TEST_TIME_SCALE").toDouble(&ok);
        return ok && value > 0 ? value : 1.0;
    }();
    return static_cast<int>(std::lround(milliseconds * scale));
}

} // namespace Platform

namespace SHARED::functions {

void custom_exit(const QString& text, int status) {
    KOR::KorDebug().output() << text;
    // Flushed here because std::exit does not unwind the stack.
    KOR::KorDebug::console().flush();
    std::exit(status);
}

// Events of this thread are still handled during the wait, so slots may run before it returns.
void handle_event_loop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(Platform::scaledDelay(milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

namespace help::transform {
QString from_byte_to_norm(double bytes) {
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB", "PB"};
    int unit = 0;
    // 1536 is divided once and gives "1.50 KB"; the bound on unit keeps larger values in PB.
    while (std::fabs(bytes) >= 1024.0 && unit < 5) {
        bytes /= 1024.0;
        ++unit;
    }
    return QString::number(bytes, 'f', unit == 0 ? 0 : 2) + QLatin1Char(' ') + QLatin1String(units[unit]);
}
} // namespace help::transform

namespace help::trim {
QString removeTrailingCharacterAfterSlash(const QString& text) {
    QString result = text;
    // The size test keeps the root "/" whole, while "a//" becomes "a".
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}
} // namespace help::trim

namespace files_operations {
QString get_attrib_from_file(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Invalid JSON, a missing key and an object or array value also end as an empty string.
    return QJsonDocument::fromJson(file.readAll()).object().value(key).toVariant().toString();
}
} // namespace files_operations

} // namespace SHARED::functions
