#pragma once

#include "definitions/TextConstant.h"

// The keys of a plan's record in the service's state (service/state.json, "plans" by the plan's
// id). The plan-information objects of the service name the record's figures with the same keys.
// What each figure holds (its kind and range) is declared with the record, in
// platform/plan/PlanRecord.h.
namespace ZUN::PlanRecordKey {
ZUN_TEXT(Id, QStringLiteral("ID"));
ZUN_TEXT(Status, QStringLiteral("Status"));
ZUN_TEXT(LastRunStatus, QStringLiteral("LastRunStatus"));
ZUN_TEXT(LastRunTime, QStringLiteral("LastRunTime"));
ZUN_TEXT(LastDuration, QStringLiteral("LastDuration"));
ZUN_TEXT(LastFileCount, QStringLiteral("LastFileCount"));
ZUN_TEXT(LastFileSize, QStringLiteral("LastFileSize"));
ZUN_TEXT(LastUploadedCount, QStringLiteral("LastUploadedCount"));
ZUN_TEXT(LastUploadedSize, QStringLiteral("LastUploadedSize"));
ZUN_TEXT(LastFailedCount, QStringLiteral("LastFailedCount"));
ZUN_TEXT(LastRunMessage, QStringLiteral("LastRunMessage"));
ZUN_TEXT(ProgressSteps, QStringLiteral("ProgressSteps"));
ZUN_TEXT(Created, QStringLiteral("Created"));
ZUN_TEXT(Modified, QStringLiteral("Modified"));
// Plans made in one millisecond keep the order they were made in.
ZUN_TEXT(Order, QStringLiteral("Order"));
ZUN_TEXT(Profile, QStringLiteral("Profile"));
// The run in progress, while the plan runs.
ZUN_TEXT(Run, QStringLiteral("Run"));
// The history of sessions that records of older versions carry.
ZUN_TEXT(Sessions, QStringLiteral("Sessions"));
} // namespace ZUN::PlanRecordKey
