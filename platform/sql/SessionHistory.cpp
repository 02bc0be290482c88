#include "platform/sql/SessionHistory.h"

#include "platform/sql/Database.h"
#include "platform/sql/PlanName.h"

#include <QSqlError>
#include <QVariant>

namespace ZUN::SQL {

namespace {
const QString TimeFormat = QStringLiteral("yyyyMMddhhmmss");

QVariant number(quint64 value) {
    return QVariant::fromValue<qulonglong>(value);
}

// A null text would be stored as NULL, which the text columns refuse.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}
} // namespace

QList<QSharedPointer<SessionHistory>> SessionHistory::selectLast(quint64 limit, quint64 offset,
                                                                 DatabaseConnection& connection) {
    QList<QSharedPointer<SessionHistory>> page;
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral(
        "select * from (select id, plan_id, date_start_utc, duration, result, scanned_count, scanned_size, "
        "total_count, total_size, uploaded_count, uploaded_size, purged_count, failed_count, error_message, "
        "detailed_report_url from session_history order by date_start_utc desc, id desc limit ? offset ?) "
        "order by date_start_utc asc, id asc"));
    query.addBindValue(number(limit));
    query.addBindValue(number(offset));
    if (!query.exec())
        return page;
    while (query.next()) {
        auto session = QSharedPointer<SessionHistory>::create();
        session->m_planId = QUuid(query.value(1).toString());
        QDateTime start = QDateTime::fromString(query.value(2).toString(), TimeFormat);
        start.setTimeSpec(Qt::UTC);
        session->m_dateStart = start;
        session->m_duration = query.value(3).toULongLong();
        session->m_result = query.value(4).toInt();
        session->m_scannedCount = query.value(5).toULongLong();
        session->m_scannedSize = query.value(6).toULongLong();
        session->m_totalCount = query.value(7).toULongLong();
        session->m_totalSize = query.value(8).toULongLong();
        session->m_uploadedCount = query.value(9).toULongLong();
        session->m_uploadedSize = query.value(10).toULongLong();
        session->m_purgedCount = query.value(11).toULongLong();
        session->m_failedCount = query.value(12).toULongLong();
        session->m_errorMessage = query.value(13).toString();
        session->m_detailedReportUrl = query.value(14).toString();
        page.append(session);
    }
    return page;
}

bool SessionHistory::insert(DatabaseConnection& connection, qint64* row, QString* error) const {
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral(
        "insert into session_history (plan_id, date_start_utc, duration, result, scanned_count, "
        "scanned_size, "
        "total_count, total_size, uploaded_count, uploaded_size, purged_count, failed_count, error_message, "
        "detailed_report_url) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(planIdText(m_planId));
    query.addBindValue(text(m_dateStart.toUTC().toString(TimeFormat)));
    query.addBindValue(number(m_duration));
    query.addBindValue(m_result);
    query.addBindValue(number(m_scannedCount));
    query.addBindValue(number(m_scannedSize));
    query.addBindValue(number(m_totalCount));
    query.addBindValue(number(m_totalSize));
    query.addBindValue(number(m_uploadedCount));
    query.addBindValue(number(m_uploadedSize));
    query.addBindValue(number(m_purgedCount));
    query.addBindValue(number(m_failedCount));
    query.addBindValue(text(m_errorMessage));
    query.addBindValue(text(m_detailedReportUrl));
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    if (row)
        *row = query.lastInsertId().toLongLong();
    return true;
}

bool SessionHistory::remove(qint64 row, DatabaseConnection& connection, QString* error) {
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("delete from session_history where id = ?"));
    query.addBindValue(row);
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace ZUN::SQL
