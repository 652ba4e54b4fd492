/*
 * Reads, filters and writes Snowflake tables for the rest of the program. For a scan, the
 * described columns decide how cells are decoded and what a plan may compare; SnowflakePlanDialect
 * writes the plan as SQL and gathers its values as bindings, and the resulting statement feeds a
 * TextPageReader page by page. For a write, SnowflakeTableWriter batches the cells of DuckDB
 * chunks into INSERTs on a temporary table, and commit renames it. Both use the one client that
 * the service creates on first need. Readers and writers refer to that client, so the service must
 * outlive them.
 */
#include "SnowflakeService.h"

#include "Connectors/DuckTypes.h"
#include "Connectors/JsonText.h"
#include "Connectors/PlanSql.h"
#include "Connectors/TextPageReader.h"
#include "Connectors/VectorValues.h"

#include "CVornCore/Duck/DuckCellText.h"
#include "CVornCore/Sql/SqlQuoting.h"


namespace cvorn {

namespace {

// How a column of the SQL API's rowType is read.
TextColumnType snowflakeColumnType(const nlohmann::json& column)
{
    const std::string type = jsonText(column, "type");
    if (type == "fixed") {
        // A missing precision or scale counts as NUMBER(38,0), the widest form.
        const int precision = column.value("precision", 38);
        const int scale = column.value("scale", 0);
        // 18 digits always fit a signed 64-bit integer, while some 19-digit numbers do not. So
        // NUMBER(18,0) reads as an integer, but NUMBER(19,0) and NUMBER(10,2) read as decimals.
        if (scale == 0 && precision <= 18)
            return {TextCellKind::integer, 64};
        // 38 is the greatest width of a DuckDB decimal.
        return {TextCellKind::decimal, 64, static_cast<uint8_t>(std::min(precision, 38)), static_cast<uint8_t>(scale)};
    }
    if (type == "real")
        return {TextCellKind::real, 64};
    if (type == "boolean")
        return {TextCellKind::boolean};
    if (type == "date")
        return {TextCellKind::dayCount};
    if (type == "time")
        return {TextCellKind::timeSeconds};
    if (type == "timestamp_ntz")
        return {TextCellKind::epochSeconds};
    if (type == "timestamp_ltz")
        return {TextCellKind::epochSecondsTz};
    if (type == "timestamp_tz")
        return {TextCellKind::epochSecondsOffset};
    if (type == "binary")
        return {TextCellKind::hexBytes};
    // text, variant, object, array, geography: as text.
    return {TextCellKind::text};
}

// How a plan compares a column: a fixed column read as an integer has scale
// 0 and at most 18 digits.
BoundOperand operandOf(const SnowflakeColumn& column)
{
    // Relies on snowflakeColumnType having chosen the cell kind: decimals, including NUMBER(19,0),
    // get none and are not compared remotely.
    if (column.sqlType == "fixed")
        return column.type.kind == TextCellKind::integer ? BoundOperand::integer : BoundOperand::none;
    if (column.sqlType == "text")
        return BoundOperand::text;
    if (column.sqlType == "date")
        return BoundOperand::date;
    if (column.sqlType == "boolean")
        return BoundOperand::boolean;
    // Floats, times, timestamps, binary and semi-structured columns end here.
    return BoundOperand::none;
}

// A plan in Snowflake SQL: names in double quotes, text under the byte
// order, each value a typed binding of a "?" (numbered in the order the
// text holds them).
class SnowflakePlanDialect : public BoundValueDialect {
public:
    // Keeps a reference to the columns, so they must outlive the dialect. One dialect serves one
    // statement, because its bindings are numbered from 1 for that statement.
    explicit SnowflakePlanDialect(const std::vector<SnowflakeColumn>& columns)
        : m_columns(columns)
    {
    }
    std::string operand(size_t column) override
    {
        // at() throws for an index beyond the described columns instead of reading past them.
        const SnowflakeColumn& described = m_columns.at(column);
        const std::string quoted = quoteIdentifier(described.name);
        // A text column NAME becomes "NAME" COLLATE 'utf8'; any other column is just its quoted
        // name.
        return cvorn::operandOf(described) == BoundOperand::text ? quoted + " COLLATE 'utf8'" : quoted;
    }
    std::string datePart(RemoteCondition::DatePart part, size_t column) override
    {
        // For a date column D and the year this gives YEAR("D").
        return std::string(datePartName(part, "YEAR", "MONTH", "DAY")) + "(" + operand(column) + ")";
    }

