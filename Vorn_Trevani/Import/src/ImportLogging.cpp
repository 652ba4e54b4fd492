/*
 * Defines the logging category that the import code writes to.
 */
#include "ImportLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcImport, "Import")
