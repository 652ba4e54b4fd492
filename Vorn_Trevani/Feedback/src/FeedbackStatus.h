#pragma once
// The error an HTTP answer of the backend or the storage stands for.

#include "VornTrevani/Feedback/FeedbackEntry.h"

#include <QByteArray>

namespace vorn {

// No answer (0) or a 5xx may work the next time; anything else is the
// service's refusal, with its "error" code when the body names one.
[[nodiscard]] FeedbackAPIError errorOfStatus(int status, const QByteArray& body);

} // namespace vorn
