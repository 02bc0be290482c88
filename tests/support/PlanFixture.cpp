/*
 * Puts plans into a test run as two matching parts: the plan's XML under plans/ and its record in
 * service/state.json, tied together by the same id text. add() reads the state, changes it and
 * writes it back whole, so plans added earlier stay. planState() returns the raw bytes of these
 * files, which lets two moments be compared.
 */
#include "PlanFixture.h"

#include "SizeLimit.h"

#include "platform/plan/BackupFile.h"
#include "platform/plan/RestoreFile.h"
#include "platform/plan/PlanValues.h"

#include <QDir>
#include <QJsonObject>

QString PlanFixture::xmlFor(const QUuid& id, const QString& name, Kind kind) {
    if (kind == Restore) {
        ZUN::Info::Plan::RestoreFile plan;
        plan.setId(id);
        plan.setName(name);
        return plan.toXml();
    }
    ZUN::Info::Plan::BackupFile plan;
    plan.setId(id);
    plan.setName(name);
    plan.setIsArchive(kind == NbfBackup);
    plan.setUseDifferentialUpload(kind == CbfBlockLevelBackup);
    const QString xml = plan.toXml();
    if (kind != DiskImageBackup)
        return xml;
    // The type is changed in the finished XML text. This relies on toXml() writing exactly this
    // element, and only the first one is replaced.
    const QString fileType = QStringLiteral("<Type>0</Type>");
    return xml.left(xml.indexOf(fileType)) + QStringLiteral("<Type>1</Type>") +
           xml.mid(xml.indexOf(fileType) + fileType.size());
}

QUuid PlanFixture::add(const QString& name, Kind kind, bool running, const QUuid& id) {
    Plan plan;
    plan.name = name;
    plan.kind = kind;
    plan.running = running;
    plan.id = id;
    return add(plan);
}

QUuid PlanFixture::add(const Plan& plan) {
    using Platform::PlanValues;
    // A null id asks for a new one; a given id that is already present has its file and record
    // replaced.
    const QUuid id = plan.id.isNull() ? QUuid::createUuid() : plan.id;
    m_run.writeFile(QStringLiteral("plans/") + idText(id) + QStringLiteral(".zun"),
                    xmlFor(id, plan.name, plan.kind).toUtf8());

    QJsonObject state = m_run.state();
    // The number of plans already there sets the creation time below: the third plan gets two
    // seconds past midnight.
    QJsonObject plans = state.value(QStringLiteral("plans")).toObject();
    // The service lists plans in the order they were made.
    const QDateTime created = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(plans.size());
    QJsonObject record{{QStringLiteral("ID"), idText(id)},
                       {QStringLiteral("Status"), plan.running ? 1 : 2},
                       {QStringLiteral("LastRunStatus"), plan.lastResult},
                       {QStringLiteral("Created"), PlanValues::fromDateTime(created)},
                       {QStringLiteral("Profile"), QStringLiteral("tester")}};
    // Without a valid time the record has no details of a last run, though LastRunStatus is
    // written either way.
    if (plan.lastRunTime.isValid()) {
        record.insert(QStringLiteral("LastRunTime"), PlanValues::fromDateTime(plan.lastRunTime));
        record.insert(QStringLiteral("LastDuration"), double(plan.lastDuration));
        record.insert(QStringLiteral("LastFileCount"), double(plan.lastFileCount));
        record.insert(QStringLiteral("LastFileSize"), double(plan.lastFileSize));
        record.insert(QStringLiteral("LastUploadedCount"), double(plan.lastUploadedCount));
        record.insert(QStringLiteral("LastFailedCount"), double(plan.lastFailedCount));
        record.insert(QStringLiteral("LastRunMessage"), plan.lastRunMessage);
    }
    if (!plan.progressSteps.isEmpty())
        record.insert(QStringLiteral("ProgressSteps"), plan.progressSteps);
    if (plan.running) {
        // A run that lasts far beyond any test, with its worker alive as long as the run object;
        // only a stop ends it.
        const double now = double(QDateTime::currentMSecsSinceEpoch());
        // The lock and the record have to carry the same token, as it links the run to its holder.
        // Times are in milliseconds, so 3600e3 puts the end one hour ahead.
        const QString token = QUuid::createUuid().toString();
        m_run.holdRunLock(token);
        record.insert(QStringLiteral("Run"), QJsonObject{{QStringLiteral("Token"), token},
                                                         {QStringLiteral("Started"), now},
                                                         {QStringLiteral("FinishAt"), now + 3600e3},
                                                         {QStringLiteral("Full"), false}});
    }
    plans.insert(idText(id), record);
    // plans is a copy, so the change reaches the file only once it is put back into state.
    state.insert(QStringLiteral("plans"), plans);
    m_run.writeJson(QStringLiteral("service/state.json"), state);
    return id;
}

QMap<QString, QByteArray> planState(const CliRun& run) {
    QMap<QString, QByteArray> files;
    const QDir plans(run.path(QStringLiteral("plans")));
    // Hidden entries are included, so a stray file left beside the plans shows up as a difference.
    for (const QString& name : plans.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(QStringLiteral("plans/") + name, contentOf(plans.filePath(name)));
    files.insert(QStringLiteral("service/state.json"),
                 contentOf(run.path(QStringLiteral("service/state.json"))));
    return files;
}
