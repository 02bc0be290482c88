#pragma once

#include <QString>

namespace ZUN::Common::Communication {
class ICommand;
}

// The classic program's road to the service for the plan list, start and stop. Each call waits
// for its answer and prints its outcome on the console (also in JSON mode); a failure also fails
// the run. A wait that the end of the run cuts short (an interrupt) has no outcome to print.
namespace interprocess {

enum ViewType { TextView = 0, JsonView = 1 };

// Prints the plans: the numbered text list, or {"Plans":[...]} for any other view.
void show_states(int view);
void run_plan(const QString& nameOrId, bool forceFull);
void stop_plan(const QString& nameOrId);

} // namespace interprocess

// Reply handler of show_states: checks the reply and prints the list; frees the command.
void get_list_result(ZUN::Common::Communication::ICommand* command, int view);
// Mode 0 starts the plan, 1 stops it.
void sendRun(const QString& nameOrId, int mode, bool forceFull);
// The "ID" text of the plan of that exact name, or of that full id text; empty when none, when
// the service did not answer after five retries, or when the run ended while it waited.
QString get_plan_uid(const QString& nameOrId);
