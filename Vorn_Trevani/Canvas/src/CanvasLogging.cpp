/*
 * Defines the logging category used by the canvas code.
 */
#include "CanvasLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcCanvas, "Canvas")
