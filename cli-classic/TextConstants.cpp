// The values of the text constants that the vocabulary headers of the classic program declare.
#define ZUN_TEXT_DEFINITIONS

#include "cli-classic/JsonKeys.h"
#include "cli-classic/account/AccountOptionNames.h"
#include "cli-classic/plan/PlanOptions.h"
