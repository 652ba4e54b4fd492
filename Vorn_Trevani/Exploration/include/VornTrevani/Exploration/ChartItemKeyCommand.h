#pragma once
// The keys that act on the chart's selected item while its elements are
// edited: the arrows nudge it (10 points with Shift, else 1), Delete or
// Backspace delete it, Ctrl+D (Shift allowed) duplicates it. Alt, and Ctrl
// on anything but D, leave the key to others. B, L and R (Shift allowed, no
// chord) start placing a box, line or range annotation, selected item or not;
// T (likewise) starts the text tool and Escape ends a tool or the selection.
//
// Pure; any thread.

#include "VornTrevani/Exploration/ElementInsertion.h"

#include <QtCore/qnamespace.h>

#include <optional>
#include <variant>

namespace vorn {

struct ChartItemNudge {
    double deltaX = 0;
    double deltaY = 0; // y grows downward
    friend bool operator==(const ChartItemNudge&, const ChartItemNudge&) = default;
};
struct ChartItemDelete {
    friend bool operator==(const ChartItemDelete&, const ChartItemDelete&) = default;
};
struct ChartItemDuplicate {
    friend bool operator==(const ChartItemDuplicate&, const ChartItemDuplicate&) = default;
};
using ChartItemKeyCommand = std::variant<ChartItemNudge, ChartItemDelete, ChartItemDuplicate>;

[[nodiscard]] std::optional<ChartItemKeyCommand> chartItemKeyCommand(int key, Qt::KeyboardModifiers modifiers);
[[nodiscard]] std::optional<ExplorationElementKind> chartAnnotationKeyKind(int key, Qt::KeyboardModifiers modifiers);

enum class ChartToolKey { textTool, escape };
[[nodiscard]] std::optional<ChartToolKey> chartToolKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace vorn
