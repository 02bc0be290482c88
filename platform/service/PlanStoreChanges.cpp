#include "platform/service/PlanStore.h"

#include "definitions/PlanRecordKeys.h"
#include "platform/core/ControlText.h"
#include "platform/core/FolderSync.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanValues.h"
#include "platform/service/Outcome.h"
#include "platform/service/PlanFileBatch.h"
#include "platform/service/PlanNameChange.h"
#include "platform/service/PlanNotifications.h"
#include "platform/service/PlanSummaries.h"
#include "platform/service/NotificationPoster.h"
#include "platform/service/StateStore.h"
#include "platform/sql/PlanName.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>
#include <vector>

// The changes of the plan store: plans stored, one or many together, and removed. Each lands whole,
// whatever fails on the way (a full disk, a file size limit, a failed sync, rename or unlink): a
// plan's file and its record in the state change together, or neither does. The files are written
// to synced temporaries first; then, under the state's lock, the records are changed and the state
// written, and only then are the files put in place (renamed or unlinked), still under the lock, so
// that no other change of the state comes between and every reader finds one of the two. The record
// goes first because a record alone is harmless: a new plan's record without its file is ignored by
// every read, and a removed plan's file without its record is a plan that never ran. When a file
// cannot be put in place, its record is put back as it was. The plan's name in the product
// database (PlanNameChange) is part of the change too: it is recorded before the state is written,
// a database that does not take it refuses the change, and it is put back with the record, or under
// the same lock when the state cannot be written.
namespace Platform {

namespace {

namespace Key = ZUN::PlanRecordKey;

const QString Plans = QStringLiteral("plans");
const QString LastOrder = QStringLiteral("planOrder");
// The plans that saveAll() writes under one hold of the state's lock.
constexpr size_t PlansAnUpdate = 250;

const QString NotStored = QStringLiteral("The plan cannot be stored: ");

QString fileNameOf(const QUuid& id) {
    return PlanStore::idText(id) + QStringLiteral(".zun");
}

// Refuses a plan that save() does not take under the id `planId`: one that names another plan, has
// no name or a name that would break the lists.
void checkPlan(const ZUN::Info::Plan::Base& plan, const QUuid& planId) {
    if (planId.isNull())
        throw ServiceError{QStringLiteral("The plan has no valid id")};
    if (plan.id() != planId)
        throw ServiceError{QStringLiteral("The plan XML describes the plan %1, not %2")
                               .arg(PlanStore::idText(plan.id()), PlanStore::idText(planId))};
    if (plan.name().trimmed().isEmpty())
        throw ServiceError{QStringLiteral("The plan has no name")};
    if (KOR::ControlText::holdsControl(plan.name()))
        throw ServiceError{QStringLiteral("The plan name holds a control character")};
}

// Refuses a plan whose XML came out empty.
void checkStored(const QString& stored) {
    if (stored.isEmpty())
        throw ServiceError{
            QStringLiteral("The plan cannot be stored: it holds a value its XML cannot carry")};
}

// The record of a plan whose file was just written, from the one it had: a new plan's record
// takes the next place in the order (`order`, the state's last one, moves on); a replaced one
// is marked modified. Both keep the profile they were stored for.
QJsonObject savedRecord(QJsonObject entry, const QUuid& id, const QString& profile, bool added,
                        qint64* order) {
    const QString now = PlanValues::fromDateTime(QDateTime::currentDateTimeUtc());
    if (added) {
        entry = QJsonObject{{Key::Id, PlanStore::idText(id)},
                            {Key::Status, int(ZUN::Info::Plan::PlanStatus::Stopped)},
                            {Key::LastRunStatus, int(ZUN::Info::Plan::PlanResult::Unknown)},
                            {Key::Created, now}};
        ++*order;
        entry.insert(Key::Order, double(*order));
    }
    if (!added)
        entry.insert(Key::Modified, now);
    entry.insert(Key::Profile, profile);
    return entry;
}

qint64 lastOrder(const QJsonObject& state) {
    return JsonNumber::toInt64(state, LastOrder, 0, 0, JsonNumber::ExactLimit - 1);
}

// A plan's record put back as it was before a change: none for a plan that had none.
void putBack(QJsonObject& records, const QString& key, const QJsonObject& before) {
    if (before.isEmpty())
        records.remove(key);
    else
        records.insert(key, before);
}

// Writes `xml` to a synced temporary of the plan's file in `file`; the reason when it cannot.
QString writeTemporary(PlanFileBatch& file, const QUuid& id, const QString& xml) {
    bool replacing = false;
    QString failure;
    if (!file.add(fileNameOf(id), xml.toUtf8(), &replacing, &failure))
        return failure;
    return file.sync().value(0);
}

// One batch of the plans of saveAll(), taken[first] to taken[last - 1] of `plans`: their files,
// their records, and what became of each.
class Batch {
public:
    Batch(const QList<PlanStore::Saving>& plans, const std::vector<int>& taken, size_t first, size_t last,
          QStringList& refusals)
        : m_plans(plans)
        , m_taken(taken)
        , m_first(first)
        , m_last(last)
        , m_refusals(refusals)
        , m_files(ZUN::Defines::AppPath::to().plans()) {}

