#pragma once

#include "VornTrevani/Platform/Logging.h"

// Column names, values and remote error texts go out at debug level only.
Q_DECLARE_LOGGING_CATEGORY(lcProfile)
