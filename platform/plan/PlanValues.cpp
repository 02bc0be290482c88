#include "platform/plan/PlanValues.h"

namespace Platform {

namespace {
const QString TimeFormat = QStringLiteral("hh:mm:ss.zzz");
}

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
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a == b && a.timeSpec() == b.timeSpec() && a.offsetFromUtc() == b.offsetFromUtc();
}

QString PlanValues::fromTime(const QTime& time) {
    return time.isValid() ? time.toString(TimeFormat) : QString();
}

QTime PlanValues::toTime(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QTime();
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
    QBitArray bits(digits.size());
    for (int i = 0; i < digits.size(); ++i)
        bits.setBit(i, digits.at(i) == QLatin1Char('1'));
    return bits;
}

} // namespace Platform
