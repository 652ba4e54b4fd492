/*
 * Defines the logging category that the change history editor writes to.
 */
#include "VornTrevani/ChangeHistory/ChangeHistoryLogging.h"

VORN_LOGGING_CATEGORY(lcChangeHistory, "ChangeHistory")
