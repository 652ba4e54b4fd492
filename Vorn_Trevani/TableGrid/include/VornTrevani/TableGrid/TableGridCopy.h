#pragma once
// Copying a grid's selection as tab-separated text: for each row in
// ascending order, each column's value when it is text (anything else
// copies as empty text), a tab between columns and a line feed between
// rows, no quoting of any kind. No selected rows means every row, no
// selected columns every column; selected indexes beyond the table are
// left out.
//
// The text is written in one pass into one string, and a copy of more than
// `maximumCells` cells is refused with an error the user can read rather
// than building a text of hundreds of megabytes. Pure; any thread.

#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vorn {

struct TableGridCopy {
    // 2,000,000 cells: every cell of a 50,000-row preview of 40 columns.
    static constexpr int64_t maximumCells = 2'000'000;

    // A cell's text, or nothing when its value is no text.
    using CellText = std::function<std::optional<QString>(int64_t column, int64_t row)>;

    struct Result {
        std::optional<QString> text;
        // Set when the copy was refused.
        QString error;
        int64_t cellCount = 0;
    };

    [[nodiscard]] static int64_t cellCount(
        const IndexSet& columns, const IndexSet& rows, int64_t columnCount, int64_t rowCount);

    [[nodiscard]] static Result tabSeparatedText(const IndexSet& columns, const IndexSet& rows, int64_t columnCount,
        int64_t rowCount, const CellText& cellText);
};

} // namespace vorn
