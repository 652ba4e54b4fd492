#pragma once
// The status line of the inspector's "Value information" tab: the selected
// cell's length in user-perceived characters (a letter with a combining
// accent, an emoji of several code points: one each), or that the value is
// NULL when there is no text (no cell selected, or a NULL cell).
//
// Pure; main thread (translation).

#include <QString>

#include <cstdint>
#include <optional>

namespace vorn {

[[nodiscard]] int64_t valueLength(const QString& text);
// "Length: %1 characters", or "Value is NULL".
[[nodiscard]] QString valueStatusText(const std::optional<QString>& text);

} // namespace vorn
