#pragma once

#include <QStringList>

// The classic words that create and change a file restore plan. Each fills the plan from its
// options, step by step, and hands it to the service; every outcome is printed.
namespace ParseCommand {

// A plan made without -n is a one-time restore: it is saved and started at once, and the service
// removes it after a successful run.
void addRestorePlan(const QStringList& args);
// Changes the stored restore plan that -n names (by name or id); what no option names stays as
// stored. It never starts the plan.
void editRestorePlan(const QStringList& args);

} // namespace ParseCommand
