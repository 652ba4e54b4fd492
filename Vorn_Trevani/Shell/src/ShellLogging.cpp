/*
 * Defines the logging category that the shell's sources write to.
 */
#include "ShellLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcShell, "Shell")
