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

} // namespace vorn
