#include "platform/plan/PlanObject.h"

#include "platform/core/JsonNumber.h"
#include "platform/plan/PlanRecord.h"
#include "platform/plan/PlanValues.h"

#include <QFile>

namespace ZUN::Info::Plan {

using Platform::PlanValues;

namespace {
const QString& Id = ZUN::PlanRecordKey::Id;
const QString Name = QStringLiteral("Name");
const QString PlanXml = QStringLiteral("PlanXML");
const QString PlanXmlFile = QStringLiteral("PlanXMLFile");
const QString TypeKey = QStringLiteral("Type");
const QString SubType = QStringLiteral("SubType");
const QString& Status = ZUN::PlanRecordKey::Status;
const QString StorageId = QStringLiteral("StorageId");
const QString& LastRunStatus = ZUN::PlanRecordKey::LastRunStatus;
const QString& LastRunTime = ZUN::PlanRecordKey::LastRunTime;
const QString& LastDuration = ZUN::PlanRecordKey::LastDuration;
const QString& LastFileCount = ZUN::PlanRecordKey::LastFileCount;
const QString& LastFileSize = ZUN::PlanRecordKey::LastFileSize;
const QString& LastUploadedCount = ZUN::PlanRecordKey::LastUploadedCount;
const QString& LastFailedCount = ZUN::PlanRecordKey::LastFailedCount;
const QString& LastRunMessage = ZUN::PlanRecordKey::LastRunMessage;
const QString& ProgressSteps = ZUN::PlanRecordKey::ProgressSteps;
const QString Schedule = QStringLiteral("Schedule");

int small(const QJsonObject& object, const QString& key, int fallback = 0) {
    return Platform::JsonNumber::toInt(object, key, fallback);
}
} // namespace

QByteArray PlanObject::planXml() const {
    if (!m_planXmlFile.isEmpty()) {
        QFile file(m_planXmlFile);
        m_planXml = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        m_planXmlFile.clear();
    }
    return m_planXml;
}

void PlanObject::setPlanXml(const QByteArray& xml) {
    m_planXml = xml;
    m_planXmlFile.clear();
}

void PlanObject::setPlanXmlFile(const QString& path) {
    m_planXml.clear();
    m_planXmlFile = path;
}

QJsonObject PlanObject::toJson() const {
    QJsonObject object;
    object.insert(Id, m_id.toString());
    object.insert(Name, m_displayName);
    if (m_planXmlFile.isEmpty())
        object.insert(PlanXml, QString::fromUtf8(m_planXml));
    else
        object.insert(PlanXmlFile, m_planXmlFile);
    object.insert(TypeKey, m_type.type());
    object.insert(SubType, m_type.subtype());
    object.insert(Status, m_status.value());
    object.insert(StorageId, m_storageId.isNull() ? QString() : m_storageId.toString());
    object.insert(LastRunStatus, m_lastRunStatus.code());
    object.insert(LastRunTime, PlanValues::fromDateTime(m_lastRunTime));
    object.insert(LastDuration, m_lastDuration);
    object.insert(LastFileCount, m_lastFileCount);
    object.insert(LastFileSize, m_lastFileSize);
    object.insert(LastUploadedCount, m_lastUploadedCount);
    object.insert(LastFailedCount, m_lastFailedCount);
    object.insert(LastRunMessage, m_lastRunMessage);
    object.insert(ProgressSteps, m_lastProgressSteps);
    object.insert(Schedule, m_schedule);
    return object;
}

PlanObject PlanObject::fromJson(const QJsonObject& object) {
    PlanObject plan;
    plan.m_id = QUuid(object.value(Id).toString());
    plan.m_displayName = object.value(Name).toString();
    if (object.contains(PlanXmlFile))
        plan.m_planXmlFile = object.value(PlanXmlFile).toString();
    else
        plan.m_planXml = object.value(PlanXml).toString().toUtf8();
    plan.m_type = PlanType(small(object, TypeKey, 3), small(object, SubType));
    plan.m_storageId = QUuid(object.value(StorageId).toString());
    plan.setFigures(PlanRecord::figuresOf(object));
    plan.m_schedule = object.value(Schedule).toString();
    return plan;
}

void PlanObject::setFigures(const PlanFigures& figures) {
    m_status = PlanStatus(int(figures.status));
    m_lastRunStatus = PlanResult(int(figures.lastRunStatus));
    m_lastRunTime = PlanValues::toDateTime(figures.lastRunTime);
    m_lastDuration = figures.lastDuration;
    m_lastFileCount = figures.lastFileCount;
    m_lastFileSize = figures.lastFileSize;
    m_lastUploadedCount = figures.lastUploadedCount;
    m_lastFailedCount = figures.lastFailedCount;
    m_lastRunMessage = figures.lastRunMessage;
    m_lastProgressSteps = figures.progressSteps;
}

bool PlanObject::operator==(const PlanObject& other) const {
    return m_id == other.m_id && m_displayName == other.m_displayName && planXml() == other.planXml() &&
           m_type == other.m_type && m_status == other.m_status && m_storageId == other.m_storageId &&
           m_lastRunStatus == other.m_lastRunStatus &&
           PlanValues::sameDateTime(m_lastRunTime, other.m_lastRunTime) &&
           m_lastDuration == other.m_lastDuration && m_lastFileCount == other.m_lastFileCount &&
           m_lastFileSize == other.m_lastFileSize && m_lastUploadedCount == other.m_lastUploadedCount &&
           m_lastFailedCount == other.m_lastFailedCount && m_lastRunMessage == other.m_lastRunMessage &&
           m_lastProgressSteps == other.m_lastProgressSteps && m_schedule == other.m_schedule;
}

} // namespace ZUN::Info::Plan
