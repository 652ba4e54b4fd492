/*
 * Holds the definition of lcPasteboard, which the header only declares.
 */
#include "PasteboardLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcPasteboard, "Pasteboard")
