#pragma once
// The marks a grid draws for one step of a frame's change history: column
// titles that the step renamed, retyped, added or deleted, the cells of added
// and deleted columns, the values a merge, replace or value-rewriting step
// produced, and (through `diff`) where deleted columns stood.
//
// Columns are named by the title the grid shows and cells by the text they
// show; comparisons are exact. Immutable once built; any thread.

#include "VornTrevani/TableGrid/TableDiff.h"
#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

class TableDiffAnnotation {
public:
    // Renamed or retyped titles, and the title of a value-rewritten column.
    static constexpr TableGridColor changedTitle{TableGridColor::Hue::blue, 0.15};
    static constexpr TableGridColor addedColumn{TableGridColor::Hue::green, 0.15};
    static constexpr TableGridColor deletedColumn{TableGridColor::Hue::red, 0.15};
    // A cell holding a merged, replaced or rewritten value.
    static constexpr TableGridColor changedValue{TableGridColor::Hue::blue, 0.12};

    explicit TableDiffAnnotation(TableDiff diff);

    [[nodiscard]] const TableDiff& diff() const noexcept { return m_diff; }

    // The fill of a column title, or nothing for an unmarked title.
    [[nodiscard]] std::optional<TableGridColor> columnColor(const QString& title) const;
    // The fill of a cell showing `value` (absent for a NULL cell).
    [[nodiscard]] std::optional<TableGridColor> cellColor(const QString& title, const std::optional<QString>& value) const;
    // The names of the columns the step deleted just before display column
    // `column` of a table of `columnCount` columns; `column` == `columnCount`
    // gives those deleted after its last column (markers at or past the count).
    [[nodiscard]] std::vector<std::string> deletedColumnsAt(int64_t column, int64_t columnCount) const;

    // What the step rewrites (read from `diff().transform` when built).
    [[nodiscard]] const std::optional<std::string>& mergeColumn() const noexcept { return m_mergeColumn; }
    [[nodiscard]] const std::optional<std::string>& mergeToValue() const noexcept { return m_mergeToValue; }
    [[nodiscard]] const std::optional<std::string>& replaceColumn() const noexcept { return m_replaceColumn; }
    [[nodiscard]] const std::set<std::string>& replaceToValues() const noexcept { return m_replaceToValues; }
    [[nodiscard]] const std::optional<std::string>& valueTransformColumn() const noexcept
    {
        return m_valueTransformColumn;
    }

private:
    TableDiff m_diff;
    std::optional<std::string> m_mergeColumn;
    std::optional<std::string> m_mergeToValue;
    std::optional<std::string> m_replaceColumn;
    std::set<std::string> m_replaceToValues;
    std::optional<std::string> m_valueTransformColumn;
};

} // namespace vorn
