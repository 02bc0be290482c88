#include "platform/service/PlanStore.h"

#include "platform/core/JsonFile.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/Backup.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanNotifications.h"
#include "platform/service/Service.h"
#include "platform/sql/Database.h"
#include "platform/sql/PlanName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace Platform {

using ZUN::Info::Plan::PlanObject;

namespace {

const QString Plans = QStringLiteral("plans");
const QString Created = QStringLiteral("Created");
const QString Modified = QStringLiteral("Modified");
const QString Profile = QStringLiteral("Profile");
// Plans made in one millisecond keep the order they were made in.
const QString Order = QStringLiteral("Order");
const QString LastOrder = QStringLiteral("planOrder");

QString readText(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeText(const QString& path, const QString& text, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A short description of when the plan runs, for the plan lists.
QString scheduleText(const ZUN::Info::Plan::Schedule& schedule) {
    using ZUN::Info::Plan::Schedule;
    if (!schedule.isEnable())
        return QStringLiteral("No schedule");
    if (schedule.type() == Schedule::Once)
        return QStringLiteral("Once at ") +
               schedule.specificDate().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    QString when;
    if (schedule.dailyRecurrence()) {
        const Schedule::OccursEvery window = schedule.occursEvery();
        when = QStringLiteral("every %1 minutes from %2 till %3")
                   .arg(window.period)
                   .arg(window.from.toString(QStringLiteral("hh:mm")),
                        window.till.toString(QStringLiteral("hh:mm")));
    } else {
        when = QStringLiteral("at ") + twoDigits(schedule.occursAt().hour()) + QLatin1Char(':') +
               twoDigits(schedule.occursAt().minute());
    }
    switch (schedule.frequencyType()) {
    case Schedule::Daily:
        return QStringLiteral("Daily, ") + when;
    case Schedule::Weekly:
        return QStringLiteral("Weekly, ") + when;
    case Schedule::Monthly:
    case Schedule::DayOfMonth:
        return QStringLiteral("Monthly, ") + when;
    case Schedule::No:
        break;
    }
    return QStringLiteral("No schedule");
}

struct Entry {
    PlanObject plan;
    QJsonObject record;
    QString created;
    qint64 order = 0;
};

bool loadEntry(const QUuid& id, const QJsonObject& record, Entry* entry) {
    bool ok = false;
    const QString xml = readText(PlanStore::fileFor(id), &ok);
    if (!ok)
        return false;
    const std::unique_ptr<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(xml));
    if (!plan || plan->id() != id) {
        KOR::KorDebug("ZUN").warning()
            << "The stored plan cannot be read as the plan its file names: " << PlanStore::fileFor(id);
        return false;
    }
    PlanObject& object = entry->plan;
    object.setId(id);
    object.setDisplayName(plan->name());
    object.setPlanXml(xml.toUtf8());
    object.setType(ZUN::Info::Plan::PlanType(plan->type(), plan->subtype()));
    object.setStorageId(plan->storage());
    object.setSchedule(scheduleText(plan->schedule()));
    const PlanObject figures = PlanObject::fromJson(record);
    object.setStatus(figures.status() == ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Running)
                         ? figures.status()
                         : ZUN::Info::Plan::PlanStatus(ZUN::Info::Plan::PlanStatus::Stopped));
    object.setLastRunStatus(figures.lastRunStatus());
    object.setLastRunTime(figures.lastRunTime());
    object.setLastDuration(figures.lastDuration());
    object.setLastFileCount(figures.lastFileCount());
    object.setLastFileSize(figures.lastFileSize());
    object.setLastUploadedCount(figures.lastUploadedCount());
    object.setLastFailedCount(figures.lastFailedCount());
    object.setLastRunMessage(figures.lastRunMessage());
    object.setLastProgressSteps(figures.lastProgressSteps());
    entry->record = record;
    entry->created = record.value(Created).toString();
    entry->order = JsonNumber::toInt64(record, Order, 0, 0, JsonNumber::ExactLimit);
    if (entry->created.isEmpty())
        entry->created = PlanValues::fromDateTime(QFileInfo(PlanStore::fileFor(id)).lastModified().toUTC());
    return true;
}

QList<Entry> entries() {
    QJsonObject state;
    if (!Service::instance().state().read(&state))
        return {};
    // The plans folder decides which plans exist: a plan file put there without a record (a test
    // fixture, a state file that was lost) is a plan that never ran.
    QList<Entry> result;
    const QJsonObject plans = state.value(Plans).toObject();
    const QDir folder(ZUN::Defines::AppPath::to().plans());
    for (const QString& name : folder.entryList({QStringLiteral("*.zun")}, QDir::Files, QDir::Name)) {
        const QUuid id(name.chopped(4));
        if (id.isNull() || PlanStore::idText(id) + QStringLiteral(".zun") != name)
            continue;
        Entry entry;
        if (loadEntry(id, plans.value(PlanStore::idText(id)).toObject(), &entry))
            result.append(entry);
    }
    std::stable_sort(result.begin(), result.end(), [](const Entry& a, const Entry& b) {
        return a.created != b.created ? a.created < b.created : a.order < b.order;
    });
    return result;
}

QJsonObject infoOf(const Entry& entry, bool withXml) {
    QJsonObject info = entry.plan.toJson();
    if (!withXml)
        info.remove(QStringLiteral("PlanXML"));
    info.insert(QStringLiteral("LastUploadedSize"),
                entry.record.value(QStringLiteral("LastUploadedSize")).toDouble());
    info.insert(QStringLiteral("ForceFullSupported"), entry.plan.type().isBackup());
    info.insert(Profile, entry.record.value(Profile).toString());
    return info;
}

// The product database remembers every plan's name, so that its sessions keep one after it is
// gone. A database that cannot be written costs only that memory.
void rememberName(const QUuid& id, const QString& name, int subtype) {
    if (!ZUN::SQL::Database::init()) {
        KOR::KorDebug("ZUN").warning() << "The product database cannot be opened to record a plan name";
        return;
    }
    ZUN::SQL::DatabaseConnection connection(ZUN::SQL::DatabasePool::defaultPool());
    if (!connection.isOpen() || !ZUN::SQL::PlanName(id, name, subtype).insertOrReplace(connection))
        KOR::KorDebug("ZUN").warning() << "The plan name cannot be recorded: " << connection.lastErrorText();
}

} // namespace

