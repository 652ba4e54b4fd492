/*
 * Declares the logging category that the pipeline's sources write to.
 */
#pragma once

#include "VornTrevani/Platform/Logging.h"

Q_DECLARE_LOGGING_CATEGORY(lcPipeline)
