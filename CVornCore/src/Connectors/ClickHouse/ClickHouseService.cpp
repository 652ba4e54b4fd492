#include "ClickHouseService.h"

#include "CVornCore/Duck/DuckTypeText.h"

#include <random>

namespace cvorn {

namespace {

std::string userFacingName(const RemoteTableName& name) { return name.database + "." + name.table; }

// Reads the blocks of a SELECT into DuckDB chunks.
class ChScanReader : public RemoteRowReader {
public:
    ChScanReader(std::unique_ptr<ClickHouseQuery> query, std::vector<std::string> declaredTypes,
        remotefailure::Server server)
        : m_query(std::move(query))
        , m_declaredTypes(std::move(declaredTypes))
        , m_server(std::move(server))
    {
    }

    idx_t read(duckdb_data_chunk chunk) override
    {
        const idx_t capacity = duckdb_vector_size();
        std::vector<ColumnWriter> columns;
        for (idx_t i = 0; i < m_declaredTypes.size(); ++i)
            columns.emplace_back(duckdb_data_chunk_get_vector(chunk, i));
        idx_t rows = 0;
        try {
            while (rows < capacity) {
                if (!m_block || m_row >= m_block->rows) {
                    if (m_ended || !nextBlock())
                        break;
                    continue;
                }
                const uint64_t count = std::min<uint64_t>(capacity - rows, m_block->rows - m_row);
                for (size_t c = 0; c < columns.size(); ++c) {
                    const ChBlockColumn& column = m_block->columns[c];
                    for (uint64_t i = 0; i < count; ++i)
                        writeChValue(column.type, column.data, m_row + i, columns[c], rows + i);
                }
                m_row += count;
                rows += count;
            }
        } catch (const ChDecodeError& error) {
            throw remotefailure::protocolError(m_server, error.what());
        }
        duckdb_data_chunk_set_size(chunk, rows);
        return rows;
    }

private:
    bool nextBlock()
    {
        m_block = m_query->nextBlock();
        m_row = 0;
        if (!m_block) {
            m_ended = true;
            return false;
        }
        if (m_block->columns.size() != m_declaredTypes.size())
            throw remotefailure::protocolError(m_server, "a block has " + std::to_string(m_block->columns.size())
                    + " columns, not " + std::to_string(m_declaredTypes.size()));
        for (size_t c = 0; c < m_declaredTypes.size(); ++c) {
            const ChType& type = m_block->columns[c].type;
            if (!isDecodable(type) || duckTypeText(duckTypeOf(type).handle()) != m_declaredTypes[c])
                throw remotefailure::protocolError(m_server,
                    "the column " + m_block->columns[c].name + " arrived as " + type.text + ", not as described");
        }
        return true;
    }

    std::unique_ptr<ClickHouseQuery> m_query;
    const std::vector<std::string> m_declaredTypes;
    remotefailure::Server m_server;
    const ChBlock* m_block = nullptr;
    uint64_t m_row = 0;
    bool m_ended = false;
};

// Writes a new table under a temporary name, renamed when complete.
class ChTableWriter : public RemoteTableWriter {
public:
    ChTableWriter(const ClickHouseServer& server, const Cancellation& cancellation, const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns)
        : m_server(server)
        , m_cancellation(cancellation)
        , m_target(name)
        , m_temporary{name.database, {}, temporaryExportTableName()}
    {
        ClickHouseQuery version(server, "SELECT version() FORMAT Native", cancellation);
        m_plan.hasDateTime64 = chVersionHasDateTime64(version.singleText());
        ClickHouseQuery exists(server, "EXISTS TABLE " + chQualifiedName(name) + " FORMAT Native", cancellation,
            userFacingName(name));
        if (exists.singleNumber() != 0)
            throw remotefailure::tableExists(server.failureServer(), userFacingName(name));

        std::string definition;
        for (const RemoteColumn& column : columns) {
            m_names.push_back(column.name);
            m_types.push_back(chWritableType(column.type.handle()));
            definition += (definition.empty() ? "" : ", ") + chQuoteIdentifier(column.name) + " "
                + chColumnTypeOf(m_types.back().handle(), m_plan);
        }
        ClickHouseQuery create(server,
            "CREATE TABLE " + chQualifiedName(m_temporary) + " (" + definition + ") ENGINE = MergeTree ORDER BY tuple()",
            cancellation, userFacingName(name));
        m_created = true;
        try {
            create.finish();
        } catch (...) {
            // The destructor does not run for a writer that was never made.
            dropTemporaryTable();
            throw;
        }
    }

    ~ChTableWriter() override
    {
        if (m_created)
            dropTemporaryTable();
    }

