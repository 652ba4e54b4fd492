#include "ClickHouseService.h"

#include "Connectors/DuckTypes.h"
#include "Connectors/GroupedAnswer.h"
#include "Connectors/PlanSql.h"

#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Remote/RemoteTransfer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace cvorn {

namespace {

std::string userFacingName(const RemoteTableName& name) { return name.database + "." + name.table; }

// `floating`: a sort key and a condition, never a group key, a distinct
// count or an extreme (NaN is equal to nothing there, and which of -0 and 0
// a group shows is not told). Ascending, ClickHouse orders values, NaN,
// NULL, as DuckDB does; descending it still puts NaN after the values,
// where DuckDB (NaN the greatest) puts it first: see ChPlanDialect::sortKey.
// In a condition NaN is greater than every number to DuckDB and compares
// false to ClickHouse: see ChPlanDialect::comparison.
enum class ChOperand { none, signedInteger, unsignedInteger, string, date, floating };

ChOperand operandOf(const ChType& type)
{
    const ChType& value = type.kind == ChType::Kind::nullable && type.inner ? *type.inner : type;
    switch (value.kind) {
    case ChType::Kind::int8:
    case ChType::Kind::int16:
    case ChType::Kind::int32:
    case ChType::Kind::int64: return ChOperand::signedInteger;
    case ChType::Kind::uint8:
    case ChType::Kind::uint16:
    case ChType::Kind::uint32:
    case ChType::Kind::uint64: return ChOperand::unsignedInteger;
    case ChType::Kind::string: return ChOperand::string;
    case ChType::Kind::date: return ChOperand::date;
    case ChType::Kind::float32:
    case ChType::Kind::float64: return ChOperand::floating;
    default: return ChOperand::none;
    }
}

// What a sum or an average of a column adds up: whole numbers (exactly, as
// Decimal(38, 0): its own sum of Int64 wraps at 64 bits), floats (in
// Float64, as DuckDB), or Decimal(p, s) (exactly, as Decimal(38, s)).
enum class ChSummand { none, integer, floating, decimal };

ChSummand summandOf(const ChType& type)
{
    const ChType& value = type.kind == ChType::Kind::nullable && type.inner ? *type.inner : type;
    switch (operandOf(value)) {
    case ChOperand::signedInteger:
    case ChOperand::unsignedInteger: return ChSummand::integer;
    case ChOperand::floating: return ChSummand::floating;
    default: return value.kind == ChType::Kind::decimal ? ChSummand::decimal : ChSummand::none;
    }
}

// `value` as a constant compared with a column of `operand`; none where the
// server's answer could differ from DuckDB's.
std::optional<std::string> chConstant(ChOperand operand, const CAnyDBValue& value)
{
    switch (operand) {
    case ChOperand::signedInteger:
    case ChOperand::unsignedInteger: {
        std::optional<std::string> digits = integerText(value);
        // Signed against unsigned only where both read the number alike.
        if (!digits || (operand == ChOperand::unsignedInteger && digits->front() == '-')
            || (operand == ChOperand::signedInteger && value.getType() == CCastableTypeId::UBIGINT
                && value.getUBigInt() > uint64_t(INT64_MAX)))
            return std::nullopt;
        return digits;
    }
    case ChOperand::string:
        if (value.getType() != CCastableTypeId::STRING || value.getString().find('\0') != std::string::npos)
            return std::nullopt;
        return chQuoteString(value.getString());
    case ChOperand::date: {
        // Date holds 1970-01-01 to 2105-12-31: a value outside would wrap.
        constexpr int32_t lastDay = 49674;
        if (value.getType() != CCastableTypeId::DATE || value.getInt() < 0 || value.getInt() > lastDay)
            return std::nullopt;
        if (auto text = isoDateText(value.getInt()))
            return "toDate('" + *text + "')";
        return std::nullopt;
    }
    case ChOperand::floating: {
        // A double (or a float, widened exactly), compared in Float64 as
        // DuckDB compares it; the server's parser refuses a subnormal
        // literal, and NaN and the infinities are no values it compares.
        const std::optional<double> number = value.getType() == CCastableTypeId::DOUBLE ? std::optional(value.getDouble())
            : value.getType() == CCastableTypeId::FLOAT ? std::optional(double(value.getFloat()))
                                                         : std::nullopt;
        if (!number || (*number != 0 && !std::isnormal(*number)))
            return std::nullopt;
        return *number == 0 ? std::optional<std::string>("0") : finiteDoubleText(*number);
    }
    case ChOperand::none: break;
    }
    return std::nullopt;
}

class ChPlanDialect : public PlanSqlDialect {
public:
    explicit ChPlanDialect(const std::vector<ChType>& types, const std::vector<std::string>& names)
        : m_types(types)
        , m_names(names)
    {
    }
    std::string operand(size_t column) override { return chQuoteIdentifier(m_names.at(column)); }
    std::string value(const CAnyDBValue& value, size_t column) override
    {
        std::optional<std::string> constant = chConstant(operandOf(m_types.at(column)), value);
        if (!constant)
            throw EngineFailure(errorcode::internalError, "A plan compares a column with a value it cannot state");
        return *constant;
    }
    std::string falseValue() override { return "0"; }
    std::string datePart(RemoteCondition::DatePart part, size_t column) override
    {
        return std::string(datePartName(part, "toYear", "toMonth", "toDayOfMonth")) + "(" + operand(column) + ")";
    }
    std::string partValue(const CAnyDBValue& value) override
    {
        std::optional<std::string> constant = chConstant(ChOperand::unsignedInteger, value);
        if (!constant)
            throw EngineFailure(errorcode::internalError, "A plan compares a date part with a value it cannot state");
        return *constant;
    }
    // ClickHouse counts in UInt64; the engine's counts are BIGINT. Over a
    // Nullable column of NULLs alone its distinct count is NULL, DuckDB's 0.
    // A sum of whole numbers in Decimal(38, 0) (read as HUGEINT), never
    // wrapping; an average its sum and its count.
    std::string aggregate(const RemoteAggregate& aggregate) override
    {
        const std::string column = operand(aggregate.column);
        switch (aggregate.function) {
        case RemoteAggregate::Function::count: return "toInt64(count(" + column + "))";
        case RemoteAggregate::Function::countDistinct: return "toInt64(ifNull(uniqExact(" + column + "), 0))";
        case RemoteAggregate::Function::sum: return sum(aggregate.column);
        case RemoteAggregate::Function::average: return sum(aggregate.column) + ", toInt64(count(" + column + "))";
        default: return PlanSqlDialect::aggregate(aggregate);
        }
    }
    // NaN, the greatest number to DuckDB, is greater than any value.
    std::string comparison(std::string comparison, RemoteCondition::Kind kind, size_t column) override
    {
        if (operandOf(m_types.at(column)) != ChOperand::floating
            || (kind != RemoteCondition::Kind::greater && kind != RemoteCondition::Kind::greaterOrEqual))
            return comparison;
        return "(" + comparison + " OR isNaN(" + operand(column) + "))";
    }
    // Its IN of floats tells -0 from 0, where its = and DuckDB do not.
    bool listsAsEqualities(size_t column) override { return operandOf(m_types.at(column)) == ChOperand::floating; }
    // Descending on a float, NaN first by its own key: isNaN is 1 for NaN,
    // 0 for a value and NULL for NULL (last with NULLS LAST), then the
    // values from the greatest, NULL still last.
    std::string sortKey(const RemoteSortKey& key) override
    {
        if (!key.descending || operandOf(m_types.at(key.column)) != ChOperand::floating)
            return PlanSqlDialect::sortKey(key);
        return "isNaN(" + operand(key.column) + ") DESC NULLS LAST, " + PlanSqlDialect::sortKey(key);
    }

private:
    std::string sum(size_t column)
    {
        switch (summandOf(m_types.at(column))) {
        case ChSummand::integer: return "sum(toDecimal128(" + operand(column) + ", 0))";
        case ChSummand::floating:
        case ChSummand::decimal: return "sum(" + operand(column) + ")";
        case ChSummand::none: break;
        }
        throw EngineFailure(errorcode::internalError, "A plan sums a column this service does not add up");
    }

