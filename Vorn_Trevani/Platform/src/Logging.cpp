#include "VornTrevani/Platform/Logging.h"

#include "PlatformLogging.h"

VORN_LOGGING_CATEGORY(lcCheck, "Check")
VORN_LOGGING_CATEGORY(lcPlatform, "Platform")

namespace vorn {

void reportFailedCheck(const char* condition, const char* file, int line)
{
    if (!lcCheck().isWarningEnabled())
        return;
    // Logged at the caller's place. The file and line go into the text too:
    // a release build's message context carries neither.
    QMessageLogger(file, line, nullptr, lcCheck().categoryName()).warning("Check failed: \"%s\" in %s:%d", condition, file, line);
}

} // namespace vorn
