/*
 * Defines the two log categories that RunnerHeader declares, with their printed names.
 */
#include "RunnerLogging.h"

#include "VornTrevani/Platform/Logging.h"

namespace vorn::modelrunner {

VORN_LOGGING_CATEGORY(lcIntelligenceService, "IntelligenceService")
VORN_LOGGING_CATEGORY(lcLlamaEngine, "LlamaEngine")

} // namespace vorn::modelrunner
