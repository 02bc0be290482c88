/*
 * Prints the extended help when the first argument is a help key; any other call does nothing and
 * reports done.
 */
#include "cli-gen2/RemoveApplication.h"

namespace ZUN::CLI {

RemoveApplication::RemoveApplication(QObject* parent)
    : CommandBase(QStringLiteral("removeapplication"), tr("Remove application"), parent, false) {}

int RemoveApplication::process(const QStringList& arguments) {
    if (!arguments.isEmpty() && isHelpKey(arguments.constFirst()))
        helpMessageExt();
    return ProcessDone;
}

} // namespace ZUN::CLI
