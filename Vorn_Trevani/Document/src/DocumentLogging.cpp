/*
 * Defines the lcDocument category that the matching header declares for logging.
 */
#include "DocumentLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcDocument, "Document")
