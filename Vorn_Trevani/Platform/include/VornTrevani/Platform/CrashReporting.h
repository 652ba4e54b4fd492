#pragma once
// The one call features make of the crash-reporting client: a message that
// names an unexpected state (a message event, no crash). The owner passes it
// to what needs it; an empty one sends nothing, which is what tests and
// builds without a configured client get.
//
// Called on the main thread.

#include <QString>

#include <functional>

namespace vorn {

using ReportMessage = std::function<void(const QString& message)>;

// The message with what must not leave the machine taken out: file paths
// (absolute, home-relative and file: URLs) become "<path>", connection strings
// and URLs with a user or password lose their credentials, and the values of
// credential-like settings (password, pwd, secret, token, key, …) become
// "<redacted>" (cvorn::redactSecrets). Every message for the crash-reporting
// client goes through it.
[[nodiscard]] QString scrubbedForCrashReport(const QString& message);

} // namespace vorn
