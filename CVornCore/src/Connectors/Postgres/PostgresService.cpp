#include "PostgresService.h"

#include "PgExportTypes.h"
#include "PgTypes.h"

#include "Connectors/ColumnWriter.h"

#include <cstring>

namespace cvorn {

namespace {

// The signature that opens a binary COPY stream, then its flags and the
// length of its header extension.
constexpr std::string_view copySignature{"PGCOPY\n\377\r\n\0", 11};

std::string userFacingName(const RemoteTableName& name) { return name.schema + "." + name.table; }

// Reads the rows of one binary COPY out of the connection, which it owns the
// use of until the copy ends.
class PgCopyReader : public RemoteRowReader {
public:
    PgCopyReader(PgConnection& connection, std::vector<PgColumnPlan> plans)
        : m_connection(connection)
        , m_plans(std::move(plans))
    {
    }
    ~PgCopyReader() override
    {
        if (!m_ended)
            m_connection.abandon();
    }

    idx_t read(duckdb_data_chunk chunk) override
    {
        const idx_t capacity = duckdb_vector_size();
        std::vector<ColumnWriter> columns;
        for (idx_t i = 0; i < m_plans.size(); ++i)
            columns.emplace_back(duckdb_data_chunk_get_vector(chunk, i));
        idx_t rows = 0;
        try {
            while (rows < capacity && !m_ended) {
                if (m_pending.empty()) {
                    const auto message = m_connection.nextCopyMessage();
                    if (!message) {
                        m_ended = true;
                        break;
                    }
                    m_pending = PgWireReader(*message);
                    if (!m_headerRead)
                        readHeader();
                    continue;
                }
                if (readTuple(columns, rows))
                    ++rows;
            }
        } catch (const PgDecodeError& error) {
            m_connection.abandon();
            m_ended = true;
            throw remotefailure::protocolError(m_connection.server().failureServer(), error.what());
        }
        duckdb_data_chunk_set_size(chunk, rows);
        return rows;
    }

private:
    void readHeader()
    {
        if (m_pending.take(copySignature.size()) != copySignature)
            throw PgDecodeError("the copy does not start with the binary signature");
        (void)m_pending.next<int32_t>(); // flags: no OIDs are asked for
        const int32_t extension = m_pending.next<int32_t>();
        if (extension < 0)
            throw PgDecodeError("the copy header has a negative extension length");
        (void)m_pending.take(size_t(extension));
        m_headerRead = true;
    }

    // One tuple into row `row`; false for the end marker.
    bool readTuple(std::vector<ColumnWriter>& columns, idx_t row)
    {
        const int16_t fields = m_pending.next<int16_t>();
        if (fields == -1) {
            m_pending = PgWireReader();
            return false;
        }
        if (fields != static_cast<int16_t>(m_plans.size()))
            throw PgDecodeError("a row of the copy has " + std::to_string(fields) + " fields, not "
                + std::to_string(m_plans.size()));
        for (size_t i = 0; i < m_plans.size(); ++i) {
            const int32_t length = m_pending.next<int32_t>();
            if (length < 0)
                columns[i].setNull(row);
            else
                decodePgField(m_plans[i], m_pending.take(size_t(length)), columns[i], row);
        }
        return true;
    }

    PgConnection& m_connection;
    const std::vector<PgColumnPlan> m_plans;
    // The part of the current copy message not read yet (libpq's buffer,
    // valid until the next message is taken).
    PgWireReader m_pending;
    bool m_headerRead = false;
    bool m_ended = false;
};

// Writes a new table inside one transaction; see PostgresService.h.
class PgTableWriter : public RemoteTableWriter {
public:
    // `columns` carry writable types (pgWritableType).
    PgTableWriter(PgConnection& connection, const std::string& qualifiedName, const std::string& displayName,
        const std::vector<RemoteColumn>& columns)
        : m_connection(connection)
    {
        std::string definition;
        for (const RemoteColumn& column : columns) {
            definition += (definition.empty() ? "" : ", ") + connection.quoteIdentifier(column.name) + " "
                + pgColumnTypeOf(column.type.handle());
            m_types.push_back(pgWritableType(column.type.handle()));
        }
        try {
            (void)connection.exec("BEGIN");
            (void)connection.exec("CREATE TABLE " + qualifiedName + " (" + definition + ")", {}, displayName);
            connection.startCopyIn("COPY " + qualifiedName + " FROM STDIN (FORMAT binary)");
        } catch (...) {
            // The transaction is open: only closing the connection ends it here.
            connection.abandon();
            throw;
        }
        m_open = true;
        m_buffer.append(copySignature);
        m_buffer.append(8, '\0'); // no flags, no header extension
    }
    ~PgTableWriter() override
    {
        // Closing the connection without a commit rolls everything back.
        if (m_open)
            m_connection.abandon();
    }

