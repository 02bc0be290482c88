#pragma once

#include <QStringList>

// The classic words that create and change a file backup plan. Each fills the plan from its
// options, step by step, and hands it to the service; every outcome is printed.
namespace ParseCommand {

void addBackupPlan(const QStringList& args);
// Changes the stored plan that -n names (by name or id); what no option names stays as stored.
void editBackupPlan(const QStringList& args);

} // namespace ParseCommand
