#pragma once

#include "platform/plan/PlanResult.h"
#include "platform/plan/PlanStatus.h"
#include "platform/plan/PlanType.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QPair>
#include <QVector>
#include <QString>
#include <QUuid>

namespace ZUN::Info::Plan {

struct PlanFigures;

// One entry of the service's plan list: the stored plan with its state and the figures of its
// last run. The service builds it from its records and sends it as JSON; the programs read it.
class PlanObject {
public:
    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }

    // The stored plan's XML as UTF-8. An entry that names the plan's file instead reads it on the
    // first call: a list of many plans carries no XML that nobody reads.
    QByteArray planXml() const;
    void setPlanXml(const QByteArray& xml);
    QString planXmlFile() const { return m_planXmlFile; }
    void setPlanXmlFile(const QString& path);

    PlanType type() const { return m_type; }
    void setType(const PlanType& type) { m_type = type; }

    PlanStatus status() const { return m_status; }
    void setStatus(const PlanStatus& status) { m_status = status; }

    QUuid storageId() const { return m_storageId; }
    void setStorageId(const QUuid& id) { m_storageId = id; }

    PlanResult lastRunStatus() const { return m_lastRunStatus; }
    void setLastRunStatus(const PlanResult& result) { m_lastRunStatus = result; }

    QDateTime lastRunTime() const { return m_lastRunTime; }
    void setLastRunTime(const QDateTime& time) { m_lastRunTime = time; }

    // Seconds.
    qint64 lastDuration() const { return m_lastDuration; }
    void setLastDuration(qint64 seconds) { m_lastDuration = seconds; }

    qint64 lastFileCount() const { return m_lastFileCount; }
    void setLastFileCount(qint64 count) { m_lastFileCount = count; }

    // Bytes.
    qint64 lastFileSize() const { return m_lastFileSize; }
    void setLastFileSize(qint64 bytes) { m_lastFileSize = bytes; }

    qint64 lastUploadedCount() const { return m_lastUploadedCount; }
    void setLastUploadedCount(qint64 count) { m_lastUploadedCount = count; }

    qint64 lastFailedCount() const { return m_lastFailedCount; }
    void setLastFailedCount(qint64 count) { m_lastFailedCount = count; }

    QString lastRunMessage() const { return m_lastRunMessage; }
    void setLastRunMessage(const QString& message) { m_lastRunMessage = message; }

    QString lastProgressSteps() const { return m_lastProgressSteps; }
    void setLastProgressSteps(const QString& steps) { m_lastProgressSteps = steps; }

    // The status and the last run's figures as the plan's record holds them (PlanRecord).
    void setFigures(const PlanFigures& figures);

    QString schedule() const { return m_schedule; }
    void setSchedule(const QString& text) { m_schedule = text; }

    // The plan-information keys of the service: "ID", "Name", "Type", "SubType", "Status",
    // "StorageId", "LastRunStatus", "LastRunTime", "LastDuration", "LastFileCount", "LastFileSize",
    // "LastUploadedCount", "LastFailedCount", "LastRunMessage", "ProgressSteps", "Schedule", and
    // "PlanXML" with the plan's XML, or "PlanXMLFile" with the path of the file that holds it when
    // the XML was not read yet.
    QJsonObject toJson() const;
    // toJson() with the plan's XML under "PlanXML" (read from its file when it was not read yet) or
    // without it, never with "PlanXMLFile", and with the members `extra` besides, whose keys
    // toJson() does not write.
    QJsonObject toJson(bool withXml, const QVector<QPair<QString, QJsonValue>>& extra) const;
    static PlanObject fromJson(const QJsonObject& object);

    bool operator==(const PlanObject& other) const;
    bool operator!=(const PlanObject& other) const { return !(*this == other); }

private:
    // toJson() with the XML's key of XmlKey (PlanObject.cpp) and the members `extra`.
    QJsonObject jsonWith(int xmlKey, const QVector<QPair<QString, QJsonValue>>& extra) const;

    QUuid m_id;
    QString m_displayName;
    mutable QByteArray m_planXml;
    mutable QString m_planXmlFile;
    PlanType m_type;
    PlanStatus m_status;
    QUuid m_storageId;
    PlanResult m_lastRunStatus;
    QDateTime m_lastRunTime;
    qint64 m_lastDuration = 0;
    qint64 m_lastFileCount = 0;
    qint64 m_lastFileSize = 0;
    qint64 m_lastUploadedCount = 0;
    qint64 m_lastFailedCount = 0;
    QString m_lastRunMessage;
    QString m_lastProgressSteps;
    QString m_schedule;
};

} // namespace ZUN::Info::Plan