    // Stores the batch; `stored` receives the places in `taken` of the plans now stored, with
    // whether each is new, and `summaries` what each file holds.
    void store(StateStore& state, PlanSummaries& summaries, std::vector<std::pair<size_t, bool>>& stored) {
        QString error;
        const bool saved = state.update([this](QJsonObject& state) { return record(state); },
                                        [&](QJsonObject& state) { return place(state, summaries, stored); },
                                        [this] { m_names.putBackAll(); }, &error);
        if (saved)
            return;
        // The state was not written: no file of the batch was put in place.
        for (size_t i = m_first; i < m_last; ++i) {
            if (m_refusals.at(m_taken[i]).isEmpty())
                m_refusals[m_taken[i]] = NotStored + error;
        }
    }

private:
    struct File {
        size_t place;
        bool added;
        bool ready;
        QJsonObject before;
    };

    const PlanStore::Saving& plan(const File& file) const { return m_plans.at(m_taken[file.place]); }
    void refuse(const File& file, const QString& reason) {
        m_refusals[m_taken[file.place]] = NotStored + reason;
    }

    // Writes the batch's temporaries, and records in the state the plans whose temporary is on the
    // disk; false when there is none.
    bool record(QJsonObject& state) {
        for (size_t i = m_first; i < m_last; ++i) {
            bool replacing = false;
            QString failure;
            const PlanStore::Saving& saving = m_plans.at(m_taken[i]);
            if (!m_files.add(fileNameOf(saving.plan->id()), saving.xml.toUtf8(), &replacing, &failure))
                m_refusals[m_taken[i]] = NotStored + failure;
            else
                m_batch.push_back(File{i, !replacing, true, QJsonObject()});
        }
        const QStringList synced = m_files.sync();
        // The records change apart from the state, which takes them back once: a record put into
        // the state itself copies all the others.
        QJsonObject records = state.value(Plans).toObject();
        m_orderBefore = state.value(LastOrder);
        const qint64 before = lastOrder(state);
        m_lastOrderBefore = before;
        qint64 order = before;
        bool any = false;
        for (size_t k = 0; k < m_batch.size(); ++k) {
            File& file = m_batch[k];
            if (!synced.at(int(k)).isEmpty()) {
                file.ready = false;
                refuse(file, synced.at(int(k)));
                continue;
            }
            const QUuid id = plan(file).plan->id();
            const QString key = PlanStore::idText(id);
            file.before = records.value(key).toObject();
            records.insert(key, savedRecord(file.before, id, plan(file).profile, file.added, &order));
            any = true;
        }
        if (order != before)
            state.insert(LastOrder, double(order));
        state.insert(Plans, records);
        return any && recordNames();
    }

    // Records the names of the plans whose temporary is on the disk; when the database does not take
    // them, every one of them is refused with its reason.
    bool recordNames() {
        QList<ZUN::SQL::PlanName> names;
        for (const File& file : m_batch) {
            if (file.ready)
                names.append(ZUN::SQL::PlanName(plan(file).plan->id(), plan(file).plan->name(),
                                                plan(file).plan->subtype()));
        }
        QString reason;
        if (m_names.record(names, &reason))
            return true;
        for (File& file : m_batch) {
            if (file.ready)
                refuse(file, reason);
            file.ready = false;
        }
        return false;
    }

