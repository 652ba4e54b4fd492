#include "PostgresService.h"

#include "PgExportTypes.h"
#include "PgTypes.h"

#include "Connectors/ColumnWriter.h"
#include "Connectors/GroupedAnswer.h"
#include "Connectors/PlanSql.h"

#include "CVornCore/Remote/RemoteTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>

namespace cvorn {

namespace {

// The signature that opens a binary COPY stream, then its flags and the
// length of its header extension.
constexpr std::string_view copySignature{"PGCOPY\n\377\r\n\0", 11};

std::string userFacingName(const RemoteTableName& name) { return name.schema + "." + name.table; }

// How the server compares a column, as far as a plan may compare it: where
// its answers and order are DuckDB's for the DuckDB type the column becomes.
enum class PgOperand {
    none,
    integer,
    floating,
    // text and varchar under the "C" collation, which orders by bytes as
    // DuckDB does (char(n) ignores trailing blanks, and the other types read
    // as text compare as themselves: they are not plan operands).
    text,
    boolean,
    date,
    timestamp,
};

PgOperand operandOf(const PgColumnPlan& column)
{
    if (column.isArray || column.readAsText)
        return PgOperand::none;
    switch (column.value.kind) {
    case PgValueKind::int2:
    case PgValueKind::int4:
    case PgValueKind::int8: return PgOperand::integer;
    case PgValueKind::float4:
    case PgValueKind::float8: return PgOperand::floating;
    case PgValueKind::text:
        return column.typeOid == 25 || column.typeOid == 1043 ? PgOperand::text : PgOperand::none;
    case PgValueKind::boolean: return PgOperand::boolean;
    case PgValueKind::date: return PgOperand::date;
    case PgValueKind::timestamp: return PgOperand::timestamp;
    default: return PgOperand::none;
    }
}

// What a sum or an average of a column adds up: whole numbers (exactly, as
// numeric), floats (in double precision, as DuckDB), or a numeric(p, s)
// column read as DECIMAL(p, s) (exactly; its NaN, NULL to DuckDB, left out).
enum class PgSummand { none, integer, floating, decimal };

PgSummand summandOf(const PgColumnPlan& column)
{
    if (column.isArray || column.readAsText)
        return PgSummand::none;
    switch (column.value.kind) {
    case PgValueKind::int2:
    case PgValueKind::int4:
    case PgValueKind::int8: return PgSummand::integer;
    case PgValueKind::float4:
    case PgValueKind::float8: return PgSummand::floating;
    case PgValueKind::numericDecimal: return PgSummand::decimal;
    default: return PgSummand::none;
    }
}

// A float8 constant of exactly 2^exponent.
std::string powerOfTwo(int exponent) { return "'" + finiteDoubleText(std::ldexp(1.0, exponent)).value() + "'::float8"; }

// The sum of the float8 values `value` (SQL) as DuckDB adds floats, never
// failing: PostgreSQL's sum of floats fails "value out of range: overflow"
// where DuckDB's becomes an infinity. Values below 2^512 add up as they
// are (no such sum overflows); the others, infinities and NaN scaled by
// 2^-600 (exactly: they stay far above the subnormals) in a sum of their
// own, which comes back as an infinity when it is beyond the doubles, as
// DuckDB's would. A NULL only when every value is; 0, never -0, for zeros
// (DuckDB's sum starts at 0).
std::string pgFloatSum(const std::string& value)
{
    const std::string small = "sum(" + value + ") FILTER (WHERE abs(" + value + ") < " + powerOfTwo(512) + ")";
    const std::string big = "sum(" + value + " * " + powerOfTwo(-600) + ") FILTER (WHERE NOT abs(" + value + ") < "
        + powerOfTwo(512) + ")";
    return "CASE WHEN " + big + " IS NULL THEN " + small + " + 0 WHEN " + big + " = 'NaN' THEN " + big
        + " WHEN abs(" + big + ") < " + powerOfTwo(424) + " THEN COALESCE(" + small + ", 0) + " + big + " * "
        + powerOfTwo(600) + " WHEN " + big + " > 0 THEN 'Infinity'::float8 ELSE '-Infinity'::float8 END";
}

// `value` as a constant of a column of `operand`, compared there as DuckDB
// compares it with the column's values; none where it would not be.
std::optional<std::string> pgConstant(PgOperand operand, const CAnyDBValue& value, const PgConnection* connection)
{
    switch (operand) {
    case PgOperand::integer:
        // Beyond BIGINT DuckDB and the server compare by other rules.
        if (value.getType() == CCastableTypeId::UBIGINT && value.getUBigInt() > uint64_t(INT64_MAX))
            return std::nullopt;
        return integerText(value);
    case PgOperand::floating:
        // A real compared with a double is widened to double on both sides.
        if (value.getType() == CCastableTypeId::DOUBLE)
            if (auto text = finiteDoubleText(value.getDouble()))
                return "'" + *text + "'::float8";
        if (value.getType() == CCastableTypeId::FLOAT)
            if (auto text = finiteDoubleText(value.getFloat()))
                return "'" + *text + "'::float4";
        return std::nullopt;
    case PgOperand::text:
        if (value.getType() != CCastableTypeId::STRING || value.getString().find('\0') != std::string::npos)
            return std::nullopt;
        return connection ? connection->quoteLiteral(value.getString()) : std::string();
    case PgOperand::boolean:
        if (value.getType() != CCastableTypeId::BOOL)
            return std::nullopt;
        return value.getBool() ? "TRUE" : "FALSE";
    case PgOperand::date:
        if (value.getType() != CCastableTypeId::DATE)
            return std::nullopt;
        if (auto text = isoDateText(value.getInt()))
            return "DATE '" + *text + "'";
        return std::nullopt;
    case PgOperand::timestamp:
        if (value.getType() != CCastableTypeId::TIMESTAMP)
            return std::nullopt;
        if (auto text = isoTimestampText(value.getBigInt()))
            return "TIMESTAMP '" + *text + "'";
        return std::nullopt;
    case PgOperand::none: break;
    }
    return std::nullopt;
}

class PgPlanDialect : public PlanSqlDialect {
public:
    PgPlanDialect(const PgConnection& connection, const std::vector<PgColumnPlan>& columns)
        : m_connection(connection)
        , m_columns(columns)
    {
    }
    std::string operand(size_t column) override
    {
        const PgColumnPlan& plan = m_columns.at(column);
        return m_connection.quoteIdentifier(plan.name) + (operandOf(plan) == PgOperand::text ? " COLLATE \"C\"" : "");
    }
    // A numeric(p, s) column's NaN is NULL to DuckDB: counts and sums
    // leave it out. A sum of whole numbers is exact (numeric: its sum of a
    // bigint is a numeric already, of an integer a bigint), of floats in
    // double precision, of numeric exact.
    std::string aggregate(const RemoteAggregate& aggregate) override
    {
        const PgColumnPlan& plan = m_columns.at(aggregate.column);
        const std::string column = m_connection.quoteIdentifier(plan.name);
        const PgSummand summand = summandOf(plan);
        const std::string value = summand == PgSummand::decimal ? "NULLIF(" + column + ", 'NaN')" : column;
        switch (aggregate.function) {
        case RemoteAggregate::Function::count: return "count(" + value + ")";
        case RemoteAggregate::Function::sum: return sum(summand, value);
        case RemoteAggregate::Function::average:
            return sum(summand, value) + ", count(" + value + ")";
        default: return PlanSqlDialect::aggregate(aggregate);
        }
    }
    std::string value(const CAnyDBValue& value, size_t column) override
    {
        std::optional<std::string> constant = pgConstant(operandOf(m_columns.at(column)), value, &m_connection);
        if (!constant)
            throw EngineFailure(errorcode::internalError, "A plan compares a column with a value it cannot state");
        return *constant;
    }

private:
    static std::string sum(PgSummand summand, const std::string& value)
    {
        switch (summand) {
        case PgSummand::integer: return "sum(" + value + ")::numeric";
        case PgSummand::floating: return pgFloatSum(value + "::float8");
        case PgSummand::decimal: return "sum(" + value + ")";
        case PgSummand::none: break;
        }
        throw EngineFailure(errorcode::internalError, "A plan sums a column this service does not add up");
    }