    void write(duckdb_data_chunk chunk) override
    {
        appendNativeBlock(chunk, m_names, m_types, m_plan, m_buffer);
        if (m_buffer.size() >= batchBytes)
            send();
    }

    void commit() override
    {
        send();
        // RENAME refuses a name that another writer took meanwhile.
        ClickHouseQuery rename(m_server,
            "RENAME TABLE " + chQualifiedName(m_temporary) + " TO " + chQualifiedName(m_target), m_cancellation,
            userFacingName(m_target));
        rename.finish();
        m_created = false;
    }

private:
    // Rows are sent in INSERTs of about this many bytes.
    static constexpr size_t batchBytes = 16 << 20;

    void dropTemporaryTable() noexcept
    {
        // Cleaning up must not stop at the cancellation that may have ended
        // the export.
        try {
            ClickHouseQuery drop(m_server, "DROP TABLE IF EXISTS " + chQualifiedName(m_temporary), Cancellation());
            drop.finish();
        } catch (const std::exception&) {
            // Nothing more can be done; the table's name marks it as ours.
        }
    }

    void send()
    {
        if (m_buffer.empty())
            return;
        ClickHouseQuery insert(m_server, "INSERT INTO " + chQualifiedName(m_temporary) + " FORMAT Native",
            m_cancellation, userFacingName(m_target), std::move(m_buffer));
        insert.finish();
        m_buffer.clear();
    }

    ClickHouseServer m_server;
    Cancellation m_cancellation;
    RemoteTableName m_target;
    RemoteTableName m_temporary;
    ChWritePlan m_plan;
    std::vector<std::string> m_names;
    std::vector<DuckLogicalType> m_types;
    std::string m_buffer;
    bool m_created = false;
};

} // namespace

std::string chQualifiedName(const RemoteTableName& name)
{
    return chQuoteIdentifier(name.database) + "." + chQuoteIdentifier(name.table);
}

ClickHouseService::ClickHouseService(ClickHouseServer server, Cancellation cancellation)
    : m_server(std::move(server))
    , m_cancellation(std::move(cancellation))
{
}

void ClickHouseService::testConnection()
{
    ClickHouseQuery query(m_server, "SELECT 1 FORMAT Native", m_cancellation);
    query.finish();
}

const std::vector<ClickHouseService::Column>& ClickHouseService::described(const RemoteTableName& name)
{
    return m_described.of(name, [&] {
        ClickHouseQuery query(
            m_server, "DESCRIBE TABLE " + chQualifiedName(name) + " FORMAT Native", m_cancellation, userFacingName(name));
        std::vector<Column> columns;
        while (const ChBlock* block = query.nextBlock()) {
            if (block->columns.size() < 2 || block->columns[0].type.kind != ChType::Kind::string
                || block->columns[1].type.kind != ChType::Kind::string)
                throw remotefailure::protocolError(m_server.failureServer(), "DESCRIBE TABLE answered in an unknown shape");
            for (uint64_t row = 0; row < block->rows; ++row)
                columns.push_back({std::string(block->columns[0].data.strings[row]),
                    parseChType(block->columns[1].data.strings[row])});
        }
        return columns;
    });
}

std::vector<RemoteColumn> ClickHouseService::describeTable(const RemoteTableName& name)
{
    std::vector<RemoteColumn> columns;
    for (const Column& column : described(name))
        columns.push_back({column.name, duckTypeOf(column.type)});
    return columns;
}

std::unique_ptr<RemoteRowReader> ClickHouseService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, std::optional<uint64_t> rowLimit)
{
    const std::vector<Column>& all = described(name);
    std::string select;
    std::vector<std::string> declared;
    for (const size_t index : columns) {
        if (index >= all.size())
            throw EngineFailure(errorcode::internalError, "A scan asked for a column the table does not have");
        select += (select.empty() ? "" : ", ") + chSelectExpression(all[index].type, chQuoteIdentifier(all[index].name));
        declared.push_back(duckTypeText(duckTypeOf(all[index].type).handle()));
    }
    std::string sql = "SELECT " + select + " FROM " + chQualifiedName(name);
    if (rowLimit)
        sql += " LIMIT " + std::to_string(*rowLimit);
    sql += " FORMAT Native";
    auto query = std::make_unique<ClickHouseQuery>(m_server, sql, m_cancellation, userFacingName(name));
    return std::make_unique<ChScanReader>(std::move(query), std::move(declared), m_server.failureServer());
}

DuckLogicalType ClickHouseService::writableType(duckdb_logical_type type) const { return chWritableType(type); }

std::unique_ptr<RemoteTableWriter> ClickHouseService::createTable(const RemoteTableName& name,
    const std::vector<RemoteColumn>& columns)
{
    return std::make_unique<ChTableWriter>(m_server, m_cancellation, name, columns);
}

} // namespace cvorn