    void write(duckdb_data_chunk chunk) override
    {
        const idx_t rows = duckdb_data_chunk_get_size(chunk);
        const auto fields = static_cast<int16_t>(m_types.size());
        for (idx_t row = 0; row < rows; ++row) {
            m_buffer.push_back(static_cast<char>((fields >> 8) & 0xff));
            m_buffer.push_back(static_cast<char>(fields & 0xff));
            for (idx_t column = 0; column < m_types.size(); ++column)
                appendPgField(duckdb_data_chunk_get_vector(chunk, column), m_types[column].handle(), row, m_buffer);
        }
        if (m_buffer.size() >= flushBytes)
            sendBuffer();
    }

    void commit() override
    {
        m_buffer.append("\xff\xff", 2); // the end marker
        sendBuffer();
        m_connection.endCopyIn();
        (void)m_connection.exec("COMMIT");
        m_open = false;
    }

private:
    // Rows are sent in batches of about this many bytes.
    static constexpr size_t flushBytes = 1 << 20;

    void sendBuffer()
    {
        if (!m_buffer.empty())
            m_connection.putCopyData(m_buffer);
        m_buffer.clear();
    }

    PgConnection& m_connection;
    std::vector<DuckLogicalType> m_types;
    std::string m_buffer;
    bool m_open = false;
};

} // namespace

struct PostgresService::Described {
    std::vector<PgColumnPlan> plans;
};

PostgresService::PostgresService(PostgresServer server, Cancellation cancellation)
    : m_server(std::move(server))
    , m_cancellation(std::move(cancellation))
{
}

PostgresService::~PostgresService() = default;

PgConnection& PostgresService::connection()
{
    if (!m_connection || !m_connection->idle()) {
        m_connection.reset();
        m_connection = std::make_unique<PgConnection>(m_server, m_cancellation);
        // A large table's sequential scan starts where another scan of it
        // stands (synchronized scans), so a preview's first rows changed on
        // every refresh. Off, each scan starts at the table's beginning.
        (void)m_connection->exec("SET synchronize_seqscans = off");
    }
    return *m_connection;
}

void PostgresService::testConnection() { (void)connection().exec("SELECT 1"); }

std::string PostgresService::qualifiedName(const RemoteTableName& name)
{
    PgConnection& pg = connection();
    return pg.quoteIdentifier(name.schema) + "." + pg.quoteIdentifier(name.table);
}

const PostgresService::Described& PostgresService::described(const RemoteTableName& name)
{
    return *m_described.of(name, [&] {
        const PgResult result
            = connection().exec("SELECT * FROM " + qualifiedName(name) + " LIMIT 0", {}, userFacingName(name));
        auto described = std::make_shared<Described>();
        for (int i = 0; i < result.columns(); ++i)
            described->plans.push_back(
                planPgColumn(PQfname(result.get(), i), PQftype(result.get(), i), PQfmod(result.get(), i)));
        return std::shared_ptr<const Described>(std::move(described));
    });
}

std::vector<RemoteColumn> PostgresService::describeTable(const RemoteTableName& name)
{
    std::vector<RemoteColumn> columns;
    for (const PgColumnPlan& plan : described(name).plans)
        columns.push_back({plan.name, duckTypeOf(plan)});
    return columns;
}

std::unique_ptr<RemoteRowReader> PostgresService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, std::optional<uint64_t> rowLimit)
{
    const std::vector<PgColumnPlan>& plans = described(name).plans;
    PgConnection& pg = connection();
    std::vector<PgColumnPlan> selected;
    std::string select;
    for (const size_t index : columns) {
        if (index >= plans.size())
            throw EngineFailure(errorcode::internalError, "A scan asked for a column the table does not have");
        const PgColumnPlan& plan = plans[index];
        select += (select.empty() ? "" : ", ") + pg.quoteIdentifier(plan.name) + (plan.readAsText ? "::text" : "");
        selected.push_back(plan);
    }
    std::string query = "SELECT " + select + " FROM " + qualifiedName(name);
    if (rowLimit)
        query += " LIMIT " + std::to_string(*rowLimit);
    pg.startCopyOut("COPY (" + query + ") TO STDOUT (FORMAT binary)");
    return std::make_unique<PgCopyReader>(pg, std::move(selected));
}

DuckLogicalType PostgresService::writableType(duckdb_logical_type type) const { return pgWritableType(type); }

std::unique_ptr<RemoteTableWriter> PostgresService::createTable(const RemoteTableName& name,
    const std::vector<RemoteColumn>& columns)
{
    const std::string qualified = qualifiedName(name);
    return std::make_unique<PgTableWriter>(connection(), qualified, userFacingName(name), columns);
}

} // namespace cvorn
