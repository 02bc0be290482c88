/*
 * Collects what a run has left behind: the plan edits in its journal, the plan files in its home
 * and the workers still listed in /proc. shareKey() works the other way and puts this process's
 * key into the run, replacing one already there, so it belongs before any step that seals
 * passwords in the run.
 */
#include "ClassicPlanRun.h"

#include "PlanFixture.h"

#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/plan/Base.h"
#include "platform/plan/Factory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace ClassicPlanRun {

QList<QJsonObject> planEdits(const CliRun& run) {
    QList<QJsonObject> edits;
    for (const QJsonValue& entry : run.journal())
        if (entry.toObject().value(QStringLiteral("name")).toString() == QLatin1String("CommonPlanEdit"))
            edits.append(entry.toObject().value(QStringLiteral("fields")).toObject());
    return edits;
}

QSharedPointer<ZUN::Info::Plan::Base> storedPlan(const CliRun& run, const QUuid& id) {
    const QByteArray xml =
        run.readFile(QStringLiteral("plans/") + PlanFixture::idText(id) + QStringLiteral(".zun"));
    // A missing file and an empty one both read as empty and give null.
    if (xml.isEmpty())
        return {};
    return QSharedPointer<ZUN::Info::Plan::Base>(ZUN::Info::Plan::Factory::create(QString::fromUtf8(xml)));
}

void shareKey(CliRun& run) {
    // Sealing makes this process's key when it has none yet.
    SHARED::cryptNS::encrypt_local_password(QStringLiteral("key"));
    QFile key(ZUN::Defines::AppPath::to().localKey());
    if (!key.open(QIODevice::ReadOnly))
        return;
    run.writeFile(QStringLiteral("config/local.key"), key.readAll());
    // The file was created with default permissions; a key is to be readable by its owner only.
    QFile::setPermissions(run.path(QStringLiteral("config/local.key")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool workerRuns(const QUuid& id) {
    const QByteArray idText = PlanFixture::idText(id).toUtf8();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile commandLine(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        // Folders that are no process have no cmdline, and a process may end after the listing;
        // both are passed over.
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        // The kernel separates the arguments with NUL bytes, so whole arguments are compared, not
        // parts of them.
        const QList<QByteArray> words = commandLine.readAll().split('\0');
        if (words.contains("plan-run") && words.contains(idText))
            return true;
    }
    return false;
}

} // namespace ClassicPlanRun
