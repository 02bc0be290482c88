// The values of the text constants and tables that the vocabulary headers of this folder declare.
#define ZUN_TEXT_DEFINITIONS

#include "definitions/AccountRecordKeys.h"
#include "definitions/Branding.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CliTables.h"
#include "definitions/CloudConfig.h"
#include "definitions/ContentFormat.h"
#include "definitions/NotificationIds.h"
#include "definitions/PlanRecordKeys.h"
#include "definitions/PlanTypes.h"
#include "definitions/RestoreXmlKeys.h"
#include "definitions/StorageAccountConfigFormat.h"
