#pragma once
// The runner's log categories: "IntelligenceService" (the socket server)
// and "LlamaEngine" (the model), under the application's subsystem. Lines
// begin with the component's name in brackets, as the application's do.
// Prompts and generated text are written at debug level only.

#include <QLoggingCategory>

namespace vorn::modelrunner {

Q_DECLARE_LOGGING_CATEGORY(lcIntelligenceService)
Q_DECLARE_LOGGING_CATEGORY(lcLlamaEngine)

} // namespace vorn::modelrunner
