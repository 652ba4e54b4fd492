/*
 * Defines the logging category through which the charts code reports.
 */
#include "ChartsLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcCharts, "Charts")