    [[nodiscard]] const nlohmann::json& bindings() const { return m_bindings; }

private:
    // This member hides the free function of the same name, which is why the calls spell out
    // cvorn::operandOf.
    BoundOperand operandOf(size_t column) override { return cvorn::operandOf(m_columns.at(column)); }
    std::string placeholder(BoundOperand kind, const std::string& text) override
    {
        // Whatever is not integer, text or date is bound as BOOLEAN, so a column whose operand is
        // none must not get this far.
        const char* type = kind == BoundOperand::integer ? "FIXED"
            : kind == BoundOperand::text                 ? "TEXT"
            : kind == BoundOperand::date                 ? "DATE"
                                                         : "BOOLEAN";
        // The key is the count so far plus one: the first value gets "1", the second "2".
        // Snowflake matches keys to the "?"s by position, so placeholders must be requested in the
        // order in which they appear in the SQL.
        m_bindings[std::to_string(m_bindings.size() + 1)] = {{"type", type}, {"value", text}};
        return "?";
    }

    const std::vector<SnowflakeColumn>& m_columns;
    // Starts as an object, not null, so that empty() and size() describe the values bound so far.
    nlohmann::json m_bindings = nlohmann::json::object();
};

// The form for SQL text: each part is quoted on its own, so a dot within a name does not split it.
std::string qualifiedName(const RemoteTableName& name)
{
    return quoteIdentifier(name.database) + "." + quoteIdentifier(name.schema) + "." + quoteIdentifier(name.table);
}

// The form for messages only; unquoted, it must not go into a statement.
std::string userFacingName(const RemoteTableName& name)
{
    return name.database + "." + name.schema + "." + name.table;
}

// A writable column: its Snowflake type and the SQL API's binding type for
// its values.
struct WrittenColumn {
    // Goes into the CREATE TABLE definition.
    std::string columnType;
    // Goes with each bound value, and is not always the column's type: a NUMBER(10,0) column takes
    // FIXED values.
    std::string bindingType;
};

// Integer widths are the digits of the largest value: a TINYINT reaches 127, so 3 digits, and a
// BIGINT needs 19. A DECIMAL(12,2) keeps its shape as NUMBER(12,2).
WrittenColumn writtenColumnOf(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN: return {"BOOLEAN", "BOOLEAN"};
    case DUCKDB_TYPE_TINYINT: return {"NUMBER(3,0)", "FIXED"};
    case DUCKDB_TYPE_SMALLINT: return {"NUMBER(5,0)", "FIXED"};
    case DUCKDB_TYPE_INTEGER: return {"NUMBER(10,0)", "FIXED"};
    case DUCKDB_TYPE_BIGINT: return {"NUMBER(19,0)", "FIXED"};
    case DUCKDB_TYPE_DECIMAL:
        return {"NUMBER(" + std::to_string(duckdb_decimal_width(type)) + "," + std::to_string(duckdb_decimal_scale(type)) + ")",
            "FIXED"};
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DOUBLE: return {"FLOAT", "REAL"};
    case DUCKDB_TYPE_BLOB: return {"BINARY", "BINARY"};
    case DUCKDB_TYPE_DATE: return {"DATE", "DATE"};
    case DUCKDB_TYPE_TIME: return {"TIME(9)", "TIME"};
    // All these units share nine fractional digits, enough for nanoseconds, so none loses
    // precision.
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_S:
    case DUCKDB_TYPE_TIMESTAMP_MS:
    case DUCKDB_TYPE_TIMESTAMP_NS: return {"TIMESTAMP_NTZ(9)", "TIMESTAMP_NTZ"};
    case DUCKDB_TYPE_TIMESTAMP_TZ: return {"TIMESTAMP_TZ(9)", "TIMESTAMP_TZ"};
    // Types not listed, such as HUGEINT and the unsigned integers, are stored as their text.
    default: return {"VARCHAR", "TEXT"};
    }
}

// Writes a new table under a temporary name in the destination's schema
// with multi-row INSERTs of bound values, renamed to the destination when
// complete; dropped if it never is.
class SnowflakeTableWriter : public RemoteTableWriter {
public:
    SnowflakeTableWriter(const SnowflakeClient& client, const remotefailure::Server& server, const RemoteTableName& name,
        const std::vector<RemoteColumn>& columns)
        : m_client(client)
        , m_target(name)
        , m_temporary{name.database, name.schema, temporaryExportTableName()}
    {
        // The rename below refuses a name taken meanwhile; this check only
        // spares writing rows that could never be kept.
        bool exists = true;
        try {
            const SnowflakeClient::Statement probe(client, "SELECT * FROM " + qualifiedName(name) + " LIMIT 0");
        } catch (const EngineFailure& failure) {
            // "Object … does not exist or not authorized."
            if (failure.detail("reason").find("does not exist") == std::string::npos)
                throw;
            // Snowflake gives the same message for a table the user may not see, so such a name
            // passes here and is left to the rename.
            exists = false;
        }
        if (exists)
            throw remotefailure::tableExists(server, userFacingName(name));
        std::string definition;
        std::string names;
        for (const RemoteColumn& column : columns) {
            // Kept in the order of the given columns: write pairs column c of a chunk with
            // m_columns[c], and the INSERT lists the names in the same order.
            m_columns.push_back(writtenColumnOf(column.type.handle()));
            definition += (definition.empty() ? "" : ", ") + quoteIdentifier(column.name) + " " + m_columns.back().columnType;
            names += (names.empty() ? "" : ", ") + quoteIdentifier(column.name);
        }
        m_insert = "INSERT INTO " + qualifiedName(m_temporary) + " (" + names + ") VALUES ";
        // With 10 columns, 16384 / 10 gives 1638 rows, or 16380 bindings. The inner max prevents a
        // division by zero; the outer one keeps one row per INSERT when there are more columns
        // than maximumBindings.
        m_rowsPerInsert = std::max<size_t>(1, maximumBindings / std::max<size_t>(1, columns.size()));
        m_created = true;
        try {
            client.execute("CREATE TABLE " + qualifiedName(m_temporary) + " (" + definition + ")");
        } catch (...) {
            // A create that failed on the way back may still have made the
            // table; the destructor does not run for a writer never made.
            dropTemporaryTable();
            throw;
        }
    }

