#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace ZUN::Common::Communication {
class ICommand;
}

// The classic plan commands that list, run, stop, remove, switch and show plans. Each parses its
// own options, prints its outcome on the console and marks a failure for the exit status.
namespace ParseCommand {

// Removes every plan whose name or id is the -n value; in managed mode the provider's locks on
// backup or restore plans refuse the whole removal before any plan is touched.
void deletePlan(const QStringList& args);
// Reply handler of the plan list of deletePlan: removes the matching plans and frees the command.
void delete_plan_impl(ZUN::Common::Communication::ICommand* command, const QString& name);
// Asks the service to remove one plan; throws the reason as a QString when it did not.
void delete_plan_by_id(const QUuid& id);

// -l lists the plans, -r starts one (-f a full backup), -s stops one.
void plan(const QStringList& args);

// Switches a plan's schedule on or off and sends the plan back.
void changePlanState(const QStringList& args);
// The detail text of one plan, or its JSON form with -json.
void getPlanDetails(const QStringList& args);

namespace _private {
// Whether a plan of the service's list is one that deleteplan's -n value names: by id, when both
// ids are valid, or by exact name.
bool delete_plan_matches(const QJsonObject& plan, const QString& name);
void show_plans(int view);
void run_plan(const QString& name, bool forceFull);
void stop_plan(const QString& name);
} // namespace _private

} // namespace ParseCommand
