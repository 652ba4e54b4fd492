#pragma once
// The file system's log: categories "com.vorntrevani.macos.VornFileProvider.<Component>"
// (Extension, FileProviderExtension, CreateItem, FileProvider,
// FileProviderCache, WorkingSetManager, RootEnumerator, Connector, Fuse,
// Daemon), debug lines off unless a logging rule turns them on.
//
// Log::debug/info/error write one line to the "Extension" category with the
// prefix "[Vorn]"; error lines are warnings. No secret is ever logged: of
// an access key id, at most its first four characters.

#include <QLoggingCategory>

#include <string>
#include <string_view>

namespace vorn::fp {

Q_DECLARE_LOGGING_CATEGORY(lcExtension)
Q_DECLARE_LOGGING_CATEGORY(lcFileProviderExtension)
Q_DECLARE_LOGGING_CATEGORY(lcCreateItem)
Q_DECLARE_LOGGING_CATEGORY(lcFileProvider)
Q_DECLARE_LOGGING_CATEGORY(lcFileProviderCache)
Q_DECLARE_LOGGING_CATEGORY(lcWorkingSetManager)
Q_DECLARE_LOGGING_CATEGORY(lcRootEnumerator)
Q_DECLARE_LOGGING_CATEGORY(lcFuse)
Q_DECLARE_LOGGING_CATEGORY(lcDaemon)

namespace Log {
void debug(std::string_view message);
void info(std::string_view message);
void error(std::string_view message);
} // namespace Log

// "AKID***": the first four characters of an access key id (all of it
// when shorter), then "***".
[[nodiscard]] std::string maskedAccessKey(std::string_view accessKeyId);

} // namespace vorn::fp