QString PlanStore::idText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}

QString PlanStore::fileFor(const QUuid& id) {
    return ZUN::Defines::AppPath::to().plans() + QLatin1Char('/') + idText(id) + QStringLiteral(".zun");
}

QJsonObject PlanStore::record(const QJsonObject& state, const QUuid& id) {
    return state.value(Plans).toObject().value(idText(id)).toObject();
}

void PlanStore::setRecord(QJsonObject& state, const QUuid& id, const QJsonObject& record) {
    QJsonObject plans = state.value(Plans).toObject();
    if (record.isEmpty())
        plans.remove(idText(id));
    else
        plans.insert(idText(id), record);
    state.insert(Plans, plans);
}

QList<PlanObject> PlanStore::list() {
    QList<PlanObject> plans;
    for (const Entry& entry : entries())
        plans.append(entry.plan);
    return plans;
}

bool PlanStore::find(const QUuid& id, PlanObject* plan) {
    if (id.isNull())
        return false;
    for (const Entry& entry : entries()) {
        if (entry.plan.id() == id) {
            if (plan)
                *plan = entry.plan;
            return true;
        }
    }
    return false;
}

bool PlanStore::readXml(const QUuid& id, QString* xml) {
    PlanObject plan;
    if (!find(id, &plan))
        return false;
    *xml = QString::fromUtf8(plan.planXml());
    return true;
}