    const std::vector<ChType>& m_types;
    const std::vector<std::string>& m_names;
};

// Reads the blocks of a SELECT into DuckDB chunks.
class ChScanReader : public RemoteRowReader {
public:
    // `queryId`: the id of a query the server computes before it answers,
    // stopped on the server when the scan is abandoned (empty for a plain
    // read, which the dropped connection stops).
    // `answer`: how the delivered columns are made of the query's (for a
    // grouping with averages, whose answer arrives in `answerTypes`; empty:
    // as they are).
    ChScanReader(std::unique_ptr<ClickHouseQuery> query, std::vector<std::string> declaredTypes,
        const ClickHouseServer& server, std::string queryId = {}, GroupedAnswer answer = {},
        std::vector<DuckLogicalType> answerTypes = {})
        : m_query(std::move(query))
        , m_declaredTypes(std::move(declaredTypes))
        , m_server(server.failureServer())
        , m_clickhouse(server)
        , m_queryId(std::move(queryId))
        , m_answer(std::move(answer))
        , m_answerTypes(std::move(answerTypes))
    {
    }
    ~ChScanReader() override
    {
        m_query.reset();
        if (!m_ended && !m_queryId.empty())
            ClickHouseQuery::killQuery(m_clickhouse, m_queryId);
    }

