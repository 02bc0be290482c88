#pragma once

#include "common/StructLog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ZUN::Info::Plan {
class Base;
}

// The sections of the diagnostic summary: the machine, the settings, the database, the plans with
// their last session and the latest sessions. Nothing here fails towards its caller: what cannot
// be read is left out, named "Unknown", or reported in the log.
namespace ZUN::CLI::LogsHelpers {

// One plan of the plan sections, with its lines.
struct PlanRecord {
    QString name;
    StructLog log;
};

void SetSystemData(StructLog* summary);
void GetDefaultSettings(StructLog* summary);
void getDatabaseSettings(StructLog* summary);
void GetPlans(StructLog* summary);
void setLastPlanExecutionResults(StructLog& summary);

// "File Backup", "Image Based Restore", ...; "Unknown" for a type other than 0 and 1.
QString getPlanType(int type, int subtype);
// Empty for a null plan.
QString getPlanType(const ZUN::Info::Plan::Base* plan);
// The lines of the newest session of the plan; planId without braces.
void get_plan_last_result(StructLog* log, const QString& planId);

QByteArray getOutputFromProcess(const QString& program, const QStringList& arguments);

// A stored "yyyyMMddhhmmss" as "yyyy/MM/dd hh:mm:ss"; a text too short for that stays as it is.
QString startDateText(const QString& stored);
// Seconds as "hh:mm:ss", with the whole days in front ("1 02:03:04") from one day on.
QString durationText(quint64 seconds);

} // namespace ZUN::CLI::LogsHelpers
