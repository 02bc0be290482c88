#pragma once

#include <QBitArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QUuid>

namespace Platform {

// The text forms of the values a plan stores. Dates keep milliseconds and their time spec (local
// time, UTC or an offset), ids are braced and lower case, day sets are one digit a day from Monday.
// A null value is the empty text, and the empty text reads back as the null value.
class PlanValues {
public:
    static QString fromUuid(const QUuid& id);
    static QUuid toUuid(const QString& text);

    static QString fromDateTime(const QDateTime& dateTime);
    static QDateTime toDateTime(const QString& text);
    // Equal instants are not enough for a plan: the time spec is part of the value.
    static bool sameDateTime(const QDateTime& a, const QDateTime& b);

    static QString fromTime(const QTime& time);
    static QTime toTime(const QString& text);

    static QString fromDate(const QDate& date);
    static QDate toDate(const QString& text);

    static QString fromBits(const QBitArray& bits);
    static QBitArray toBits(const QString& text);
};

} // namespace Platform
