#pragma once

#include <QString>

// The classic program's command overviews and the help texts of single commands.
namespace Outputs {

// The overview of every command, as the mode and the provider offer them.
QString common_help();
// The overview when the provider has disabled the command line.
QString tavLimitedHelp();
QString get_plan_details();
QString export_configuration();
QString import_configuration();

// The help screens of the plan create and edit commands, as the mode and the provider offer them.
QString add_backup_plan(bool edit);
QString edit_backup_plan();
QString add_restore_plan(bool edit);
QString edit_restore_plan();

} // namespace Outputs
