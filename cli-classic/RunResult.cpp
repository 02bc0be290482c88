#include "cli-classic/RunResult.h"

namespace Cli {

bool RunResult::s_failed = false;

} // namespace Cli