    ~SnowflakeTableWriter() override
    {
        // Still set if commit was never called or its rename failed, so an abandoned export leaves
        // no partial table under the destination's name.
        if (m_created)
            dropTemporaryTable();
    }

    // Adds the chunk's rows to the pending batch and sends the batch whenever it is full. Rows may
    // still be pending on return; only commit sends the last ones. The chunk must hold at least as
    // many columns as the writer was made with.
    void write(duckdb_data_chunk chunk) override
    {
        const idx_t rows = duckdb_data_chunk_get_size(chunk);
        std::vector<duckdb_vector> vectors;
        std::vector<DuckLogicalType> types;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            vectors.push_back(duckdb_data_chunk_get_vector(chunk, c));
            types.emplace_back(duckdb_vector_get_column_type(vectors.back()));
        }
        for (idx_t row = 0; row < rows; ++row) {
            for (size_t c = 0; c < m_columns.size(); ++c) {
                // An absent value is a NULL. It still takes a binding, with a JSON null as its
                // value, so the "?"s and the numbers stay in step.
                std::optional<std::string> value = valueText(vectors[c], types[c].handle(), row);
                m_bytes += value ? value->size() : 0;
                // Numbering runs on across the rows of a batch: with 3 columns, the second row
                // takes "4" to "6".
                m_bindings[std::to_string(++m_bound)]
                    = {{"type", m_columns[c].bindingType}, {"value", value ? nlohmann::json(*value) : nlohmann::json()}};
            }
            // Checked after a complete row, so a batch never ends within a tuple. The byte limit
            // can therefore be exceeded by up to one row.
            if (++m_rows >= m_rowsPerInsert || m_bytes >= maximumBytes)
                send();
        }
    }

