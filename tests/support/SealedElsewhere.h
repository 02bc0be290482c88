#pragma once

#include "CliRun.h"

// A manual proxy with a user whose password was sealed by the key of another installation: this
// one cannot open it, as after a state folder was copied from another machine.
void writeProxySealedElsewhere(CliRun& run);
