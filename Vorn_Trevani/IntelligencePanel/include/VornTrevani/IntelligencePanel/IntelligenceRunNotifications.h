#pragma once
// The four announcements about assistant runs, on the application's
// notification centre (main thread), observed by the assistant's toolbar
// item for its indicator:
//   "intelligenceRunDidBackground"  the panel closed while a run goes on
//   "intelligenceRunDidForeground"  the panel was shown
//   "intelligenceRunDidFinish"      the session, at the end of every run
//   "intelligenceRunAttentionDidChange" with "kind": "question", "summary"
//       or "error" (the session; the panel when closed during a question)

#include <VornTrevani/Platform/NotificationName.h>

#include <QString>

namespace vorn {

namespace IntelligenceRunNotifications {
VORN_NOTIFICATION_NAME(runDidBackground, "intelligenceRunDidBackground")
VORN_NOTIFICATION_NAME(runDidForeground, "intelligenceRunDidForeground")
VORN_NOTIFICATION_NAME(runDidFinish, "intelligenceRunDidFinish")
VORN_NOTIFICATION_NAME(runAttentionDidChange, "intelligenceRunAttentionDidChange")
inline QString kindKey() { return QStringLiteral("kind"); }
} // namespace IntelligenceRunNotifications

// What a run asks of the user's attention.
enum class IntelligenceAttention { question, summary, error };
[[nodiscard]] QString attentionKindText(IntelligenceAttention attention);

} // namespace vorn
