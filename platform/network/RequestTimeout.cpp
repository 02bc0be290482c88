#include "platform/network/RequestTimeout.h"

#include "platform/defines/ConfigurationFile.h"

#include <QJsonValue>

namespace Platform {

namespace {
const QString Key = QStringLiteral("RequestTimeoutSeconds");
// A day: a bound past it is a typing slip, not a network.
constexpr double LongestSeconds = 86400;
} // namespace

int RequestTimeout::milliseconds(int defaultMs) {
    const QJsonValue value = ConfigurationFile::value(Key);
    const double seconds = value.isString() ? value.toString().toDouble() : value.toDouble();
    if (!(seconds > 0) || seconds > LongestSeconds)
        return defaultMs;
    return int(seconds * 1000);
}

QString RequestTimeout::noAnswer(const QString& server, int timeoutMs) {
    return QStringLiteral("No answer from %1 within %2 s.").arg(server).arg(timeoutMs / 1000.0);
}

} // namespace Platform
