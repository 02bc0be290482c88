/*
 * Converts plan values to text and back, in pairs of functions where each reader accepts what its
 * writer produces. Null or invalid values are written as empty text, and text that cannot be read
 * as a date or time gives an invalid value, not an error. Times take a quick path for the written
 * form before the slower parser is tried.
 */
#include "platform/plan/PlanValues.h"

namespace Platform {

namespace {
const QString TimeFormat = QStringLiteral("hh:mm:ss.zzz");

// A time in TimeFormat, as the plan writer writes one, read without the date-time parser (most
// plans hold several); false for any other text, which the parser reads.
bool writtenTime(const QString& text, QTime* time) {
    // The length is tested first, which keeps this and the later at() calls inside the text.
    if (text.size() != 12 || text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':') ||
        text.at(8) != QLatin1Char('.'))
        return false;
    int values[4] = {0, 0, 0, 0};
    // The positions of the nine digits and, below, the part each belongs to: "09:05:30.250" gives
    // 9, 5, 30 and 250.
    static const int places[] = {0, 1, 3, 4, 6, 7, 9, 10, 11};
    static const int parts[] = {0, 0, 1, 1, 2, 2, 3, 3, 3};
    for (int i = 0; i < 9; ++i) {
        const ushort digit = text.at(places[i]).unicode();
        if (digit < '0' || digit > '9')
            return false;
        values[parts[i]] = values[parts[i]] * 10 + (digit - '0');
    }
    // Digits in the right places can still be no time, as in "25:00:00.000".
    if (!QTime::isValid(values[0], values[1], values[2], values[3]))
        return false;
    *time = QTime(values[0], values[1], values[2], values[3]);
    return true;
}
} // namespace

QString PlanValues::fromUuid(const QUuid& id) {
    return id.isNull() ? QString() : id.toString(QUuid::WithBraces).toLower();
}

QUuid PlanValues::toUuid(const QString& text) {
    return QUuid(text.trimmed());
}

QString PlanValues::fromDateTime(const QDateTime& dateTime) {
    return dateTime.isValid() ? dateTime.toString(Qt::ISODateWithMs) : QString();
}

QDateTime PlanValues::toDateTime(const QString& text) {
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
}

bool PlanValues::sameDateTime(const QDateTime& a, const QDateTime& b) {
    // Two invalid values count as equal; an invalid and a valid one do not.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // QDateTime compares instants, so 12:00 UTC equals 14:00 at +02:00; the spec and offset tell
    // them apart.
    return a == b && a.timeSpec() == b.timeSpec() && a.offsetFromUtc() == b.offsetFromUtc();
}

QString PlanValues::fromTime(const QTime& time) {
    return time.isValid() ? time.toString(TimeFormat) : QString();
}

QTime PlanValues::toTime(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QTime();
    QTime written;
    if (writtenTime(trimmed, &written))
        return written;
    // Shorter forms are accepted as well: "08:30" fails the first two formats and the third reads
    // it as 08:30:00.
    for (const QString& format : {TimeFormat, QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm")}) {
        const QTime time = QTime::fromString(trimmed, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

QString PlanValues::fromDate(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QDate PlanValues::toDate(const QString& text) {
    return text.isEmpty() ? QDate() : QDate::fromString(text.trimmed(), Qt::ISODate);
}

QString PlanValues::fromBits(const QBitArray& bits) {
    QString text;
    text.reserve(bits.size());
    for (int i = 0; i < bits.size(); ++i)
        text.append(bits.testBit(i) ? QLatin1Char('1') : QLatin1Char('0'));
    return text;
}

QBitArray PlanValues::toBits(const QString& text) {
    const QString digits = text.trimmed();
    // The array is as long as the trimmed text, and characters other than '1' leave their bit
    // clear: "1100000" sets bits 0 and 1, Monday and Tuesday.
    QBitArray bits(digits.size());
    for (int i = 0; i < digits.size(); ++i)
        bits.setBit(i, digits.at(i) == QLatin1Char('1'));
    return bits;
}

} // namespace Platform
