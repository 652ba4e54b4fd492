/*
 * Defines the logging category that the profile's sources write to.
 */
#include "ProfileLogging.h"

VORN_LOGGING_CATEGORY(lcProfile, "Profile")