    // Puts the files in place once their records are on the disk; the record of each that could not
    // be put in place goes back as it was.
    bool place(QJsonObject& state, PlanSummaries& summaries, std::vector<std::pair<size_t, bool>>& stored) {
        const QStringList reasons = m_files.place();
        QJsonObject records = state.value(Plans).toObject();
        QList<QUuid> undone;
        for (size_t k = 0; k < m_batch.size(); ++k) {
            const File& file = m_batch[k];
            if (!file.ready)
                continue;
            const QUuid id = plan(file).plan->id();
            if (reasons.at(int(k)).isEmpty()) {
                summaries.store(id, m_files.stamp(int(k)), *plan(file).plan);
                stored.emplace_back(file.place, file.added);
                continue;
            }
            refuse(file, reasons.at(int(k)));
            putBack(records, PlanStore::idText(id), file.before);
            undone.append(id);
        }
        if (undone.isEmpty())
            return false;
        m_names.putBack(undone);
        renumberNewPlans(records, state);
        state.insert(Plans, records);
        return true;
    }

    // The new plans put in place take the places in the order from the state's last one on, as if
    // those that could not be put in place had never been given one.
    void renumberNewPlans(QJsonObject& records, QJsonObject& state) const {
        qint64 order = m_lastOrderBefore;
        bool renumbered = false;
        for (const File& file : m_batch) {
            if (!file.ready || !file.added || !m_refusals.at(m_taken[file.place]).isEmpty())
                continue;
            const QString key = PlanStore::idText(plan(file).plan->id());
            QJsonObject record = records.value(key).toObject();
            record.insert(Key::Order, double(++order));
            records.insert(key, record);
            renumbered = true;
        }
        if (!renumbered && m_orderBefore.isUndefined())
            state.remove(LastOrder);
        else if (!renumbered)
            state.insert(LastOrder, m_orderBefore);
        else
            state.insert(LastOrder, double(order));
    }

    const QList<PlanStore::Saving>& m_plans;
    const std::vector<int>& m_taken;
    const size_t m_first;
    const size_t m_last;
    QStringList& m_refusals;
    PlanFileBatch m_files;
    std::vector<File> m_batch;
    PlanNameChange m_names;
    QJsonValue m_orderBefore;
    qint64 m_lastOrderBefore = 0;
};

// The places of the plans that saveAll() stores, with the refusal of each other one in
// `refusals`: a plan that save() would refuse, or one whose id an earlier plan of the same call
// already has (which of two plans of one id is meant cannot be told, so the first stands).
std::vector<int> plansToStore(const QList<PlanStore::Saving>& plans, QStringList& refusals) {
    std::vector<int> taken;
    QSet<QUuid> ids;
    for (int i = 0; i < plans.size(); ++i) {
        refusals.append(QString());
        const ZUN::Info::Plan::Base& plan = *plans.at(i).plan;
        try {
            if (ids.contains(plan.id()))
                throw ServiceError{NotStored + QStringLiteral("the plan id %1 is given more than once")
                                                   .arg(PlanStore::idText(plan.id()))};
            ids.insert(plan.id());
            checkPlan(plan, plan.id());
            checkStored(plans.at(i).xml);
            taken.push_back(int(i));
        } catch (const ServiceError& refused) {
            refusals[i] = refused.message;
        }
    }
    return taken;
}

} // namespace

QUuid PlanStore::save(const QString& xml, const QUuid& id, const QString& profile, SaveMode mode) {
    const std::unique_ptr<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(xml));
    if (!plan)
        throw ServiceError{QStringLiteral("The plan XML cannot be read as a plan")};
    const QUuid planId = id.isNull() ? plan->id() : id;
    checkPlan(*plan, planId);
    const QString stored = plan->toXml();
    checkStored(stored);

