/*
 * Prints the version straight from process() without parsing any options, so it tests for a help
 * word itself; both paths finish at once with ProcessDone and no signal is emitted.
 */
#include "cli-gen2/CommandVersion.h"

#include "platform/core/KorDebug.h"
#include "platform/core/Version.h"

namespace ZUN::CLI {

HelpLine CommandVersion::helpLine() {
    return {QStringLiteral("version"), tr("Show product version")};
}

CommandVersion::CommandVersion(QObject* parent)
    : CommandBase(helpLine(), parent, true) {}

int CommandVersion::process(const QStringList& arguments) {
    if (!arguments.isEmpty() && isHelpKey(arguments.constFirst())) {
        helpMessageExt();
        return ProcessDone;
    }
    KOR::KorDebug("").output() << "Version: " << KOR::Core::Version::string() << "\n";
    return ProcessDone;
}

} // namespace ZUN::CLI
