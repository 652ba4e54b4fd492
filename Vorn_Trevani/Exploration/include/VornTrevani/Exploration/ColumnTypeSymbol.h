#pragma once
// A column's type badge, the same wherever a column of an exploration is
// shown (the columns list, the drag pill, the shelf pills): a symbol and
// the tint of its square, by the type's id.
//
// Pure values; any thread.

#include <ChartSpec/Values/Color.h>
#include <VornCore/Types/CastableTypeId.h>

#include <string_view>

namespace vorn {

struct ColumnTypeSymbol {
    // The application's icon of that name (ControlsViews' symbolIcon).
    std::string_view symbol;
    chart::Color tint;
    friend bool operator==(const ColumnTypeSymbol&, const ColumnTypeSymbol&) = default;
};

// Integers "textformat.123", floats and decimals "number" (indigo), text
// "textformat" (cyan), times "timer" and dates "calendar" (teal), lists
// "list.bullet" (indigo), Booleans "checkmark.circle" (purple), and
// "questionmark.circle" (gray) for a type the engine could not name.
[[nodiscard]] ColumnTypeSymbol explorationColumnTypeSymbol(CastableTypeId id);

} // namespace vorn
