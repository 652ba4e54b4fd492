#pragma once
// A scan whose rows arrive in pages of text cells — Athena's result pages,
// BigQuery's table data, Snowflake's result partitions — written into
// DuckDB's chunks by the columns' TextColumnTypes. The service hands pages
// over one at a time; the reader holds one page at most. A page with no
// rows is skipped; nothing ends the scan but the page source. One thread at
// a time.

#include "PlanSql.h"
#include "RemoteFailure.h"
#include "Remote/RemoteService.h"
#include "TextCells.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

// One page: rows of cells, each absent for NULL.
using TextPage = std::vector<std::vector<std::optional<std::string>>>;

class TextPageReader : public RemoteRowReader {
public:
    // `nextPage` answers the next page, or nothing after the last; its rows
    // hold the scanned columns, in order. `names` name them in errors.
    TextPageReader(std::vector<TextColumnType> types, std::vector<std::string> names,
        std::function<std::optional<TextPage>()> nextPage, remotefailure::Server server);

    idx_t read(duckdb_data_chunk chunk) override;

private:
    std::vector<TextColumnType> m_types;
    std::vector<std::string> m_names;
    std::function<std::optional<TextPage>()> m_nextPage;
    remotefailure::Server m_server;
    TextPage m_page;
    size_t m_row = 0;
    bool m_ended = false;
};

// What a scan over text cells asks for: the scanned columns' types and
// names, and the select list naming them.
struct TextScan {
    std::vector<TextColumnType> types;
    std::vector<std::string> names;
    std::string select; // "1" when no column is scanned (a count)
};

// The scan of the columns at `positions` of `all` (each with `name` and
// `type`), each selected as `selectItem(column)`. Throws EngineFailure
// (error.internal.failed) for a position the table does not have.
template <class Column, class SelectItem>
[[nodiscard]] TextScan textScanOf(const std::vector<Column>& all, const std::vector<size_t>& positions,
    SelectItem selectItem)
{
    TextScan scan;
    for (const size_t index : positions) {
        if (index >= all.size())
            throw EngineFailure(errorcode::internalError, "A scan asked for a column the table does not have");
        scan.select += (scan.select.empty() ? "" : ", ") + selectItem(all[index]);
        scan.types.push_back(all[index].type);
        scan.names.push_back(all[index].name);
    }
    if (scan.select.empty())
        scan.select = "1";
    return scan;
}

// The same for the rows of a grouping the service computes: `positions`
// are the grouping's result columns; a count reads as a BIGINT, a key or an
// extreme as its table column does.
template <class Column>
[[nodiscard]] TextScan groupedTextScanOf(const RemoteGrouping& grouping, const std::vector<Column>& all,
    const std::vector<size_t>& positions, PlanSqlDialect& dialect)
{
    TextScan scan;
    for (const size_t index : positions) {
        if (index >= grouping.names.size())
            throw EngineFailure(errorcode::internalError, "A scan asked for a column the grouping does not have");
        scan.select += (scan.select.empty() ? "" : ", ") + groupedColumnSql(grouping, index, dialect);
        scan.types.push_back(grouping.typeOf(index) == RemoteGrouping::Type::bigint
                ? TextColumnType{TextCellKind::integer, 64}
                : all.at(grouping.tableColumnOf(index)).type);
        scan.names.push_back(grouping.names[index]);
    }
    if (scan.select.empty())
        scan.select = "1";
    return scan;
}

} // namespace cvorn
