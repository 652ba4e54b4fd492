/*
 * Builds tab-separated text for the cells where the selected columns and rows cross. An axis with
 * no selection stands for the whole axis, so 2 selected columns in a table of 1,000 rows make
 * 2,000 cells.
 */
#include "VornTrevani/TableGrid/TableGridCopy.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QCoreApplication>
#include <QLocale>

namespace vorn {

namespace {

IndexSet copiedAxis(const IndexSet& selected, int64_t count)
{
    // Emptiness is tested before clamping: a selection lying wholly outside the table copies
    // nothing rather than everything.
    return selected.isEmpty() ? gridIndexes::all(count) : selected.clampedTo(count);
}

} // namespace

int64_t TableGridCopy::cellCount(const IndexSet& columns, const IndexSet& rows, int64_t columnCount, int64_t rowCount)
{
    return copiedAxis(columns, columnCount).count() * copiedAxis(rows, rowCount).count();
}

TableGridCopy::Result TableGridCopy::tabSeparatedText(const IndexSet& columns, const IndexSet& rows,
    int64_t columnCount, int64_t rowCount, const CellText& cellText)
{
    const IndexSet copiedColumns = copiedAxis(columns, columnCount);
    const IndexSet copiedRows = copiedAxis(rows, rowCount);
    Result result;
    result.cellCount = copiedColumns.count() * copiedRows.count();
    // Checked before the first cell is read, so a refused copy costs no cell lookups. Exactly the
    // maximum is still allowed.
    if (result.cellCount > maximumCells) {
        const std::string locale = applicationLocaleName();
        result.error = QCoreApplication::translate("TableGridCopy",
            "%1 cells are selected, more than can be copied at once (%2). Select fewer rows or columns.")
                           .arg(formatGroupedInteger(int64_t(result.cellCount), locale),
                               formatGroupedInteger(int64_t(maximumCells), locale));
        return result;
    }
    QString text;
    const std::vector<int64_t> columnList = copiedColumns.positions();
    bool firstRow = true;
    for (const IndexSet::Range& run : copiedRows.ranges()) {
        for (int64_t row = run.location; row < run.end(); ++row) {
            // Separators go before each row and cell but the first, so the text has no trailing
            // line break or tab.
            if (!firstRow)
                text += u'\n';
            firstRow = false;
            for (size_t index = 0; index < columnList.size(); ++index) {
                if (index > 0)
                    text += u'\t';
                // An absent value leaves its field empty, while the tab before it keeps later
                // columns aligned.
                if (const std::optional<QString> value = cellText(columnList[index], row))
                    text += *value;
            }
        }
    }
    result.text = std::move(text);
    return result;
}

} // namespace vorn
