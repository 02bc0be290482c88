/*
 * Writes the product's display name, a space and the build version as one line to the console
 * stream, ignoring its arguments.
 */
#include "cli-classic/ParseCommand.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"
#include "platform/product/ProviderDefines.h"

namespace ParseCommand {

void version(const QStringList&) {
    KOR::KorDebug("").output() << ZUN::defines::ProviderDefines::DisplayName() << " "
                               << SHARED::defines::common::build_version() << "\n";
}

} // namespace ParseCommand
