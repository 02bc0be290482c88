/*
 * Defines the shared output mode, which starts as text.
 */
#include "cli-classic/Settings.h"

namespace Cli {

int Settings::_outputType = Settings::TextOutput;

} // namespace Cli
