/*
 * Defines the logging category that TabsLogging.h declares as lcTabs.
 */
#include "TabsLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcTabs, "Tabs")