QList<QJsonObject> PlanStore::infoList(bool withXml) {
    QList<QJsonObject> result;
    for (const Entry& entry : entries())
        result.append(infoOf(entry, withXml));
    return result;
}

bool PlanStore::info(const QUuid& id, QJsonObject* info, bool withXml) {
    for (const Entry& entry : entries()) {
        if (entry.plan.id() == id) {
            *info = infoOf(entry, withXml);
            return true;
        }
    }
    return false;
}

QUuid PlanStore::save(const QString& xml, const QUuid& id, const QString& profile, SaveMode mode) {
    const std::unique_ptr<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(xml));
    if (!plan)
        throw ServiceError{QStringLiteral("The plan XML cannot be read as a plan")};
    const QUuid planId = id.isNull() ? plan->id() : id;
    if (planId.isNull())
        throw ServiceError{QStringLiteral("The plan has no valid id")};
    if (plan->id() != planId)
        throw ServiceError{QStringLiteral("The plan XML describes the plan %1, not %2")
                               .arg(idText(plan->id()), idText(planId))};
    if (plan->name().trimmed().isEmpty())
        throw ServiceError{QStringLiteral("The plan has no name")};
    const QString stored = plan->toXml();
    if (stored.isEmpty())
        throw ServiceError{
            QStringLiteral("The plan cannot be stored: it holds a value its XML cannot carry")};

    bool added = false;
    QString failure;
    QString error;
    const bool saved = Service::instance().state().update(
        [&](QJsonObject& state) {
            QJsonObject entry = record(state, planId);
            added = !QFile::exists(fileFor(planId));
            if (added && mode == SaveMode::ReplaceOnly) {
                failure = QStringLiteral("Unknown plan ID: ") + idText(planId);
                return false;
            }
            if (!writeText(fileFor(planId), stored, &failure)) {
                failure = QStringLiteral("The plan cannot be stored: ") + failure;
                return false;
            }
            const QString now = PlanValues::fromDateTime(QDateTime::currentDateTimeUtc());
            if (added) {
                entry =
                    QJsonObject{{QStringLiteral("ID"), idText(planId)},
                                {QStringLiteral("Status"), int(ZUN::Info::Plan::PlanStatus::Stopped)},
                                {QStringLiteral("LastRunStatus"), int(ZUN::Info::Plan::PlanResult::Unknown)},
                                {Created, now}};
                const qint64 order =
                    JsonNumber::toInt64(state, LastOrder, 0, 0, JsonNumber::ExactLimit - 1) + 1;
                state.insert(LastOrder, double(order));
                entry.insert(Order, double(order));
            }
            if (!added)
                entry.insert(Modified, now);
            entry.insert(Profile, profile);
            setRecord(state, planId, entry);
            return true;
        },
        &error);
    if (!saved)
        throw ServiceError{failure.isEmpty() ? QStringLiteral("The plan cannot be stored: ") + error
                                             : failure};

    rememberName(planId, plan->name(), plan->subtype());
    Service::instance().post(added ? PlanNotification::Add : PlanNotification::Update,
                             QJsonObject{{PlanNotification::Id, idText(planId)}});
    return planId;
}

void PlanStore::remove(const QUuid& id) {
    QString failure;
    QString error;
    const bool removed = Service::instance().state().update(
        [&](QJsonObject& state) {
            QFile file(fileFor(id));
            if (!file.exists()) {
                failure = QStringLiteral("Unknown plan ID: ") + idText(id);
                return false;
            }
            if (!file.remove()) {
                failure = QStringLiteral("The plan cannot be removed: ") + file.errorString();
                return false;
            }
            setRecord(state, id, QJsonObject());
            return true;
        },
        &error);
    if (!removed)
        throw ServiceError{failure.isEmpty() ? QStringLiteral("The plan cannot be removed: ") + error
                                             : failure};
    Service::instance().post(PlanNotification::Remove, QJsonObject{{PlanNotification::Id, idText(id)}});
}

} // namespace Platform
