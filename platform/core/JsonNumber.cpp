#include "platform/core/JsonNumber.h"

#include "platform/core/KorDebug.h"

#include <QVariant>

#include <cmath>

namespace Platform {

namespace {
// 2^63 is exact as a double; every double in [-2^63, 2^63) has its whole part in qint64's range.
constexpr double Limit = 9223372036854775808.0;

void warn(const QString& what, const QString& why) {
    KOR::KorDebug("ZUN").warning() << "Ignoring" << what << "from JSON:" << why;
}
} // namespace

std::optional<qint64> JsonNumber::read(const QJsonValue& value, qint64 min, qint64 max, const QString& what) {
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble()) {
        warn(what, QStringLiteral("not a number"));
        return std::nullopt;
    }
    // A whole number of the text that fits 64 bits is kept exactly; only others pass as doubles.
    const QVariant exact = value.toVariant();
    qint64 whole = 0;
    if (exact.userType() == QMetaType::LongLong) {
        whole = exact.toLongLong();
    } else {
        const double number = std::trunc(value.toDouble());
        if (!std::isfinite(number) || number < -Limit || number >= Limit) {
            warn(what, QStringLiteral("%1 is out of range").arg(value.toDouble()));
            return std::nullopt;
        }
        whole = static_cast<qint64>(number);
    }
    if (whole < min || whole > max) {
        warn(what, QStringLiteral("%1 is out of range").arg(whole));
        return std::nullopt;
    }
    return whole;
}

qint64 JsonNumber::toInt64(const QJsonObject& object, const QString& key, qint64 fallback, qint64 min,
                           qint64 max) {
    return read(object.value(key), min, max, key).value_or(fallback);
}

int JsonNumber::toInt(const QJsonObject& object, const QString& key, int fallback, int min, int max) {
    return int(read(object.value(key), min, max, key).value_or(fallback));
}

} // namespace Platform