    void commit() override
    {
        // The pending rows must be in the table before it takes its final name.
        send();
        m_client.execute("ALTER TABLE " + qualifiedName(m_temporary) + " RENAME TO " + qualifiedName(m_target));
        // Cleared only after the rename succeeded; if it throws, the destructor still drops the
        // temporary table.
        m_created = false;
    }

private:
    // An INSERT binds at most this many values, or about this many bytes of them.
    static constexpr size_t maximumBindings = 16384;
    // 8 MiB of value text; the JSON and SQL around the values are not counted.
    static constexpr size_t maximumBytes = 8 << 20;

    // The binding text of a value: DuckDB's own text of it (timestamps
    // with a time zone in UTC, with the offset Snowflake reads), binary as
    // hexadecimal.
    std::optional<std::string> valueText(duckdb_vector vector, duckdb_logical_type type, idx_t row) const
    {
        // Checked first, because the data of a NULL cell in a DuckDB vector is not meaningful.
        if (!isValidCell(vector, row))
            return std::nullopt;
        const duckdb_type id = duckdb_get_type_id(type);
        if (id == DUCKDB_TYPE_BLOB) {
            static constexpr char hex[] = "0123456789ABCDEF";
            std::string text;
            for (const char byte : textCell(vector, row)) {
                // Byte 0x1F gives '1' and then 'F'. Without the cast to unsigned char, a byte of
                // 0x80 or more could be negative and index before the array.
                text.push_back(hex[static_cast<unsigned char>(byte) >> 4]);
                text.push_back(hex[static_cast<unsigned char>(byte) & 15]);
            }
            return text;
        }
        // Text is taken from the vector directly, without going through the formatter.
        if (id == DUCKDB_TYPE_VARCHAR)
            return std::string(textCell(vector, row));
        std::optional<std::string> text = m_text.text(vector, type, row);
        // m_text formats in UTC, so the offset reads "+00": "03:04:05+00" becomes "03:04:05
        // +00:00".
        if (text && id == DUCKDB_TYPE_TIMESTAMP_TZ && text->ends_with("+00"))
            text->replace(text->size() - 3, 3, " +00:00");
        return text;
    }

    void send()
    {
        // An INSERT without a tuple is not valid SQL. This happens for an empty export, or when
        // the last row written had just filled a batch.
        if (m_rows == 0)
            return;
        std::string sql = m_insert;
        std::string tuple = "(";
        for (size_t c = 0; c < m_columns.size(); ++c)
            tuple += c == 0 ? "?" : ", ?";
        tuple += ")";
        // Two rows of three columns give "(?, ?, ?), (?, ?, ?)", which matches bindings "1" to
        // "6".
        for (size_t row = 0; row < m_rows; ++row)
            sql += (row == 0 ? "" : ", ") + tuple;
        m_client.execute(sql, m_bindings);
        // The bindings and the counters are reset together: m_bound must start at 0 again so that
        // the next batch is numbered from "1". If execute throws, none of this is reached.
        m_bindings = nlohmann::json::object();
        m_rows = 0;
        m_bound = 0;
        m_bytes = 0;
    }

    // Called from the destructor and while the constructor is failing, so no exception may leave
    // it.
    void dropTemporaryTable() noexcept
    {
        // Cleaning up must not stop at the cancellation that may have ended
        // the export.
        try {
            // IF EXISTS, because a failed CREATE may or may not have made the table.
            m_client.uncancellable().execute("DROP TABLE IF EXISTS " + qualifiedName(m_temporary));
        } catch (const std::exception&) {
            // Nothing more can be done; the table's name marks it as ours.
        }
    }

    // Not owned; the destructor uses it too, so the client must still exist then.
    const SnowflakeClient& m_client;
    RemoteTableName m_target;
    RemoteTableName m_temporary;
    std::vector<WrittenColumn> m_columns;
    std::string m_insert;
    size_t m_rowsPerInsert = 1;
    DuckCellText m_text{"UTC"};
    nlohmann::json m_bindings = nlohmann::json::object();
    size_t m_rows = 0;
    size_t m_bound = 0;
    size_t m_bytes = 0;
    bool m_created = false;
};

} // namespace

SnowflakeService::SnowflakeService(SnowflakeAccount account, Cancellation cancellation)
    : m_account(std::move(account))
    , m_cancellation(std::move(cancellation))
{
}

