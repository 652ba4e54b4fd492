/*
 * Defines the logging categories and sends plain text messages to lcExtension, marked "[Vorn]".
 * Messages are read as UTF-8 and written without quotes.
 */
#include "VornFileProvider/Log.h"

namespace vorn::fp {

// QtInfoMsg leaves debug output off until a logging rule enables it.
#define VORN_FP_CATEGORY(name, component) \
    Q_LOGGING_CATEGORY(name, "com.vorntrevani.macos.VornFileProvider." component, QtInfoMsg)
VORN_FP_CATEGORY(lcExtension, "Extension")
VORN_FP_CATEGORY(lcFileProviderExtension, "FileProviderExtension")
VORN_FP_CATEGORY(lcCreateItem, "CreateItem")
VORN_FP_CATEGORY(lcFileProvider, "FileProvider")
VORN_FP_CATEGORY(lcFileProviderCache, "FileProviderCache")
VORN_FP_CATEGORY(lcWorkingSetManager, "WorkingSetManager")
VORN_FP_CATEGORY(lcRootEnumerator, "RootEnumerator")
VORN_FP_CATEGORY(lcFuse, "Fuse")
VORN_FP_CATEGORY(lcDaemon, "Daemon")
#undef VORN_FP_CATEGORY

namespace Log {

void debug(std::string_view message)
{
    // Asked first, so a disabled debug message costs no conversion.
    if (lcExtension().isDebugEnabled())
        qCDebug(lcExtension).noquote() << "[Vorn]" << QString::fromUtf8(message.data(), qsizetype(message.size()));
}

void info(std::string_view message)
{
    qCInfo(lcExtension).noquote() << "[Vorn]" << QString::fromUtf8(message.data(), qsizetype(message.size()));
}

// Logged at Qt's warning level, not its critical one.
void error(std::string_view message)
{
    qCWarning(lcExtension).noquote() << "[Vorn]" << QString::fromUtf8(message.data(), qsizetype(message.size()));
}

} // namespace Log

// "ABCDEFGH" becomes "ABCD***".
std::string maskedAccessKey(std::string_view accessKeyId)
{
    return std::string(accessKeyId.substr(0, 4)) + "***";
}

} // namespace vorn::fp
