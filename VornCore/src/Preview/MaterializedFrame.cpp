/*
 * Offers a preview's cells as text from two kinds of storage. MaterializedFrame keeps the engine's
 * own result and asks it for each cell, holding names, types and counts from construction;
 * OldMaterializedFrame works from columns already converted to cells. Each takes a random id when
 * built, so the id does not tell whether two frames hold the same data.
 */
#include "VornCore/Preview/MaterializedFrame.h"

#include "Support/Utf8.h"
#include "Preview/EngineOutcome.h"

namespace vorn {

MaterializedFrame::MaterializedFrame(cvorn::CMaterializedFrame cMaterializedFrame)
    : m_id(Uuid::random())
    , m_frame(std::move(cMaterializedFrame))
{
    for (const std::string& name : m_frame.columnNames())
        m_columnNames.push_back(detail::validUtf8(name));
    for (const cvorn::CCastableType& type : m_frame.columnTypes())
        m_columnTypes.emplace_back(type);
    m_nColumns = static_cast<int64_t>(m_columnNames.size());
    m_nRows = m_frame.rowCount();
}

// There are three answers: {false, none} when the engine call fails, {true, none} when it succeeds
// without a text, and {true, text} otherwise.
CellText MaterializedFrame::getStringAt(int64_t column, int64_t row) const
{
    char* text = nullptr;
    size_t length = 0;
    if (!m_frame.GetStringValueAt(column, row, &text, &length))
        return {false, std::nullopt};
    if (!text)
        return {true, std::nullopt};
    // Whole, NUL bytes included, as the grid shows the same value.
    std::string copy = detail::validUtf8(std::string_view(text, length));
    // The copy above must be made first, since the buffer is given back to the engine here.
    cvorn::CMaterializedFrame::ReleaseString(text);
    return {true, std::move(copy)};
}

std::unique_ptr<ArrowStreamResult> MaterializedFrame::toArrowStream() const
{
    return detail::streamOf(m_frame.ToArrowStream(nullptr), "The engine returned no Arrow stream");
}

void MaterializedFrame::printPreview(int64_t maxRows, int64_t maxColumns) const { m_frame.ToBox(maxRows, maxColumns); }

std::string MaterializedFrame::description() const
{
    std::string text = "MaterializedFrame:\n";
    text += "\t id: " + m_id.toString() + "\n";
    text += "\t nColumns: " + std::to_string(m_nColumns) + "\n";
    text += "\t nRows: " + std::to_string(m_nRows) + "\n";
    text += "\t columnNames: ";
    for (const std::string& name : m_columnNames)
        text += "\t\t " + name + "\n";
    text += "\t columnTypes: ";
    for (const CastableType& type : m_columnTypes)
        text += "\t\t " + type.stringTypeRepresentation() + "\n";
    return text;
}

OldMaterializedFrame::OldMaterializedFrame(std::vector<AnyMaterializedColumnPtr> columns)
    : m_id(Uuid::random())
    , m_columns(std::move(columns))
{
    // Nulls go first because the loop and getStringAt dereference columns unchecked. Later columns
    // move up: {a, null, b} leaves b at index 1.
    std::erase(m_columns, nullptr);
    for (const AnyMaterializedColumnPtr& column : m_columns) {
        m_columnNames.push_back(column->name());
        m_columnTypes.push_back(column->castableType());
    }
    m_nColumns = static_cast<int64_t>(m_columns.size());
    m_nRows = m_columns.empty() ? 0 : m_columns.front()->count();
}

CellText OldMaterializedFrame::getStringAt(int64_t column, int64_t row) const
{
    if (column < 0 || column >= m_nColumns)
        return {false, std::nullopt};
    const AnyMaterializedColumn& cells = *m_columns[size_t(column)];
    // Checked against this column's own length, not m_nRows, which comes from the first column
    // alone.
    if (row < 0 || row >= cells.count())
        return {false, std::nullopt};
    const std::optional<MaterializedCell> cell = cells[row];
    if (!cell)
        return {true, std::string("NULL")};
    return {true, materializedCellText(*cell)};
}

} // namespace vorn
