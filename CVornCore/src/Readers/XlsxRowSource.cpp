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
    }

    std::vector<Column> columns() override
    {
        std::vector<Column> out;
        for (const XlsxColumn& column : m_sheet.columns())
            out.push_back({column.name, DuckLogicalType::primitive(kindOf(column.type))});
        return out;
    }

    uint64_t fill(duckdb_data_chunk output) override
    {
        const std::vector<XlsxColumn>& columns = m_sheet.columns();
        const idx_t capacity = duckdb_vector_size();
        idx_t row = 0;
        for (; row < capacity && m_sheet.nextRow(m_values); ++row) {
            for (size_t c = 0; c < columns.size(); ++c) {
                duckdb_vector vector = duckdb_data_chunk_get_vector(output, c);
                const XlsxValue& value = m_values[c];
                if (value.isNull) {
                    duckdb_vector_ensure_validity_writable(vector);
                    duckdb_validity_set_row_invalid(duckdb_vector_get_validity(vector), row);
                    continue;
                }
                void* data = duckdb_vector_get_data(vector);
                switch (columns[c].type) {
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
    std::vector<XlsxValue> m_values;
};

} // namespace

std::unique_ptr<RowSource> openXlsxRowSource(const std::string& path, const CExcelSourceOption& option)
{
    return std::make_unique<XlsxRowSource>(path, option);
}

} // namespace cvorn