// Creates the client on first use, so unsupported credentials or an unreadable key show up at the
// first request and not when the service is constructed. If that throws, m_client stays empty and
// the next call tries again.
const SnowflakeClient& SnowflakeService::client()
{
    if (!m_client)
        m_client = std::make_shared<SnowflakeClient>(
            m_account.account, m_account.credentials, m_account.endpoints, m_cancellation);
    return *m_client;
}

void SnowflakeService::testConnection()
{
    // Success means returning without an exception. The callback stops at the first row, and its
    // content is not looked at.
    client().run("SELECT 1", [](const std::vector<std::string>&, const SnowflakeClient::Row&) { return false; });
}

std::vector<SnowflakeColumn> SnowflakeService::describeColumns(const RemoteTableName& name)
{
    // An optional lets the Statement be built inside the try and read after it; it can be neither
    // copied nor assigned.
    std::optional<SnowflakeClient::Statement> statement;
    try {
        statement.emplace(client(), "SELECT * FROM " + qualifiedName(name) + " LIMIT 0");
    } catch (const EngineFailure& failure) {
        // "Object … does not exist or not authorized."
        if (failure.detail("reason").find("does not exist") != std::string::npos)
            throw remotefailure::tableNotFound(remotefailure::Server{"Snowflake", m_account.account, 443},
                name.database + "." + name.schema + "." + name.table, failure.detail("reason"));
        throw;
    }
    std::vector<SnowflakeColumn> columns;
    // The order of rowType is kept, because scans and plans refer to columns by their index in
    // this list.
    for (const nlohmann::json& column : statement->rowType())
        columns.push_back({jsonText(column, "name"), snowflakeColumnType(column), jsonText(column, "type")});
    return columns;
}

std::unique_ptr<RemoteRowReader> SnowflakeService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, const RemotePlan& plan, std::optional<uint64_t> rowLimit)
{
    const std::vector<SnowflakeColumn>& all = described(name);
    // The same dialect serves the select list and the conditions, so that the numbering of
    // placeholders continues through the whole statement.
    SnowflakePlanDialect dialect(all);
    // A grouped plan takes its select list from the grouping; otherwise the requested columns are
    // selected by their quoted names.
    TextScan scan = plan.grouping ? groupedTextScanOf(*plan.grouping, all, columns, dialect)
                                  : textScanOf(all, columns, [](const SnowflakeColumn& column) { return quoteIdentifier(column.name); });
    std::string sql = "SELECT " + scan.select + " FROM " + qualifiedName(name);
    if (!plan.empty())
        sql += planWhereSql(plan, dialect) + planOrderSql(plan, dialect);
    if (rowLimit)
        sql += " LIMIT " + std::to_string(*rowLimit);
    // With nothing bound, a null is passed, and the submission then leaves "bindings" out
    // altogether.
    auto statement = std::make_shared<SnowflakeClient::Statement>(client(), sql,
        dialect.bindings().empty() ? nlohmann::json() : dialect.bindings());
    const remotefailure::Server server{"Snowflake", m_account.account, 443};
    // The lambda shares ownership of the statement, which must live on after this method returns
    // because later pages are fetched through it.
    return std::make_unique<TextPageReader>(std::move(scan.types), std::move(scan.names),
        [statement]() -> std::optional<TextPage> { return statement->nextPartition(); }, server);
}

bool SnowflakeService::computes(const RemoteTableName& name, const RemotePlan& plan)
{
    const std::vector<SnowflakeColumn>& all = described(name);
    // Uses the same operandOf as the dialect, so what is accepted here is what scanTable later
    // writes and binds.
    return boundPlanFits(plan, all.size(), [&](size_t column) { return operandOf(all[column]); });
}

DuckLogicalType SnowflakeService::writableType(duckdb_logical_type type) const { return scalarWritableType(type); }

std::unique_ptr<RemoteTableWriter> SnowflakeService::createTable(const RemoteTableName& name,
    const std::vector<RemoteColumn>& columns)
{
    // Construction already checks the destination and creates the temporary table, so it can throw
    // before any row is written.
    return std::make_unique<SnowflakeTableWriter>(
        client(), remotefailure::Server{"Snowflake", m_account.account, 443}, name, columns);
}

} // namespace cvorn
