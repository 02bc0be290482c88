/*
 * Implements a command word whose run does nothing and prints nothing.
 */
#include "cli-classic/RemoveApplication.h"

namespace Cli::Command {

void RemoveApplication::exec(const QStringList&) {
    RemoveApplication command;
    command.run();
}

void RemoveApplication::run() {}

} // namespace Cli::Command
