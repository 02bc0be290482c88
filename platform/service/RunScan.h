#pragma once

#include "platform/plan/PlanResult.h"
#include "platform/service/Repository.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

namespace Platform {
namespace Runs {

// The figures of a restore point: the files and bytes its run scanned.
extern const QString FileCount;
extern const QString FileSize;

// What an ended run leaves behind.
struct RunOutcome {
    int result = ZUN::Info::Plan::PlanResult::Unknown;
    QString message;
    qint64 fileCount = 0;
    qint64 fileSize = 0;
    qint64 failedCount = 0;
    // What the restore point holds: every file and folder scanned.
    QList<Repository::Entry> content;
    bool filesTruncated = false;
    bool isBackup = false;
    bool encrypted = false;
    QString hint;
    // The plan's password, held in memory only: a new generation keeps a verifier derived from it.
    // Deriving one is slow, and a run that adds to a generation needs none.
    QString password;
    QString name;
    int subtype = 0;
    QUuid storage;
    bool removeAfter = false;
};

// What the run of the stored plan comes to: a backup scans its sources (count and size of the
// files, sources that do not exist counted as failed) and copies nothing; a restore finds the
// newest restore point it may use (in `repositories`) and writes no file.
RunOutcome scan(const Repository& repositories, const QUuid& id);

// The progress notification of a run at `progress` percent, `seconds` after its start.
QJsonObject progressMessage(const QUuid& id, int progress, const RunOutcome& outcome, qint64 seconds);

} // namespace Runs
} // namespace Platform
