#pragma once
// The symbol and tint that stand for a column's type in lists of columns:
// floating-point numbers and decimals "number", whole numbers
// "textformat.123", arrays and lists "list.bullet", all in indigo; Bool
// "checkmark.circle" in purple; text "textformat" in cyan; dates and
// timestamps "calendar", times "timer", both in teal; an invalid type
// "questionmark.circle" in grey.
//
// Pure; any thread.

#include "ChartSpec/Values/Color.h"

#include <VornCore/Types/CastableType.h>

#include <QString>

namespace vorn {

struct ColumnTypeSymbol {
    QString symbol;
    chart::Color tint;
};

[[nodiscard]] ColumnTypeSymbol columnTypeSymbol(CastableTypeId id);

} // namespace vorn
