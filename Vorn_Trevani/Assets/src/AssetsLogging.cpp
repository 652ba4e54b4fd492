/*
 * Holds the single definition of the category that the header declares.
 */
#include "AssetsLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcAssets, "Assets")
