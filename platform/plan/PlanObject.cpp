/*
 * Holds a plan list entry and converts it to and from JSON. The plan's XML is kept either as bytes
 * or as the path of a file still to be read, and the two mutable members behind planXml() switch
 * from the second state to the first. Writing gathers all members in one ordered list and hands
 * keys and values to a shape shared by objects with the same keys. Reading takes the status and
 * run figures through PlanRecord, so an information object and a stored record are read by the
 * same rules.
 */
#include "platform/plan/PlanObject.h"

#include "platform/core/JsonNumber.h"
#include "platform/core/JsonShape.h"
#include "platform/plan/PlanRecord.h"
#include "platform/plan/PlanValues.h"

#include <QFile>

#include <memory>
#include <vector>

namespace ZUN::Info::Plan {

using Platform::PlanValues;

namespace {
// The references reuse the record's own key strings, which lets fromJson() pass an information
// object to PlanRecord::figuresOf() as if it were a record.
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
    // A path that is set means the file was not read yet. Clearing it after the read makes later
    // calls return the kept bytes, also when the file could not be opened: the XML is then empty
    // and no second attempt follows. Although const, this changes the object, so planXmlFile() is
    // empty afterwards.
    if (!m_planXmlFile.isEmpty()) {
        QFile file(m_planXmlFile);
        m_planXml = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        m_planXmlFile.clear();
    }
    return m_planXml;
}

void PlanObject::setPlanXml(const QByteArray& xml) {
    m_planXml = xml;
    // A path left here would make the next planXml() replace the given bytes with the file's
    // content.
    m_planXmlFile.clear();
}

void PlanObject::setPlanXmlFile(const QString& path) {
    m_planXml.clear();
    m_planXmlFile = path;
}

namespace {
// The key of the plan's XML in an information object.
enum class XmlKey { None, Xml, File };

// The shapes of the information objects made in this thread, one for each set of keys: a list
// makes thousands of objects of one set (JsonShape).
Platform::JsonShape& shapeOf(const QStringList& keys) {
    // One set per thread needs no lock. The shapes are held by pointer because callers get a
    // reference to one, which must stay valid when the vector grows and moves its elements.
    thread_local std::vector<std::unique_ptr<Platform::JsonShape>> shapes;
    for (const auto& shape : shapes) {
        // The comparison includes the order of the keys, so the same keys in another order get a
        // shape of their own.
        if (shape->keys() == keys)
            return *shape;
    }
    shapes.push_back(std::make_unique<Platform::JsonShape>(keys));
    return *shapes.back();
}
} // namespace

QJsonObject PlanObject::toJson() const {
    // An unread file is passed on as its path and stays unread; otherwise the bytes held are
    // written, even when they are empty.
    return m_planXmlFile.isEmpty() ? toJson(true, {}) : jsonWith(int(XmlKey::File), {});
}

QJsonObject PlanObject::toJson(bool withXml, const QVector<QPair<QString, QJsonValue>>& extra) const {
    return jsonWith(int(withXml ? XmlKey::Xml : XmlKey::None), extra);
}

// The key choice travels as an int because XmlKey is local to this source file and the header
// cannot name it.
QJsonObject PlanObject::jsonWith(int xmlKey, const QVector<QPair<QString, QJsonValue>>& extra) const {
    QVector<QPair<QString, QJsonValue>> members{
        {Id, m_id.toString()},
        {Name, m_displayName},
        {TypeKey, m_type.type()},
        {SubType, m_type.subtype()},
        {Status, m_status.value()},
        {StorageId, m_storageId.isNull() ? QString() : m_storageId.toString()},
        {LastRunStatus, m_lastRunStatus.code()},
        {LastRunTime, PlanValues::fromDateTime(m_lastRunTime)},
        {LastDuration, m_lastDuration},
        {LastFileCount, m_lastFileCount},
        {LastFileSize, m_lastFileSize},
        {LastUploadedCount, m_lastUploadedCount},
        {LastFailedCount, m_lastFailedCount},
        {LastRunMessage, m_lastRunMessage},
        {ProgressSteps, m_lastProgressSteps},
        {Schedule, m_schedule}};
    // planXml() may read the file at this point, after which the object holds the XML itself and
    // has no path any more.
    if (XmlKey(xmlKey) == XmlKey::Xml)
        members.append({PlanXml, QString::fromUtf8(planXml())});
    else if (XmlKey(xmlKey) == XmlKey::File)
        members.append({PlanXmlFile, m_planXmlFile});
    members += extra;
    QStringList keys;
    QVector<QJsonValue> values;
    keys.reserve(members.size());
    values.reserve(members.size());
    // Both lists are filled in the same pass, so the value at each position belongs to the key at
    // that position.
    for (const auto& member : members) {
        keys.append(member.first);
        values.append(member.second);
    }
    return shapeOf(keys).make(values);
}

PlanObject PlanObject::fromJson(const QJsonObject& object) {
    PlanObject plan;
    plan.m_id = QUuid(object.value(Id).toString());
    plan.m_displayName = object.value(Name).toString();
    // The path wins when an object has both keys, and the file is not opened until planXml() is
    // called.
    if (object.contains(PlanXmlFile))
        plan.m_planXmlFile = object.value(PlanXmlFile).toString();
    else
        plan.m_planXml = object.value(PlanXml).toString().toUtf8();
    // A missing type must read as 3, the unknown type, since 0 would make it a file plan.
    plan.m_type = PlanType(small(object, TypeKey, 3), small(object, SubType));
    plan.m_storageId = QUuid(object.value(StorageId).toString());
    plan.setFigures(PlanRecord::figuresOf(object));
    plan.m_schedule = object.value(Schedule).toString();
    return plan;
}

void PlanObject::setFigures(const PlanFigures& figures) {
    // The casts lose nothing for figures read by PlanRecord, whose table limits both codes to the
    // range of int. The figures created, order, profile and lastUploadedSize have no place in this
    // object and are not taken over.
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
    // Comparing the XML can read the files of both plans, but the order of the tests avoids that
    // when the ids or names already differ.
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
