/*
 * Carries a plan between memory, XML and JSON and handles the fields common to the plan kinds.
 * toXml() and toJson() write the type and subtype themselves and then call the virtual
 * writeFields(), so a derived class adds its fields without touching them. Reading goes from
 * fromXml() to fromDocument(), which takes the kind first through readKind(), asks holdsKind()
 * whether this class can carry it, and only then calls readFields(). A failed read returns false
 * but may have changed the type and subtype.
 */
#include "platform/plan/Base.h"

#include "platform/plan/PlanJsonWriter.h"
#include "platform/plan/PlanValues.h"
#include "platform/plan/PlanXmlReader.h"
#include "platform/plan/PlanXmlWriter.h"

#include <QDateTime>
#include <QDomDocument>

namespace ZUN::Info::Plan {

using Platform::PlanValues;

namespace {
const QString Root = QStringLiteral("Plan");
const QString TypeKey = QStringLiteral("Type");
const QString SubTypeKey = QStringLiteral("SubType");
const QString Id = QStringLiteral("ID");
const QString Name = QStringLiteral("Name");
const QString IsArchive = QStringLiteral("IsArchive");
const QString StorageId = QStringLiteral("StorageId");
const QString AccountId = QStringLiteral("AccountId");
const QString RunMissedPlan = QStringLiteral("RunMissedPlan");
const QString SyncBeforeRun = QStringLiteral("SyncBeforeRun");
const QString UseConsistencyCheck = QStringLiteral("UseConsistencyCheck");
const QString ScheduleKey = QStringLiteral("Schedule");
const QString NotificationKey = QStringLiteral("Notification");

// False for an absent, empty or non-numeric element. By then toInt() has set *value to 0, so
// readKind() reads into locals and leaves its own outputs alone on failure.
bool readNumber(const QDomElement& root, const QString& name, int* value) {
    const QDomElement element = root.firstChildElement(name);
    bool ok = false;
    *value = element.text().trimmed().toInt(&ok);
    return !element.isNull() && ok;
}
} // namespace

// The empty name keeps the other constructor from composing one; the plan still gets a fresh id.
Base::Base()
    : Base(UnknownType, NoSubType, QString()) {}

Base::Base(int type, int subtype, const QString& defaultName)
    : m_type(type)
    , m_subtype(subtype)
    , m_id(QUuid::createUuid()) {
    // Given "Backup plan", the name becomes that text, a space, and the local date and time to the
    // second.
    if (!defaultName.isEmpty())
        m_name = defaultName + QLatin1Char(' ') +
                 QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

Base::~Base() = default;

bool Base::holdsKind(int type, int subtype) const {
    // File backup and restore plans have classes of their own; a plain Base would drop their fields.
    return !(type == FileType && (subtype == BackupSubType || subtype == RestoreSubType));
}

bool Base::readKind(const QDomDocument& document, int* type, int* subtype) {
    const QDomElement root = document.documentElement();
    int t = 0;
    int s = 0;
    if (root.tagName() != Root || !readNumber(root, TypeKey, &t) || !readNumber(root, SubTypeKey, &s))
        return false;
    *type = t;
    *subtype = s;
    return true;
}

// Changes only the kind; the name, id and other fields keep their values.
void Base::markUnreadable() {
    m_type = UnknownType;
    m_subtype = NoSubType;
}

QString Base::toXml() const {
    // A class that cannot hold the kind would write an incomplete plan, so the result is an empty
    // string, the same as for a writer that is not valid.
    if (!holdsKind(m_type, m_subtype))
        return QString();
    Platform::PlanXmlWriter writer(Root);
    writer.number(TypeKey, m_type);
    writer.number(SubTypeKey, m_subtype);
    writeFields(writer);
    return writer.isValid() ? writer.toString() : QString();
}

bool Base::fromXml(const QString& xml) {
    QDomDocument document;
    if (!document.setContent(xml)) {
        markUnreadable();
        return false;
    }
    return fromDocument(document);
}

bool Base::fromDocument(const QDomDocument& document) {
    int type = 0;
    int subtype = 0;
    if (!readKind(document, &type, &subtype)) {
        markUnreadable();
        return false;
    }
    // The kind is kept even when this class cannot hold it: a plain Base given type 0 and subtype
    // 1 returns false with those numbers set and its other fields untouched.
    m_type = type;
    m_subtype = subtype;
    if (!holdsKind(type, subtype))
        return false;
    readFields(Platform::PlanXmlReader(document.documentElement()));
    return true;
}

// Does not ask holdsKind(), unlike toXml(), so an object comes back for whatever kind is set.
QJsonObject Base::toJson() const {
    Platform::PlanJsonWriter writer;
    writer.number(TypeKey, m_type);
    writer.number(SubTypeKey, m_subtype);
    writeFields(writer);
    return writer.object();
}

bool Base::equals(const Base& other) const {
    return m_type == other.m_type && m_subtype == other.m_subtype && m_id == other.m_id &&
           m_name == other.m_name && m_isArchive == other.m_isArchive && m_storage == other.m_storage &&
           m_accountId == other.m_accountId && m_runMissedPlan == other.m_runMissedPlan &&
           m_syncBeforeRun == other.m_syncBeforeRun && m_useConsistencyCheck == other.m_useConsistencyCheck &&
           m_schedule == other.m_schedule && m_notification == other.m_notification;
}

void Base::writeFields(Platform::PlanWriter& writer) const {
    writer.text(Id, PlanValues::fromUuid(m_id));
    writer.text(Name, m_name);
    writer.flag(IsArchive, m_isArchive);
    writer.text(StorageId, PlanValues::fromUuid(m_storage));
    writer.text(AccountId, PlanValues::fromUuid(m_accountId));
    writer.flag(RunMissedPlan, m_runMissedPlan);
    writer.flag(SyncBeforeRun, m_syncBeforeRun);
    writer.flag(UseConsistencyCheck, m_useConsistencyCheck);
    writer.beginGroup(ScheduleKey);
    m_schedule.write(writer);
    writer.endGroup();
    writer.beginGroup(NotificationKey);
    m_notification.write(writer);
    writer.endGroup();
}

void Base::readFields(const Platform::PlanXmlReader& reader) {
    // An id is replaced only if its element is there, so the fresh id from the constructor
    // survives a plan without one.
    if (reader.has(Id))
        m_id = PlanValues::toUuid(reader.text(Id, QString()));
    m_name = reader.text(Name, m_name);
    m_isArchive = reader.flag(IsArchive, m_isArchive);
    if (reader.has(StorageId))
        m_storage = PlanValues::toUuid(reader.text(StorageId, QString()));
    if (reader.has(AccountId))
        m_accountId = PlanValues::toUuid(reader.text(AccountId, QString()));
    // These three take the missingKey defaults, whereas the name and archive flag above fall back
    // to their present values.
    m_runMissedPlan = reader.flag(RunMissedPlan, Defaults::RunMissedPlan.missingKey);
    m_syncBeforeRun = reader.flag(SyncBeforeRun, Defaults::SyncBeforeRun.missingKey);
    m_useConsistencyCheck = reader.flag(UseConsistencyCheck, Defaults::UseConsistencyCheck.missingKey);
    m_schedule.read(reader.group(ScheduleKey));
    m_notification.read(reader.group(NotificationKey));
}

} // namespace ZUN::Info::Plan
