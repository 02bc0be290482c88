/*
 * Fills a home folder with the state that zunV2 reads when a bench points ZUN_HOME at it.
 * writePlans drives the rest: it makes the folders and the account, writes one XML file per plan
 * while collecting a record for each, and saves the records together at the end. The plans refer
 * to the account by AccountId, and a plan's file and its record meet through the text of its id. A
 * step that fails ends the work with false and leaves on disk what was already written.
 */
#pragma once

// A state folder of plans the way the service keeps them (plans/{id}.zun and a record in
// service/state.json, a tenth of them with a last run): backup plans with sources, a daily
// schedule and a file-system storage account as the demo makes them, every fourth a restore plan.

#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace PlanFolder {

inline const QUuid AccountId(QStringLiteral("{6a7b8c9d-0e1f-4a2b-8c3d-4e5f60718293}"));
// One spelling for file names, record keys and ID fields, so that they match as plain text.
inline QString idText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toLower();
}

// Padded to five digits, so that names sort as their numbers do up to 99999: index 50 gives "Plan
// 00050".
inline QString planName(int index) {
    return QStringLiteral("Plan %1").arg(index, 5, 10, QLatin1Char('0'));
}

// Replaces a file that exists; the folder must be there already, since open does not create it. A
// short write counts as failure.
inline bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The file-system account the backup plans store into, as `account add filesystem` keeps it.
inline bool writeAccount(const QString& home) {
    const QJsonObject account{{QStringLiteral("ID"), idText(AccountId)},
                              {QStringLiteral("DisplayName"), QStringLiteral("Bench storage")},
                              {QStringLiteral("Type"), 1},
                              {QStringLiteral("Prefix"), QString()},
                              {QStringLiteral("Profile"), QStringLiteral("bench")},
                              {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00Z")},
                              {QStringLiteral("DetailParams"),
                               QJsonObject{{QStringLiteral("Path"), home + QStringLiteral("/storage")}}}};
    return QDir().mkpath(home + QStringLiteral("/accounts")) &&
           writeFile(home + QStringLiteral("/accounts/") + idText(AccountId) + QStringLiteral(".json"),
                     QJsonDocument(account).toJson());
}

// A backup plan like the demo's: two source folders, compression, a schedule every day at 21:30.
inline QString backupPlan(const QUuid& id, int index) {
    ZUN::Info::Plan::BackupFile plan;
    plan.setId(id);
    plan.setName(planName(index));
    plan.setIsArchive(true);
    plan.setStorage(AccountId);
    // User numbers repeat after 50 plans, but the second folder keeps the whole index: plans 7 and
    // 57 share /home/user7/projects and differ in folder7 and folder57.
    plan.setItems({QStringLiteral("/home/user%1/projects").arg(index % 50),
                   QStringLiteral("/home/user%1/documents/folder%2").arg(index % 50).arg(index)});
    plan.setUseCompression(true);
    ZUN::Info::Plan::Schedule& schedule = plan.schedule();
    schedule.setEnable(true);
    schedule.setType(ZUN::Info::Plan::Schedule::Recurring);
    schedule.setFrequencyType(ZUN::Info::Plan::Schedule::Daily);
    schedule.setOccursAt(QTime(21, 30));
    return plan.toXml();
}

inline QString restorePlan(const QUuid& id, int index) {
    ZUN::Info::Plan::RestoreFile plan;
    plan.setId(id);
    plan.setName(planName(index));
    plan.setStorage(AccountId);
    plan.setRestoreItems({QStringLiteral("/home/user%1/projects").arg(index % 50)});
    return plan.toXml();
}

inline bool writePlans(const QString& home, int count) {
    if (!QDir().mkpath(home + QStringLiteral("/plans")) ||
        !QDir().mkpath(home + QStringLiteral("/service")) || !writeAccount(home))
        return false;
    QJsonObject records;
    for (int i = 0; i < count; ++i) {
        const QUuid id = QUuid::createUuid();
        // Indexes 3, 7, 11 and so on are restore plans: 25 of 100.
        const QString xml = i % 4 == 3 ? restorePlan(id, i) : backupPlan(id, i);
        if (!writeFile(home + QStringLiteral("/plans/") + idText(id) + QStringLiteral(".zun"), xml.toUtf8()))
            return false;
        QJsonObject record{{QStringLiteral("ID"), idText(id)},
                           {QStringLiteral("Status"), 2},
                           {QStringLiteral("LastRunStatus"), 0},
                           {QStringLiteral("Created"), QStringLiteral("2026-01-01T00:00:00.000Z")},
                           {QStringLiteral("Order"), i + 1},
                           {QStringLiteral("Profile"), QStringLiteral("bench")}};
        // Multiples of ten are even, so they never meet the restore case above: only backup plans
        // get a last run. The insert replaces the status 0 set before.
        if (i % 10 == 0) {
            record.insert(QStringLiteral("LastRunStatus"), 1);
            record.insert(QStringLiteral("LastRunTime"), QStringLiteral("2026-02-03T04:05:06.000Z"));
            record.insert(QStringLiteral("LastDuration"), 42);
            record.insert(QStringLiteral("LastFileCount"), 1234);
            record.insert(QStringLiteral("LastFileSize"), 5678901);
        }
        // The object takes a copy of the record, so the last run has to be in it by now.
        records.insert(idText(id), record);
    }
    // Orders run from 1, so planOrder equals the last one given, or 0 when there are no plans.
    return writeFile(
        home + QStringLiteral("/service/state.json"),
        QJsonDocument(QJsonObject{{QStringLiteral("plans"), records}, {QStringLiteral("planOrder"), count}})
            .toJson());
}

} // namespace PlanFolder