    idx_t read(duckdb_data_chunk chunk) override
    {
        return m_answer.read(chunk, m_answerTypes, [this](duckdb_data_chunk answer) { return readBlocks(answer); });
    }

private:
    idx_t readBlocks(duckdb_data_chunk chunk)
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

    // A sum of whole numbers arrives as Decimal(38, 0), delivered as the
    // HUGEINT of the same 128 bits.
    [[nodiscard]] bool arrivesAsDeclared(const ChType& type, const std::string& declared) const
    {
        if (!isDecodable(type))
            return false;
        const std::string arrived = duckTypeText(duckTypeOf(type).handle());
        return arrived == declared || (declared == "HUGEINT" && arrived == "DECIMAL(38,0)");
    }

    bool nextBlock()
    {
        m_block = m_query->nextBlock();
        countRemoteBytes(m_query->blockBytes());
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
            if (!arrivesAsDeclared(type, m_declaredTypes[c]))
                throw remotefailure::protocolError(m_server,
                    "the column " + m_block->columns[c].name + " arrived as " + type.text + ", not as described");
        }
        return true;
    }

    std::unique_ptr<ClickHouseQuery> m_query;
    const std::vector<std::string> m_declaredTypes;
    remotefailure::Server m_server;
    ClickHouseServer m_clickhouse;
    std::string m_queryId;
    const GroupedAnswer m_answer;
    const std::vector<DuckLogicalType> m_answerTypes;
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

bool ClickHouseService::computes(const RemoteTableName& name, const RemotePlan& plan)
{
    const std::vector<Column>& all = described(name);
    const auto operand = [&](size_t column) {
        return column < all.size() ? operandOf(all[column].type) : ChOperand::none;
    };
    // A float is equal to nothing where NaN is: no group key, extreme or
    // distinct count.
    const auto groupable = [&](size_t column) {
        const ChOperand kind = operand(column);
        return kind != ChOperand::none && kind != ChOperand::floating;
    };
    for (const RemoteCondition& condition : plan.conditions) {
        // The parts of a Date (1970 on) are whole numbers as DuckDB's are.
        if (condition.part != RemoteCondition::DatePart::none) {
            if (operand(condition.column) != ChOperand::date)
                return false;
            for (const CAnyDBValue& value : condition.values)
                if (!chConstant(ChOperand::unsignedInteger, value))
                    return false;
            continue;
        }
        const ChOperand kind = operand(condition.column);
        if (kind == ChOperand::none)
            return false;
        for (const CAnyDBValue& value : condition.values)
            if (!chConstant(kind, value))
                return false;
    }
    for (const RemoteSortKey& key : plan.order)
        if (key.column >= all.size() || operandOf(all[key.column].type) == ChOperand::none)
            return false;
    if (!plan.grouping)
        return fitsTheServersLimits(name, plan);
    // Without keys ClickHouse answers one row even for no rows, with 0 for
    // the minimum of a column that is not Nullable where DuckDB has NULL.
    if (plan.grouping->keys.empty() || !plan.order.empty())
        return false;
    for (const size_t key : plan.grouping->keys)
        if (!groupable(key))
            return false;
    for (const RemoteAggregate& aggregate : plan.grouping->aggregates) {
        if (aggregate.column >= all.size())
            return false;
        switch (aggregate.function) {
        case RemoteAggregate::Function::count: break;
        case RemoteAggregate::Function::sum:
        case RemoteAggregate::Function::average:
            if (summandOf(all[aggregate.column].type) == ChSummand::none)
                return false;
            break;
        default:
            if (!groupable(aggregate.column))
                return false;
        }
    }
    return fitsTheServersLimits(name, plan);
}

bool ClickHouseService::fitsTheServersLimits(const RemoteTableName& name, const RemotePlan& plan)
{
    // The longest query the plan makes: every column, the widest limit.
    std::vector<size_t> columns(plan.grouping ? plan.grouping->names.size() : described(name).size());
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = i;
    const size_t bytes = scanQuery(name, columns, plan, std::numeric_limits<uint64_t>::max()).sql.size();
    // The syntax tree's nodes, counted generously: a value is a literal, a
    // function of one (toDate('…')) or an equality with one (a float's
    // list), a condition a few functions around its column, a column an
    // identifier or a conversion of one.
    size_t values = 0;
    for (const RemoteCondition& condition : plan.conditions)
        values += condition.values.size();
    const size_t nodes = 6 * values + 16 * plan.conditions.size() + 8 * columns.size() + 8 * plan.order.size() + 64;
    // Far below any server's limits, nothing to ask.
    constexpr size_t plainBytes = 16 << 10;
    constexpr size_t plainNodes = 4000;
    if (bytes < plainBytes && nodes < plainNodes)
        return true;
    if (!m_limits)
        m_limits = queryLimits();
    // The server parses no more than max_query_size bytes of a query and
    // refuses a tree of more than max_ast_elements nodes (0: no limit).
    return (m_limits->maxQueryBytes == 0 || bytes < m_limits->maxQueryBytes)
        && (m_limits->maxSyntaxNodes == 0 || nodes < m_limits->maxSyntaxNodes);
}

ClickHouseService::QueryLimits ClickHouseService::queryLimits()
{
    ClickHouseQuery query(m_server,
        "SELECT name, toUInt64OrZero(value) FROM system.settings"
        " WHERE name IN ('max_query_size', 'max_ast_elements') FORMAT Native",
        m_cancellation);
    // Unknown to the server: the defaults of every version.
    QueryLimits limits{262144, 50000};
    while (const ChBlock* block = query.nextBlock()) {
        if (block->columns.size() != 2 || block->columns[0].type.kind != ChType::Kind::string
            || block->columns[1].type.kind != ChType::Kind::uint64)
            throw remotefailure::protocolError(m_server.failureServer(), "system.settings answered in an unknown shape");
        for (uint64_t row = 0; row < block->rows; ++row) {
            uint64_t value = 0;
            std::memcpy(&value, block->columns[1].data.fixed + row * sizeof value, sizeof value);
            if (block->columns[0].data.strings[row] == "max_query_size")
                limits.maxQueryBytes = value;
            else
                limits.maxSyntaxNodes = value;
        }
    }
    return limits;
}

ClickHouseService::ScanQuery ClickHouseService::scanQuery(const RemoteTableName& name,
    const std::vector<size_t>& columns, const RemotePlan& plan, std::optional<uint64_t> rowLimit)
{
    const std::vector<Column>& all = described(name);
    std::vector<ChType> types;
    std::vector<std::string> names;
    for (const Column& column : all) {
        types.push_back(column.type);
        names.push_back(column.name);
    }
    ChPlanDialect dialect(types, names);
    std::string select;
    ScanQuery query;
    for (const size_t index : columns) {
        if (plan.grouping) {
            const RemoteGrouping& grouping = *plan.grouping;
            if (index >= grouping.names.size())
                throw EngineFailure(errorcode::internalError, "A scan asked for a column the grouping does not have");
            select += (select.empty() ? "" : ", ") + groupedColumnSql(grouping, index, dialect);
            // A count is BIGINT, a sum of the type DuckDB gives it (of whole
            // numbers HUGEINT, arriving as Decimal(38, 0)), an average its
            // sum and its count; a key, a minimum or a maximum its column's.
            const DuckLogicalType column = duckTypeOf(all.at(grouping.tableColumnOf(index)).type);
            const auto answers = [&](DuckLogicalType type) {
                query.declared.push_back(duckTypeText(type.handle()));
                query.answerTypes.push_back(std::move(type));
            };
            switch (grouping.typeOf(index)) {
            case RemoteGrouping::Type::bigint: answers(duckType(DUCKDB_TYPE_BIGINT)); break;
            case RemoteGrouping::Type::sum: answers(sumTypeOf(column.handle())); break;
            case RemoteGrouping::Type::average: {
                const std::optional<AverageArithmetic> arithmetic = averageArithmeticOf(column.handle());
                if (!arithmetic)
                    throw EngineFailure(errorcode::internalError, "A scan averages a column DuckDB does not average");
                answers(sumTypeOf(column.handle()));
                answers(duckType(DUCKDB_TYPE_BIGINT));
                query.answer.addAverage(*arithmetic);
                continue;
            }
            case RemoteGrouping::Type::ofColumn: answers(duckTypeOf(all.at(grouping.tableColumnOf(index)).type)); break;
            }
            query.answer.addColumn();
            continue;
        }
        if (index >= all.size())
            throw EngineFailure(errorcode::internalError, "A scan asked for a column the table does not have");
        select += (select.empty() ? "" : ", ") + chSelectExpression(all[index].type, chQuoteIdentifier(all[index].name));
        query.declared.push_back(duckTypeText(duckTypeOf(all[index].type).handle()));
    }
    query.sql = "SELECT " + select + " FROM " + chQualifiedName(name);
    if (!plan.empty())
        query.sql += planWhereSql(plan, dialect) + planOrderSql(plan, dialect);
    if (rowLimit)
        query.sql += " LIMIT " + std::to_string(*rowLimit);
    query.sql += " FORMAT Native";
    return query;
}

std::unique_ptr<RemoteRowReader> ClickHouseService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, const RemotePlan& plan, std::optional<uint64_t> rowLimit)
{
    ScanQuery scan = scanQuery(name, columns, plan, rowLimit);
    const std::string queryId = plan.empty() ? std::string() : "vorn-scan-" + randomHexDigits(16);
    std::unique_ptr<ClickHouseQuery> query;
    try {
        // Such a query may compute for long before its answer starts.
        query = std::make_unique<ClickHouseQuery>(m_server, scan.sql, m_cancellation, userFacingName(name), "", queryId);
    } catch (const EngineFailure&) {
        if (!queryId.empty())
            ClickHouseQuery::killQuery(m_server, queryId);
        throw;
    }
    return std::make_unique<ChScanReader>(std::move(query), std::move(scan.declared), m_server, queryId,
        std::move(scan.answer), std::move(scan.answerTypes));
}

DuckLogicalType ClickHouseService::writableType(duckdb_logical_type type) const { return chWritableType(type); }

std::unique_ptr<RemoteTableWriter> ClickHouseService::createTable(const RemoteTableName& name,
    const std::vector<RemoteColumn>& columns)
{
    return std::make_unique<ChTableWriter>(m_server, m_cancellation, name, columns);
}

} // namespace cvorn
