#pragma once

#include "platform/plan/PlanDefaults.h"
#include "platform/plan/Notification.h"
#include "platform/plan/Schedule.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

class QDomDocument;

namespace Platform {
class PlanWriter;
class PlanXmlReader;
} // namespace Platform

namespace ZUN::Info::Plan {

// A plan of the backup service: what every kind of plan has, and its XML form. The kind is the
// pair type() and subtype(); it decides the class a plan is read into (Factory) and is written
// into the XML. BackupFile and RestoreFile are the file plans; a plan of any other kind is a
// plain Base that keeps the common fields.
class Base {
public:
    enum TypeValue : int { FileType = 0, DiskImageType = 1, SystemFullFileType = 2, UnknownType = 3 };
    enum SubTypeValue : int {
        NoSubType = 0,
        BackupSubType = 1,
        RestoreSubType = 2,
        SyncSubType = 3,
        PurgeSubType = 4
    };

    // A new plan of no known kind, with a fresh id.
    Base();
    virtual ~Base();
    Base(const Base&) = default;
    Base& operator=(const Base&) = default;

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    int type() const { return m_type; }
    int subtype() const { return m_subtype; }

    // True: the new backup format.
    bool isArchive() const { return m_isArchive; }
    void setIsArchive(bool archive) { m_isArchive = archive; }

    // The storage account (connection) the plan backs up to or restores from.
    QUuid storage() const { return m_storage; }
    void setStorage(const QUuid& id) { m_storage = id; }

    QUuid accountId() const { return m_accountId; }
    void setAccountId(const QUuid& id) { m_accountId = id; }

    bool runMuissedPlan() const { return m_runMissedPlan; }
    void setRunMissedPlan(bool run) { m_runMissedPlan = run; }

    bool syncBeforeRun() const { return m_syncBeforeRun; }
    void setSyncBeforeRun(bool sync) { m_syncBeforeRun = sync; }

    bool useConsistencyCheck() const { return m_useConsistencyCheck; }
    void setUseConsistencyCheck(bool use) { m_useConsistencyCheck = use; }

    Schedule& schedule() { return m_schedule; }
    const Schedule& schedule() const { return m_schedule; }

    Notification& notification() { return m_notification; }
    const Notification& notification() const { return m_notification; }

    // The XML form; the empty text when the plan cannot be saved (its kind is not this class's
    // after reading another kind's XML, a password could not be protected, or a text holds a
    // control character that XML cannot carry).
    QString toXml() const;
    // Loads the plan from its XML form. The kind is always taken from the XML, so an object that
    // was given another kind's XML says so through type() and subtype() and loads nothing else.
    // XML that does not read, or is no plan, leaves an object of unknown kind and gives false.
    virtual bool fromXml(const QString& xml);
    bool fromDocument(const QDomDocument& document);
    // The plan as the programs print it: the XML form's names, with a set password masked.
    QJsonObject toJson() const;

    // Every field equal, dates with their time spec; the kinds must match too.
    virtual bool equals(const Base& other) const;

    // The kind a plan document declares; false when the document is no plan.
    static bool readKind(const QDomDocument& document, int* type, int* subtype);

protected:
    Base(int type, int subtype, const QString& defaultName);

    // Whether this class can hold a plan of the given kind.
    virtual bool holdsKind(int type, int subtype) const;
    virtual void writeFields(Platform::PlanWriter& writer) const;
    virtual void readFields(const Platform::PlanXmlReader& reader);

private:
    void markUnreadable();

    int m_type;
    int m_subtype;
    QUuid m_id;
    QString m_name;
    bool m_isArchive = false;
    QUuid m_storage;
    QUuid m_accountId;
    bool m_runMissedPlan = Defaults::RunMissedPlan.newPlan;
    bool m_syncBeforeRun = Defaults::SyncBeforeRun.newPlan;
    bool m_useConsistencyCheck = Defaults::UseConsistencyCheck.newPlan;
    Schedule m_schedule{Schedule::PlanSchedule};
    Notification m_notification;
};

inline bool operator==(const Base& a, const Base& b) {
    return a.equals(b);
}
inline bool operator!=(const Base& a, const Base& b) {
    return !a.equals(b);
}

} // namespace ZUN::Info::Plan
