// The values of the text constants that the vocabulary headers of this folder declare.
#define ZUN_TEXT_DEFINITIONS

#include "definitions/Branding.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudConfig.h"
#include "definitions/ContentFormat.h"
#include "definitions/NotificationIds.h"
#include "definitions/RestoreXmlKeys.h"
#include "definitions/StorageAccountConfigFormat.h"
