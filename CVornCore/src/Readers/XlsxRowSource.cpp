#include "XlsxRowSource.h"

#include "CVornCore/Readers/XlsxWorkbook.h"

#include <cstring>

namespace cvorn {

namespace {

CCastableTypeId kindOf(XlsxColumnType type)
{
    switch (type) {
    case XlsxColumnType::boolean:
        return CCastableTypeId::BOOL;
    case XlsxColumnType::bigint:
        return CCastableTypeId::BIGINT;
    case XlsxColumnType::double_:
        return CCastableTypeId::DOUBLE;
    case XlsxColumnType::date:
        return CCastableTypeId::DATE;
    case XlsxColumnType::timestamp:
        return CCastableTypeId::TIMESTAMP;
    case XlsxColumnType::time:
        return CCastableTypeId::TIME;
    case XlsxColumnType::varchar:
        break;
    }
    return CCastableTypeId::STRING;
}

class XlsxRowSource final : public RowSource {
public:
    XlsxRowSource(const std::string& path, const CExcelSourceOption& option)
        : m_workbook(XlsxWorkbook::open(path))
        , m_sheet(m_workbook, option)
    {
        const std::vector<XlsxColumn>& columns = m_sheet.columns();
        // Empty columns are left out of the rows when they would be most of
        // them (a few values far apart): each would cost a cell in every
        // row. A sheet with an empty column or two keeps it, so that its
        // copy is a plain one that a later run finds again.
        uint64_t empty = 0;
        for (size_t c = 0; c < columns.size(); ++c)
            empty += m_sheet.holdsValues(c) ? 0 : 1;
        const uint64_t rows = m_sheet.rowCount();
        const uint64_t emptyCells = empty * rows;
        const bool leaveOut = emptyCells > (uint64_t(1) << 20) && emptyCells > (columns.size() - empty) * rows;
        for (size_t c = 0; c < columns.size(); ++c) {
            const bool stored = !leaveOut || m_sheet.holdsValues(c);
            m_stored.push_back(stored ? int64_t(m_types.size()) : -1);
            if (stored)
                m_types.push_back(columns[c].type);
        }
    }

    std::vector<Column> columns() override
    {
        std::vector<Column> out;
        const std::vector<XlsxColumn>& columns = m_sheet.columns();
        for (size_t c = 0; c < columns.size(); ++c)
            out.push_back({columns[c].name, DuckLogicalType::primitive(kindOf(columns[c].type)), m_stored[c] >= 0});
        return out;
    }

    uint64_t fill(duckdb_data_chunk output) override
    {
        const idx_t capacity = duckdb_vector_size();
        // Every row of every stored column starts as NULL, set a word at a
        // time; only the cells that hold a value are written, so a row
        // costs its values, not its width.
        m_vectors.clear();
        m_validity.clear();
        for (size_t k = 0; k < m_types.size(); ++k) {
            duckdb_vector vector = duckdb_data_chunk_get_vector(output, k);
            duckdb_vector_ensure_validity_writable(vector);
            uint64_t* validity = duckdb_vector_get_validity(vector);
            std::memset(validity, 0, (capacity + 63) / 64 * sizeof(uint64_t));
            m_vectors.push_back(vector);
            m_validity.push_back(validity);
        }
        idx_t row = 0;
        for (; row < capacity && m_sheet.nextCells(m_cells); ++row) {
            for (const XlsxCell& cell : m_cells) {
                const int64_t k = m_stored[cell.column];
                if (k < 0)
                    continue;
                duckdb_vector vector = m_vectors[size_t(k)];
                duckdb_validity_set_row_valid(m_validity[size_t(k)], row);
                const XlsxValue& value = cell.value;
                void* data = duckdb_vector_get_data(vector);
                switch (m_types[size_t(k)]) {
                case XlsxColumnType::boolean:
                    static_cast<bool*>(data)[row] = value.boolean;
                    break;
                case XlsxColumnType::bigint:
                case XlsxColumnType::timestamp:
                case XlsxColumnType::time:
                    static_cast<int64_t*>(data)[row] = value.integer;
                    break;
                case XlsxColumnType::double_:
                    static_cast<double*>(data)[row] = value.number;
                    break;
                case XlsxColumnType::date:
                    static_cast<int32_t*>(data)[row] = int32_t(value.integer);
                    break;
                case XlsxColumnType::varchar:
                    duckdb_vector_assign_string_element_len(vector, row, value.text.data(), value.text.size());
                    break;
                }
            }
        }
        duckdb_data_chunk_set_size(output, row);
        return row;
    }

private:
    XlsxWorkbook m_workbook;
    XlsxSheetReader m_sheet;
    std::vector<int64_t> m_stored;           // by sheet column: its vector's index, -1 when left out
    std::vector<XlsxColumnType> m_types;     // by stored column
    std::vector<duckdb_vector> m_vectors;    // by stored column, of the chunk being filled
    std::vector<uint64_t*> m_validity;
    std::vector<XlsxCell> m_cells;
};

} // namespace

std::unique_ptr<RowSource> openXlsxRowSource(const std::string& path, const CExcelSourceOption& option)
{
    return std::make_unique<XlsxRowSource>(path, option);
}

} // namespace cvorn