    PlanFileBatch file(ZUN::Defines::AppPath::to().plans());
    PlanSummaries summaries;
    PlanNameChange names;
    bool added = false;
    QJsonObject before;
    QJsonValue orderBefore;
    QString failure;
    QString error;
    const bool saved = m_state.update(
        [&](QJsonObject& state) {
            added = !QFile::exists(fileFor(planId));
            if (added && mode == SaveMode::ReplaceOnly) {
                failure = QStringLiteral("Unknown plan ID: ") + idText(planId);
                return false;
            }
            const QString reason = writeTemporary(file, planId, stored);
            QString refused;
            if (!reason.isEmpty() ||
                !names.record({ZUN::SQL::PlanName(planId, plan->name(), plan->subtype())}, &refused)) {
                failure = NotStored + reason + refused;
                return false;
            }
            before = record(state, planId);
            orderBefore = state.value(LastOrder);
            qint64 order = lastOrder(state);
            setRecord(state, planId, savedRecord(before, planId, profile, added, &order));
            if (added)
                state.insert(LastOrder, double(order));
            return true;
        },
        [&](QJsonObject& state) {
            const QString reason = file.place().value(0);
            if (reason.isEmpty()) {
                summaries.store(planId, file.stamp(0), *plan);
                return false;
            }
            failure = NotStored + reason;
            setRecord(state, planId, before);
            if (orderBefore.isUndefined())
                state.remove(LastOrder);
            else
                state.insert(LastOrder, orderBefore);
            names.putBackAll();
            return true;
        },
        [&names] { names.putBackAll(); }, &error);
    if (!failure.isEmpty())
        throw ServiceError{failure};
    if (!saved)
        throw ServiceError{NotStored + error};

    summaries.save();
    m_notifications.post(added ? PlanNotification::Add : PlanNotification::Update,
                         QJsonObject{{PlanNotification::Id, idText(planId)}});
    return planId;
}

QStringList PlanStore::saveAll(const QList<Saving>& plans) {
    QStringList refusals;
    const std::vector<int> taken = plansToStore(plans, refusals);

    // A batch of plans an update: the files of a batch reach the disk together (PlanFileBatch), the
    // state is written once a batch, and the lock is never held for more than one batch of file
    // writes, so that the runs and commands that wait for it meanwhile get their turn.
    PlanSummaries summaries;
    std::vector<std::pair<size_t, bool>> stored;
    for (size_t first = 0; first < taken.size(); first += PlansAnUpdate)
        Batch(plans, taken, first, std::min(taken.size(), first + PlansAnUpdate), refusals)
            .store(m_state, summaries, stored);
    if (stored.empty())
        return refusals;

    QVector<NotificationPoster::Notification> notifications;
    std::sort(stored.begin(), stored.end());
    for (const auto& [place, added] : stored) {
        const ZUN::Info::Plan::Base& plan = *plans.at(taken[place]).plan;
        notifications.append({added ? PlanNotification::Add : PlanNotification::Update,
                              QJsonObject{{PlanNotification::Id, idText(plan.id())}}});
    }
    summaries.save();
    m_notifications.post(notifications);
    return refusals;
}

void PlanStore::remove(const QUuid& id) {
    const QString path = fileFor(id);
    QJsonObject before;
    QString failure;
    QString error;
    const bool removed = m_state.update(
        [&](QJsonObject& state) {
            if (!QFile::exists(path)) {
                failure = QStringLiteral("Unknown plan ID: ") + idText(id);
                return false;
            }
            before = record(state, id);
            setRecord(state, id, QJsonObject());
            return true;
        },
        [&](QJsonObject& state) {
            if (::unlink(QFile::encodeName(path).constData()) == 0) {
                FolderSync::sync(ZUN::Defines::AppPath::to().plans());
                return false;
            }
            failure = QStringLiteral("The plan cannot be removed: ") + qt_error_string(errno);
            setRecord(state, id, before);
            return true;
        },
        &error);
    if (!failure.isEmpty())
        throw ServiceError{failure};
    if (!removed)
        throw ServiceError{QStringLiteral("The plan cannot be removed: ") + error};
    m_notifications.post(PlanNotification::Remove, QJsonObject{{PlanNotification::Id, idText(id)}});
}

} // namespace Platform
