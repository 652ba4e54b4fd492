#pragma once
// Where screen recordings for feedback are written: a folder only the user
// can read ("feedback-recordings", mode 0700, in the session's runtime folder,
// or in a private folder of ours in the temporary folder when the session
// names none), never a world-readable file in the shared temporary folder. It is emptied
// when the application starts, a recording is removed when the user takes it
// off the form, and the recordings go once their feedback was sent.
//
// Any thread.

#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

// The folder, made when missing; none when it can't be made private (an
// existing path that is a link, not a folder, or someone else's).
[[nodiscard]] std::optional<QString> feedbackRecordingFolder();
// A new recording's path in the folder: "feedback-recording-<UUID>.webm".
[[nodiscard]] std::optional<QString> newFeedbackRecordingPath();
// Whether `path` is a recording in the folder (only those are ever removed).
[[nodiscard]] bool isFeedbackRecording(const QString& path);
// Removes `path` when it is a recording; other files are left alone.
void removeFeedbackRecording(const QString& path);
// Removes every recording (at start).
void emptyFeedbackRecordingFolder();

} // namespace vorn
