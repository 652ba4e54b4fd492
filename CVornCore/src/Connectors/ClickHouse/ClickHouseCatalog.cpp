/*
 * Lists a server's tables with their sizes, and tells whether a server accepts a login. The
 * listing runs two queries: the first makes one result per table, the second fills in row counts
 * and bytes for those already listed. Cells are read through helpers that check the column's type
 * before touching its data, and a wrong shape or type ends the listing as a protocol error. The
 * public calls pass a fresh Cancellation, so their callers have no handle to cancel with.
 */
#include "ClickHouseCatalog.h"

#include "Preview/EngineCalls.h"

#include <cstring>
#include <map>

namespace cvorn {

namespace clickhousecatalog {

namespace {

// Copies the value, because the block is valid only until the next nextBlock call.
std::string textAt(const ChBlockColumn& column, uint64_t row)
{
    if (column.type.kind != ChType::Kind::string)
        throw ChDecodeError("a text column arrived as " + column.type.text);
    return std::string(column.data.strings[row]);
}

uint64_t numberAt(const ChBlockColumn& column, uint64_t row)
{
    if (column.type.kind != ChType::Kind::uint64)
        throw ChDecodeError("a count arrived as " + column.type.text);
    uint64_t value = 0;
    // The values lie in raw bytes that need not be aligned, so they are copied out and not read
    // through a cast pointer.
    std::memcpy(&value, column.data.fixed + row * sizeof value, sizeof value);
    return value;
}

// Matches any part of the name, so MaterializedView counts as a view too.
bool isView(const std::string& engine) { return engine.find("View") != std::string::npos; }

} // namespace

std::vector<CClickHouseTableResult> listTables(const ClickHouseServer& server, size_t maximum,
    const Cancellation& cancellation)
{
    std::vector<CClickHouseTableResult> tables;
    try {
        ClickHouseQuery list(server,
            "SELECT database, name, engine FROM system.tables"
            " WHERE database NOT IN ('system', 'INFORMATION_SCHEMA', 'information_schema') AND NOT is_temporary"
            " ORDER BY database, name LIMIT "
                + std::to_string(maximum) + " FORMAT Native",
            cancellation);
        while (const ChBlock* block = list.nextBlock()) {
            if (block->columns.size() != 3)
                throw ChDecodeError("the table list has an unknown shape");
            for (uint64_t row = 0; row < block->rows; ++row) {
                CClickHouseTableResult table;
                table.host = server.host;
                table.port = server.port;
                table.catalog = "default";
                table.schema = textAt(block->columns[0], row);
                table.table = textAt(block->columns[1], row);
                table.properties.engine = textAt(block->columns[2], row);
                table.properties.type = isView(table.properties.engine) ? "VIEW" : "BASE TABLE";
                tables.push_back(std::move(table));
            }
        }
        // Sizes come from the parts: servers of every age have these columns.
        ClickHouseQuery sizes(server,
            "SELECT database, table, sum(rows), sum(bytes_on_disk), sum(primary_key_bytes_in_memory)"
            " FROM system.parts WHERE active GROUP BY database, table FORMAT Native",
            cancellation);
        // Holds pointers into `tables`, so that vector must not grow or be reordered from here on.
        std::map<std::pair<std::string, std::string>, CClickHouseTableProperties*> listed;
        for (CClickHouseTableResult& table : tables)
            listed.emplace(std::make_pair(table.schema, table.table), &table.properties);
        while (const ChBlock* block = sizes.nextBlock()) {
            if (block->columns.size() != 5)
                throw ChDecodeError("the table sizes have an unknown shape");
            for (uint64_t row = 0; row < block->rows; ++row) {
                // Parts also exist for tables the first query left out, in system databases or
                // past the limit; their rows are skipped. A table without active parts has no row
                // here and keeps its default sizes.
                const auto found = listed.find({textAt(block->columns[0], row), textAt(block->columns[1], row)});
                if (found == listed.end())
                    continue;
                found->second->n_rows = numberAt(block->columns[2], row);
                found->second->data_length = numberAt(block->columns[3], row);
                found->second->index_length = numberAt(block->columns[4], row);
            }
        }
    } catch (const ChDecodeError& error) {
        // Only decoding errors are translated; an EngineFailure from a query passes through
        // unchanged.
        throw remotefailure::protocolError(server.failureServer(), error.what());
    }
    return tables;
}

} // namespace clickhousecatalog

bool ClickHouseConnection::TestServerAccess(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, bool useSsl)
{
    // The reason for a failure is dropped here: the caller learns only yes or no.
    return guarded<bool>([&] {
        ClickHouseQuery query({host, port, useSsl, user, password}, "SELECT 1 FORMAT Native", Cancellation());
        // Reads to the end, since an error can still follow once the answer has started.
        query.finish();
        return true;
    }).isSuccess();
}

COutcome<std::vector<CClickHouseTableResult>> ClickHouseConnection::ListClickHouseTables(const std::string& host,
    uint16_t port, const std::string& user, const std::string& password, bool useSsl)
{
    return guarded<std::vector<CClickHouseTableResult>>([&] {
        return clickhousecatalog::listTables({host, port, useSsl, user, password}, maximumListedEntries, Cancellation());
    });
}

} // namespace cvorn
