/*
 * Defines the logging category that the header declares for search code.
 */
#include "SearchLogging.h"

VORN_LOGGING_CATEGORY(lcSearch, "Search")
