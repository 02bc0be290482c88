#pragma once

#include "platform/plan/PlanResult.h"

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QUuid>

namespace ZUN::SQL {

class DatabaseConnection;

// One run of a plan as the service recorded it. Start times are kept in UTC as "yyyyMMddhhmmss".
class SessionHistory {
public:
    // One page of the newest sessions: the page skips the `offset` newest ones and holds at most
    // `limit` rows, oldest first, so the newest session of a page is its last row.
    static QList<QSharedPointer<SessionHistory>> selectLast(quint64 limit, quint64 offset,
                                                            DatabaseConnection& connection);
    // Adds the session; its row in `row`, and the reason in `error` when it cannot be written.
    bool insert(DatabaseConnection& connection, qint64* row = nullptr, QString* error = nullptr) const;
    // Removes the session of that row.
    static bool remove(qint64 row, DatabaseConnection& connection, QString* error = nullptr);

    QUuid palnId() const { return m_planId; }
    int resultCode() const { return m_result; }
    ZUN::Info::Plan::PlanResult result() const { return ZUN::Info::Plan::PlanResult(m_result); }
    QDateTime dateStart() const { return m_dateStart; }
    quint64 duration() const { return m_duration; }
    quint64 scannedCount() const { return m_scannedCount; }
    quint64 scannedSize() const { return m_scannedSize; }
    quint64 totalCount() const { return m_totalCount; }
    quint64 totalSize() const { return m_totalSize; }
    quint64 uploadedCount() const { return m_uploadedCount; }
    quint64 uploadedSize() const { return m_uploadedSize; }
    quint64 purgedCount() const { return m_purgedCount; }
    quint64 failedCount() const { return m_failedCount; }
    QString errorMessage() const { return m_errorMessage; }
    QString detailedReportUrl() const { return m_detailedReportUrl; }

    void setPlanId(const QUuid& id) { m_planId = id; }
    void setResultCode(int code) { m_result = code; }
    void setDateStart(const QDateTime& start) { m_dateStart = start; }
    void setDuration(quint64 seconds) { m_duration = seconds; }
    void setScanned(quint64 count, quint64 size) {
        m_scannedCount = count;
        m_scannedSize = size;
    }
    void setTotal(quint64 count, quint64 size) {
        m_totalCount = count;
        m_totalSize = size;
    }
    void setUploaded(quint64 count, quint64 size) {
        m_uploadedCount = count;
        m_uploadedSize = size;
    }
    void setPurgedCount(quint64 count) { m_purgedCount = count; }
    void setFailedCount(quint64 count) { m_failedCount = count; }
    void setErrorMessage(const QString& message) { m_errorMessage = message; }
    void setDetailedReportUrl(const QString& url) { m_detailedReportUrl = url; }

private:
    QUuid m_planId;
    int m_result = 0;
    QDateTime m_dateStart;
    quint64 m_duration = 0;
    quint64 m_scannedCount = 0;
    quint64 m_scannedSize = 0;
    quint64 m_totalCount = 0;
    quint64 m_totalSize = 0;
    quint64 m_uploadedCount = 0;
    quint64 m_uploadedSize = 0;
    quint64 m_purgedCount = 0;
    quint64 m_failedCount = 0;
    QString m_errorMessage;
    QString m_detailedReportUrl;
};

} // namespace ZUN::SQL
