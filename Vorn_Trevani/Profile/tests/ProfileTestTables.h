/*
 * Serves cells from rows of optional strings held in memory, so code that reads an
 * AnyMaterializedFrame can be tested on tables written in place. The names set the number of
 * columns, and every column has the String type. The table() helper moves its arguments in and
 * hands back a shared table that is const.
 */
#pragma once
// Result tables written out as text, as the engine's cases answer them.

#include <VornCore/Preview/MaterializedFrame.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

class TextTable final : public AnyMaterializedFrame {
public:
    using Row = std::vector<std::optional<std::string>>;
    // Members are initialised in declaration order, so m_names must stay declared before m_types,
    // whose size comes from it.
    TextTable(std::vector<std::string> names, std::vector<Row> rows)
        : m_names(std::move(names))
        , m_types(m_names.size(), CastableType(CastableTypeId::String))
        , m_rows(std::move(rows))
    {
    }
    const Uuid& id() const noexcept override { return m_id; }
    int64_t nColumns() const noexcept override { return static_cast<int64_t>(m_names.size()); }
    int64_t nRows() const noexcept override { return static_cast<int64_t>(m_rows.size()); }
    const std::vector<std::string>& columnNames() const noexcept override { return m_names; }
    const std::vector<CastableType>& columnTypes() const noexcept override { return m_types; }
    CellText getStringAt(int64_t column, int64_t row) const override
    {
        // The column is checked against the names, not the row's own length, so each row needs one
        // cell per name.
        if (row < 0 || row >= nRows() || column < 0 || column >= nColumns())
            return {false, std::nullopt};
        // True with no text is a null cell; false means the position lies outside the table.
        return {true, m_rows[row][column]};
    }

private:
    // Drawn anew per table, so two tables with equal text still have different ids.
    Uuid m_id = Uuid::random();
    std::vector<std::string> m_names;
    std::vector<CastableType> m_types;
    std::vector<Row> m_rows;
};

inline std::shared_ptr<const TextTable> table(std::vector<std::string> names, std::vector<TextTable::Row> rows)
{
    return std::make_shared<TextTable>(std::move(names), std::move(rows));
}

} // namespace vorn::test