    const PgConnection& m_connection;
    const std::vector<PgColumnPlan>& m_columns;
};

// Reads the rows of one binary COPY out of the connection, which it owns the
// use of until the copy ends.
class PgCopyReader : public RemoteRowReader {
public:
    // `plans`: the copy's fields; `answer` says how the delivered columns
    // are made of them (for a grouping with averages; empty: as they are).
    PgCopyReader(PgConnection& connection, std::vector<PgColumnPlan> plans, GroupedAnswer answer = {})
        : m_connection(connection)
        , m_plans(std::move(plans))
        , m_answer(std::move(answer))
    {
        if (m_answer.hasAverages())
            for (const PgColumnPlan& plan : m_plans)
                m_fieldTypes.push_back(duckTypeOf(plan));
    }
    ~PgCopyReader() override
    {
        if (!m_ended)
            m_connection.abandon();
    }

    idx_t read(duckdb_data_chunk chunk) override
    {
        return m_answer.read(chunk, m_fieldTypes, [this](duckdb_data_chunk fields) { return readFields(fields); });
    }

private:
    idx_t readFields(duckdb_data_chunk chunk)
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
                    countRemoteBytes(message->size());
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
    const GroupedAnswer m_answer;
    // The fields' DuckDB types, for an answer with averages.
    std::vector<DuckLogicalType> m_fieldTypes;
    // The part of the current copy message not read yet (libpq's buffer,
    // valid until the next message is taken).
    PgWireReader m_pending;
    bool m_headerRead = false;
    bool m_ended = false;
};

// A COPY's rows read out of a connection the reader shares with the split
// scan it is a part of (the first part's connection holds the snapshot the
// others import, so it stays open as long as the scan).
class PgPartReader : public RemoteRowReader {
public:
    PgPartReader(std::shared_ptr<PgConnection> connection, std::vector<PgColumnPlan> plans)
        : m_connection(std::move(connection))
        , m_reader(*m_connection, std::move(plans))
    {
    }
    idx_t read(duckdb_data_chunk chunk) override { return m_reader.read(chunk); }

private:
    // Declared first: the reader stops its copy before the connection closes.
    std::shared_ptr<PgConnection> m_connection;
    PgCopyReader m_reader;
};

// A scan in parts of the table's pages, each part a COPY of its own on a
// connection of its own, all of them in the snapshot the first connection
// exported (a repeatable-read transaction each): the parts' rows are exactly
// those of one read of the table, whatever was written meanwhile. Every
// connection holds the table's ACCESS SHARE lock from before the scan is
// made until it ends (openSplitConnections), so no TRUNCATE, ALTER or DROP
// can queue between two parts' locks.
class PgSplitScan : public RemoteSplitScan {
public:
    PgSplitScan(std::vector<std::shared_ptr<PgConnection>> connections, std::vector<std::string> copies,
        std::vector<PgColumnPlan> columns, std::string table)
        : m_connections(std::move(connections))
        , m_copies(std::move(copies))
        , m_columns(std::move(columns))
        , m_table(std::move(table))
    {
    }

