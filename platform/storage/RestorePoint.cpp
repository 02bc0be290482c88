/*
 * Turns a restore point into JSON and back, and compares two points member by member. Every key is
 * written, even for members still at their defaults, and both directions share the key constants
 * below. A new member has to be added to writing, reading and comparison alike, or it is lost or
 * ignored without an error.
 */
#include "platform/storage/RestorePoint.h"

#include "platform/plan/PlanValues.h"

namespace ZUN::Info::Repository {

using Platform::PlanValues;

namespace {
const QString StartDate = QStringLiteral("StartDate");
const QString GenerationId = QStringLiteral("GenerationId");
const QString BackupType = QStringLiteral("BackupType");
const QString Status = QStringLiteral("Status");
const QString DeepSync = QStringLiteral("DeepSync");
const QString IsEncrypted = QStringLiteral("IsEncrypted");
const QString TypeKey = QStringLiteral("Type");
} // namespace

QJsonObject RestorePoint::toJson() const {
    return QJsonObject{
        {StartDate, PlanValues::fromDateTime(m_startDate)},
        {GenerationId, m_generationId.toString()},
        {BackupType, m_backupType},
        {Status, m_status},
        {DeepSync, m_deepSync},
        {IsEncrypted, m_isEncrypted},
        {TypeKey, m_type},
    };
}

RestorePoint RestorePoint::fromJson(const QJsonObject& object) {
    RestorePoint point;
    point.m_startDate = PlanValues::toDateTime(object.value(StartDate).toString());
    // Text that is missing or not a UUID gives the null UUID, so the point then names no
    // generation.
    point.m_generationId = QUuid(object.value(GenerationId).toString());
    // Missing numbers read as 0, so an empty object gives a full backup with status success.
    point.m_backupType = object.value(BackupType).toInt();
    point.m_status = object.value(Status).toInt();
    point.m_deepSync = object.value(DeepSync).toInt();
    point.m_isEncrypted = object.value(IsEncrypted).toBool();
    point.m_type = object.value(TypeKey).toInt();
    return point;
}

bool RestorePoint::operator==(const RestorePoint& other) const {
    return PlanValues::sameDateTime(m_startDate, other.m_startDate) &&
           m_generationId == other.m_generationId && m_backupType == other.m_backupType &&
           m_status == other.m_status && m_deepSync == other.m_deepSync &&
           m_isEncrypted == other.m_isEncrypted && m_type == other.m_type;
}

} // namespace ZUN::Info::Repository
