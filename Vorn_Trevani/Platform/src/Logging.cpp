#include "VornTrevani/Platform/Logging.h"

#include "PlatformLogging.h"

#include <VornCore/Foundation/LogLine.h>

VORN_LOGGING_CATEGORY(lcCheck, "Check")
VORN_LOGGING_CATEGORY(lcPlatform, "Platform")
VORN_LOGGING_CATEGORY(lcCore, "Core")

namespace vorn {

void reportFailedCheck(const char* condition, const char* file, int line)
{
    if (!lcCheck().isWarningEnabled())
        return;
    // Logged at the caller's place. The file and line go into the text too:
    // a release build's message context carries neither.
    QMessageLogger(file, line, nullptr, lcCheck().categoryName()).warning("Check failed: \"%s\" in %s:%d", condition, file, line);
}

void routeCoreLinesToTheLog()
{
    setFallbackLog([](const std::string& line) { qCInfo(lcCore).noquote() << QString::fromStdString(line); });
}

} // namespace vorn
