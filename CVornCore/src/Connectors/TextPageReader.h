#pragma once
// A scan whose rows arrive in pages of text cells — Athena's result pages,
// BigQuery's table data, Snowflake's result partitions — written into
// DuckDB's chunks by the columns' TextColumnTypes. The service hands pages
// over one at a time; the reader holds one page at most. A page with no
// rows is skipped; nothing ends the scan but the page source. One thread at
// a time.

#include "RemoteFailure.h"
#include "RemoteService.h"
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

} // namespace cvorn
