#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <limits>
#include <optional>

namespace Platform {

// Whole numbers read from JSON. A JSON number is a double, and turning a double past the range of
// an integer into that integer is undefined (in practice it yields the lowest value), so every
// number that comes from a file or a reply is checked against the range of what it becomes. A
// fraction is cut toward zero. A value that is absent or null counts as missing; one that is not a
// number, not finite or out of range counts as missing too, with a warning in the log naming it.
class JsonNumber {
public:
    static constexpr qint64 Lowest = std::numeric_limits<qint64>::min();
    static constexpr qint64 Highest = std::numeric_limits<qint64>::max();
    // Milliseconds since the epoch up to the end of the year 9999: differences of two of them
    // never overflow.
    static constexpr qint64 LatestTime = 253402300799999;
    // The largest whole number a JSON number holds exactly; counters stored back as doubles stay
    // below it.
    static constexpr qint64 ExactLimit = qint64(1) << 53;

    // The value as an integer in [min, max]; nothing when it is missing or unusable.
    static std::optional<qint64> read(const QJsonValue& value, qint64 min, qint64 max, const QString& what);

    static qint64 toInt64(const QJsonObject& object, const QString& key, qint64 fallback = 0,
                          qint64 min = Lowest, qint64 max = Highest);
    static int toInt(const QJsonObject& object, const QString& key, int fallback = 0,
                     int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
};

} // namespace Platform
