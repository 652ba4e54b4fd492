#pragma once
// A column's type badge, the same wherever a column is shown (the
// exploration's columns list, its drag pill and shelf pills, the rows of Go
// to Column): a symbol and the tint of its square, by the type's id.
// Integers "textformat.123", floats and decimals "number" (indigo), text
// "textformat" (cyan), times "timer" and dates "calendar" (teal), lists
// "list.bullet" (indigo), Booleans "checkmark.circle" (purple), and
// "questionmark.circle" (gray) for a type the engine could not name.
// The badge is drawn by ControlsViews' drawColumnTypeBadge.
//
// Pure; any thread.

#include "ChartSpec/Values/Color.h"

#include <VornCore/Types/CastableTypeId.h>

#include <QString>

namespace vorn {

struct ColumnTypeSymbol {
    // The application's icon of that name (ControlsViews' symbolIcon).
    QString symbol;
    chart::Color tint;
    friend bool operator==(const ColumnTypeSymbol&, const ColumnTypeSymbol&) = default;
};

[[nodiscard]] ColumnTypeSymbol explorationColumnTypeSymbol(CastableTypeId id);

} // namespace vorn