    [[nodiscard]] size_t splits() const override { return m_copies.size(); }

    std::unique_ptr<RemoteRowReader> open(size_t index) override
    {
        const std::shared_ptr<PgConnection>& connection = m_connections.at(index);
        connection->startCopyOut(m_copies.at(index), m_table);
        return std::make_unique<PgPartReader>(connection, m_columns);
    }

private:
    // Each part's, kept (with its transaction, lock and snapshot) as long
    // as the scan.
    const std::vector<std::shared_ptr<PgConnection>> m_connections;
    const std::vector<std::string> m_copies;
    const std::vector<PgColumnPlan> m_columns;
    const std::string m_table;
};

// A connection of a split scan in its read-only repeatable-read
// transaction, the table locked in ACCESS SHARE mode (`lockTable`), every
// later wait for a lock bounded by the server's lock timeout. The first
// connection waits for its lock that long and then exports its snapshot;
// the others take theirs at once or not at all (NOWAIT: a conflicting lock
// queued behind the first one's would make them wait on a scan that cannot
// end before they read) and import the first one's snapshot.
std::shared_ptr<PgConnection> beginSplitConnection(const PostgresServer& server, const Cancellation& cancellation,
    const std::string& lockTable, std::string_view table, const std::optional<std::string>& snapshot)
{
    auto connection = std::make_shared<PgConnection>(server, cancellation);
    (void)connection->exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    // Statements that take no snapshot (a query would, and a snapshot can
    // then no longer be imported): the setting is the engine's own digits.
    (void)connection->exec("SET LOCAL lock_timeout = '" + server.lockTimeoutSetting() + "'");
    // The lock comes before the snapshot: a TRUNCATE committed between the
    // two would leave the snapshot an empty table.
    (void)connection->exec(lockTable + (snapshot ? " NOWAIT" : ""), {}, table);
    if (snapshot)
        (void)connection->exec("SET TRANSACTION SNAPSHOT " + connection->quoteLiteral(*snapshot));
    return connection;
}

// Up to `parts` connections of a split scan (beginSplitConnection), the
// first one's first: the ones that could be made. A part that cannot
// connect (a role's or the server's connection limit), or cannot take its
// lock at once, is left out: the split is a speed-up, and the others share
// its pages. None when the first cannot begin (the caller reads the table
// in one piece on its own connection) but for a cancellation and a lock
// the first did not get in time, which fail the scan.
std::vector<std::shared_ptr<PgConnection>> openSplitConnections(const PostgresServer& server,
    const Cancellation& cancellation, const std::string& lockTable, std::string_view table, size_t parts)
{
    const auto mustFail = [](const EngineFailure& failure) {
        return failure.code() == errorcode::taskCancelled || failure.code() == errorcode::connectionTableLocked;
    };
    std::vector<std::shared_ptr<PgConnection>> connections;
    std::string snapshot;
    try {
        connections.push_back(beginSplitConnection(server, cancellation, lockTable, table, std::nullopt));
        snapshot = connections.front()->exec("SELECT pg_export_snapshot()").text(0, 0);
    } catch (const EngineFailure& failure) {
        if (mustFail(failure))
            throw;
        return {};
    }
    // The others at once, each on a thread of its own: a connection costs
    // a few round trips (and a TLS handshake) to the server.
    std::vector<std::shared_ptr<PgConnection>> others(parts - 1);
    std::vector<std::exception_ptr> failures(parts - 1);
    {
        std::vector<std::thread> threads;
        threads.reserve(parts - 1);
        for (size_t part = 1; part < parts; ++part)
            threads.emplace_back([&, part] {
                try {
                    others[part - 1] = beginSplitConnection(server, cancellation, lockTable, table, snapshot);
                } catch (const EngineFailure& failure) {
                    if (failure.code() == errorcode::taskCancelled)
                        failures[part - 1] = std::current_exception();
                } catch (...) {
                    failures[part - 1] = std::current_exception();
                }
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (std::shared_ptr<PgConnection>& connection : others)
        if (connection)
            connections.push_back(std::move(connection));
    return connections;
}

// A part of a split scan covers at least this many pages (8 MiB of the usual
// 8 KiB pages): below that, the connections cost more than the threads give.
constexpr int64_t pagesPerSplit = 1024;

// The page where part `index` of `parts` begins.
int64_t firstPageOf(int64_t pages, size_t parts, size_t index)
{
    return pages * static_cast<int64_t>(index) / static_cast<int64_t>(parts);
}

// Part `index` of `parts` by its rows' places (ctid, which a server from 14
// on reads as a range of pages): the first part from the table's start, the
// last to its end, whatever it grew to.
std::string splitConditionSql(int64_t pages, size_t parts, size_t index)
{
    std::string condition;
    if (index > 0)
        condition = "ctid >= '(" + std::to_string(firstPageOf(pages, parts, index)) + ",0)'";
    if (index + 1 < parts)
        condition += (condition.empty() ? "" : " AND ") + std::string("ctid < '(")
            + std::to_string(firstPageOf(pages, parts, index + 1)) + ",0)'";
    return condition;
}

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
        // every refresh. Off, each scan starts at the table's beginning. No
        // statement waits for a lock longer than the lock timeout.
        (void)m_connection->exec(
            "SELECT set_config('synchronize_seqscans', 'off', false), set_config('lock_timeout', $1, false)",
            {m_server.lockTimeoutSetting()});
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

bool PostgresService::computes(const RemoteTableName& name, const RemotePlan& plan)
{
    const std::vector<PgColumnPlan>& columns = described(name).plans;
    const auto operand = [&](size_t column) {
        return column < columns.size() ? operandOf(columns[column]) : PgOperand::none;
    };
    for (const RemoteCondition& condition : plan.conditions) {
        // Its years before the first have no year 0, and an infinite date
        // has no year it could cast: DuckDB's differ.
        if (condition.part != RemoteCondition::DatePart::none)
            return false;
        const PgOperand kind = operand(condition.column);
        if (kind == PgOperand::none)
            return false;
        for (const CAnyDBValue& value : condition.values)
            if (!pgConstant(kind, value, nullptr))
                return false;
    }
    for (const RemoteSortKey& key : plan.order)
        if (operand(key.column) == PgOperand::none)
            return false;
    if (!plan.grouping)
        return true;
    // Groups and distinct values by equality DuckDB shares (no floats:
    // -0 and 0 are one group there too, but which one it shows is not
    // told); PostgreSQL has no MIN or MAX of a boolean.
    const auto groupable = [&](size_t column) {
        const PgOperand kind = operand(column);
        return kind != PgOperand::none && kind != PgOperand::floating;
    };
    for (const size_t key : plan.grouping->keys)
        if (!groupable(key))
            return false;
    for (const RemoteAggregate& aggregate : plan.grouping->aggregates) {
        if (aggregate.column >= columns.size())
            return false;
        using Function = RemoteAggregate::Function;
        switch (aggregate.function) {
        case Function::count: break;
        // Of whole numbers, floats (added up in their order, as DuckDB's own
        // parallel sums are) and numeric(p, s).
        case Function::sum:
        case Function::average:
            if (summandOf(columns[aggregate.column]) == PgSummand::none)
                return false;
            break;
        case Function::min:
        case Function::max:
            if (operand(aggregate.column) == PgOperand::boolean)
                return false;
            [[fallthrough]];
        case Function::countDistinct:
            if (!groupable(aggregate.column))
                return false;
            break;
        }
    }
    return plan.order.empty();
}

PostgresService::ScanSelect PostgresService::scanSelect(
    const RemoteTableName& name, const std::vector<size_t>& columns, const RemotePlan& plan, PlanSqlDialect& dialect)
{
    const std::vector<PgColumnPlan>& plans = described(name).plans;
    PgConnection& pg = connection();
    ScanSelect out;
    std::string select;
    for (const size_t index : columns) {
        if (plan.grouping) {
            const RemoteGrouping& grouping = *plan.grouping;
            if (index >= grouping.names.size())
                throw EngineFailure(errorcode::internalError, "A scan asked for a column the grouping does not have");
            select += (select.empty() ? "" : ", ") + groupedColumnSql(grouping, index, dialect);
            // A count is a bigint (int8); a sum of whole numbers a numeric
            // read as HUGEINT, of floats a float8, of numeric(p, s) one read
            // as DECIMAL(38, s); an average its sum and its count; a key, a
            // minimum or a maximum is its column's.
            const PgColumnPlan& column = plans.at(grouping.tableColumnOf(index));
            const std::string& output = grouping.names[index];
            const auto sumColumn = [&] {
                switch (summandOf(column)) {
                case PgSummand::integer: return pgWholeNumericColumn(output);
                case PgSummand::floating: return planPgColumn(output, 701, -1);
                case PgSummand::decimal: return pgDecimalSumColumn(output, column.value.scale);
                case PgSummand::none: break;
                }
                throw EngineFailure(errorcode::internalError, "A scan sums a column its service does not add up");
            };
            switch (grouping.typeOf(index)) {
            case RemoteGrouping::Type::bigint: out.columns.push_back(planPgColumn(output, 20, -1)); break;
            case RemoteGrouping::Type::sum: out.columns.push_back(sumColumn()); break;
            case RemoteGrouping::Type::average: {
                const std::optional<AverageArithmetic> arithmetic = averageArithmeticOf(duckTypeOf(column).handle());
                if (!arithmetic)
                    throw EngineFailure(errorcode::internalError, "A scan averages a column DuckDB does not average");
                out.columns.push_back(sumColumn());
                out.columns.push_back(planPgColumn(output, 20, -1));
                out.answer.addAverage(*arithmetic);
                continue;
            }
            case RemoteGrouping::Type::ofColumn: out.columns.push_back(column); break;
            }
            out.answer.addColumn();
            continue;
        }
        if (index >= plans.size())
            throw EngineFailure(errorcode::internalError, "A scan asked for a column the table does not have");
        const PgColumnPlan& column = plans[index];
        select += (select.empty() ? "" : ", ") + pg.quoteIdentifier(column.name) + (column.readAsText ? "::text" : "");
        out.columns.push_back(column);
    }
    out.sql = "SELECT " + select + " FROM " + qualifiedName(name) + planWhereSql(plan, dialect);
    return out;
}

std::unique_ptr<RemoteRowReader> PostgresService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, const RemotePlan& plan, std::optional<uint64_t> rowLimit)
{
    PgConnection& pg = connection();
    PgPlanDialect dialect(pg, described(name).plans);
    ScanSelect select = scanSelect(name, columns, plan, dialect);
    std::string query = select.sql + planOrderSql(plan, dialect);
    if (rowLimit)
        query += " LIMIT " + std::to_string(*rowLimit);
    pg.startCopyOut("COPY (" + query + ") TO STDOUT (FORMAT binary)", userFacingName(name));
    return std::make_unique<PgCopyReader>(pg, std::move(select.columns), std::move(select.answer));
}

std::unique_ptr<RemoteSplitScan> PostgresService::scanInSplits(const RemoteTableName& name,
    const std::vector<size_t>& columns, const RemotePlan& plan, size_t maxSplits)
{
    // An order or a grouping the server computes in one piece; before 14 a
    // range of places is a filter over the whole table, read once a part.
    PgConnection& pg = connection();
    if (plan.grouping || !plan.order.empty() || pg.serverVersion() < 140000 || maxSplits < 2)
        return nullptr;
    // Only a table's own pages: a view, a partitioned table or a foreign one
    // has none to split.
    const PgResult size = pg.exec("SELECT relkind::text, pg_relation_size(oid) / current_setting('block_size')::bigint"
                                  " FROM pg_class WHERE oid = to_regclass($1)",
        {qualifiedName(name)}, userFacingName(name));
    if (size.rows() != 1 || size.text(0, 0) != "r" || size.isNull(0, 1))
        return nullptr;
    const int64_t pages = std::stoll(size.text(0, 1));
    const size_t wanted = std::min<size_t>(maxSplits, static_cast<size_t>(std::max<int64_t>(pages / pagesPerSplit, 1)));
    if (wanted < 2)
        return nullptr;
    PgPlanDialect dialect(pg, described(name).plans);
    ScanSelect select = scanSelect(name, columns, plan, dialect);
    std::vector<std::shared_ptr<PgConnection>> connections = openSplitConnections(m_server, m_cancellation,
        "LOCK TABLE " + qualifiedName(name) + " IN ACCESS SHARE MODE", userFacingName(name), wanted);
    if (connections.empty())
        return nullptr;
    // The pages are cut among the connections there are (one alone reads
    // them all, its lock and snapshot already taken).
    const size_t parts = connections.size();
    std::vector<std::string> copies;
    for (size_t part = 0; part < parts; ++part) {
        const std::string range = splitConditionSql(pages, parts, part);
        copies.push_back("COPY (" + select.sql
            + (range.empty() ? "" : (plan.conditions.empty() ? " WHERE " : " AND ") + range)
            + ") TO STDOUT (FORMAT binary)");
    }
    return std::make_unique<PgSplitScan>(
        std::move(connections), std::move(copies), std::move(select.columns), userFacingName(name));
}

DuckLogicalType PostgresService::writableType(duckdb_logical_type type) const { return pgWritableType(type); }

std::unique_ptr<RemoteTableWriter> PostgresService::createTable(const RemoteTableName& name,
    const std::vector<RemoteColumn>& columns)
{
    const std::string qualified = qualifiedName(name);
    return std::make_unique<PgTableWriter>(connection(), qualified, userFacingName(name), columns);
}

} // namespace cvorn
