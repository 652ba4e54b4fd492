/*
 * Answers table reads with Athena queries: describeColumns fetches a table's columns, computes
 * tells whether a plan can run on the service, and scanTable writes the SQL and returns a reader.
 * While the SQL is built, AthenaPlanDialect puts a "?" into the text and the matching value into
 * its list, and both go to one AthenaQuery. The reader then pulls pages through a callback that
 * ends in pageOf, where cells become optional texts. computes and the dialect share one operandOf,
 * so they agree on which columns can be compared.
 */
#include "AthenaService.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include "Connectors/PlanSql.h"
#include "Connectors/TextPageReader.h"

#include "AthenaTypes.h"
#include "StsClient.h"

namespace cvorn {

namespace {

// How a plan compares a column (char(n) pads, so it is not text here).
BoundOperand operandOf(const AthenaColumn& column)
{
    // Names are matched exactly and in lower case. "varchar(20)" is text by its prefix, while
    // "char(10)", "decimal(10,2)" and "timestamp" fall through to none.
    const std::string& type = column.sqlType;
    if (type == "tinyint" || type == "smallint" || type == "int" || type == "integer" || type == "bigint")
        return BoundOperand::integer;
    if (type == "string" || type == "varchar" || type.starts_with("varchar("))
        return BoundOperand::text;
    if (type == "date")
        return BoundOperand::date;
    if (type == "boolean")
        return BoundOperand::boolean;
    return BoundOperand::none;
}

// A plan in Athena's SQL: names in double quotes, each value an execution
// parameter for a "?", in the order the text holds them. Athena takes a
// parameter as the text of a literal, so a text is quoted ('' for ').
class AthenaPlanDialect : public BoundValueDialect {
public:
    // Only a reference to the columns is kept, so the list must outlive the dialect.
    explicit AthenaPlanDialect(const std::vector<AthenaColumn>& columns)
        : m_columns(columns)
    {
    }
    // at throws for an index outside the table's columns, so a bad plan cannot read past the list.
    std::string operand(size_t column) override { return quoteIdentifier(m_columns.at(column).name); }
    std::string datePart(RemoteCondition::DatePart part, size_t column) override
    {
        return std::string(datePartName(part, "year", "month", "day")) + "(" + operand(column) + ")";
    }

    [[nodiscard]] const std::vector<std::string>& parameters() const { return m_parameters; }

private:
    // The qualified name is needed: inside the class, plain operandOf would find this member and
    // hide the function that takes a column.
    BoundOperand operandOf(size_t column) override { return cvorn::operandOf(m_columns.at(column)); }
    std::string placeholder(BoundOperand kind, const std::string& text) override
    {
        // Each call adds one entry for the one "?" it returns, so the calls must come in the order
        // of the text. A text it's is sent as 'it''s', a date as DATE '…', an integer or boolean
        // unchanged. A new kind that needs quoting needs its own case here.
        m_parameters.push_back(kind == BoundOperand::text ? quoteLiteral(text)
                : kind == BoundOperand::date              ? "DATE '" + text + "'"
                                                          : text);
        return "?";
    }

    const std::vector<AthenaColumn>& m_columns;
    std::vector<std::string> m_parameters;
};

std::string userFacingName(const RemoteTableName& name) { return name.database + "." + name.schema + "." + name.table; }

// Lenient on purpose of reading: a list that is not an array gives no columns, entries that are
// not objects are skipped, and a missing type reads as "string".
std::vector<std::pair<std::string, std::string>> columnsOf(const nlohmann::json& list)
{
    std::vector<std::pair<std::string, std::string>> columns;
    if (!list.is_array())
        return columns;
    for (const nlohmann::json& column : list) {
        if (column.is_object())
            columns.emplace_back(column.value("Name", ""), column.value("Type", "string"));
    }
    return columns;
}

// The cells of one page's rows: VarCharValue, absent for NULL.
TextPage pageOf(const nlohmann::json& resultSet, size_t skipRows, size_t columns, const remotefailure::Server& server)
{
    TextPage page;
    const nlohmann::json& rows = resultSet.contains("Rows") ? resultSet["Rows"] : nlohmann::json::array();
    if (!rows.is_array())
        throw remotefailure::protocolError(server, "a result page has no rows");
    for (size_t r = skipRows; r < rows.size(); ++r) {
        const nlohmann::json& data = rows[r].contains("Data") ? rows[r]["Data"] : nlohmann::json::array();
        // A row may hold more cells than were asked for, and the surplus is ignored; a shorter row
        // would shift or lose values, so it is an error.
        if (!data.is_array() || data.size() < columns)
            throw remotefailure::protocolError(server, "a result row has fewer values than columns");
        std::vector<std::optional<std::string>> cells;
        cells.reserve(columns);
        // With columns at 0 the bound is still 1, so a row keeps its first cell if it has one. The
        // second test then covers a row without any data.
        for (size_t c = 0; c < std::max<size_t>(columns, 1) && c < data.size(); ++c) {
            const nlohmann::json& cell = data[c];
            if (cell.is_object() && cell.contains("VarCharValue") && cell["VarCharValue"].is_string())
                cells.emplace_back(cell["VarCharValue"].get<std::string>());
            else
                cells.emplace_back(std::nullopt);
        }
        page.push_back(std::move(cells));
    }
    return page;
}

} // namespace

std::string athenaQualifiedName(const RemoteTableName& name)
{
    return quoteIdentifier(name.database) + "." + quoteIdentifier(name.schema) + "." + quoteIdentifier(name.table);
}

// An absent result and an empty list differ: describeColumns turns the first into a "table not
// found" error, while AthenaTableLoad::prepare takes it as leave to create the table. Failures
// other than the two named below are passed on, so a refused request is not mistaken for a missing
// table.
std::optional<std::vector<std::pair<std::string, std::string>>> athenaTableColumns(const AthenaClient& athena,
    const RemoteTableName& name, const std::string& workgroup)
{
    nlohmann::json request = {{"CatalogName", name.database}, {"DatabaseName", name.schema}, {"TableName", name.table}};
    if (!workgroup.empty())
        request["WorkGroup"] = workgroup;
    nlohmann::json answer;
    try {
        answer = athena.call("GetTableMetadata", request);
    } catch (const EngineFailure& failure) {
        // Athena answers a missing table (or database) with a MetadataException.
        if (failure.detail("reason").find("MetadataException") != std::string::npos
            || failure.detail("reason").find("EntityNotFound") != std::string::npos)
            return std::nullopt;
        throw;
    }
    const nlohmann::json metadata = answer.value("TableMetadata", nlohmann::json::object());
    auto columns = columnsOf(metadata.value("Columns", nlohmann::json::array()));
    for (auto& key : columnsOf(metadata.value("PartitionKeys", nlohmann::json::array())))
        columns.push_back(std::move(key));
    return columns;
}

// m_athena is built from m_account, not from the moved-from parameter, so m_account must stay
// declared before it in the class.
AthenaService::AthenaService(AthenaAccount account, Cancellation cancellation)
    : m_account(std::move(account))
    , m_athena(AwsClient(m_account.keys(), std::move(cancellation)), m_account.endpoints.athena, m_account.region)
{
}

// Asks STS who the keys belong to. No query is started, so a wrong workgroup or result location
// does not show here.
void AthenaService::testConnection()
{
    (void)getCallerIdentity(m_athena.client(), m_account.endpoints.sts, m_account.region);
}

// Keeps the catalog's type name beside the type used to read the cells, because operandOf decides
// by that name whether a column can be compared.
std::vector<AthenaColumn> AthenaService::describeColumns(const RemoteTableName& name)
{
    const auto columns = athenaTableColumns(m_athena, name, m_account.credentials.workgroup);
    if (!columns)
        throw remotefailure::tableNotFound(m_athena.failureServer(), userFacingName(name), "");
    std::vector<AthenaColumn> textColumns;
    for (const auto& [column, type] : *columns)
        textColumns.push_back({column, athenaColumnType(type), type});
    return textColumns;
}

std::unique_ptr<RemoteRowReader> AthenaService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, const RemotePlan& plan, std::optional<uint64_t> rowLimit)
{
    const std::vector<AthenaColumn>& all = described(name);
    // The dialect collects its parameters while the SQL is being written, so parameters() may be
    // read only after the last clause has been added.
    AthenaPlanDialect dialect(all);
    TextScan scan = plan.grouping ? groupedTextScanOf(*plan.grouping, all, columns, dialect)
                                  : textScanOf(all, columns, [](const AthenaColumn& column) { return quoteIdentifier(column.name); });
    std::string sql = "SELECT " + scan.select + " FROM " + athenaQualifiedName(name);
    if (!plan.empty())
        sql += planWhereSql(plan, dialect) + planOrderSql(plan, dialect);
    // The test is on the optional, not on its value: a limit of 0 still adds LIMIT 0, and only a
    // missing limit reads the whole result.
    if (rowLimit)
        sql += " LIMIT " + std::to_string(*rowLimit);
    // The constructor waits for the query, so a refused or failed one throws from scanTable
    // itself, before there is a reader. The query refers to m_athena, so the service must outlive
    // the reader that holds it.
    auto query = std::make_shared<AthenaQuery>(
        m_athena, sql, m_account.queryContext(name.database, name.schema), dialect.parameters());
    const size_t width = columns.size();
    const remotefailure::Server server = m_athena.failureServer();
    // Shared, like the query, so that copies of the callback use one flag and the header row is
    // dropped once. At 1000 rows a page, a full first page gives 999 rows of data and a full later
    // one 1000.
    auto first = std::make_shared<bool>(true);
    return std::make_unique<TextPageReader>(std::move(scan.types), std::move(scan.names),
        [query, width, server, first]() -> std::optional<TextPage> {
            std::optional<nlohmann::json> resultSet = query->nextPage();
            if (!resultSet)
                return std::nullopt;
            // The first row of a SELECT's first page holds the column names.
            const size_t skip = *first ? 1 : 0;
            *first = false;
            return pageOf(*resultSet, skip, width, server);
        },
        server);
}

// Judges the plan by the table's column types and starts no query. A type added to operandOf
// changes both what is accepted here and how the dialect treats the column.
bool AthenaService::computes(const RemoteTableName& name, const RemotePlan& plan)
{
    const std::vector<AthenaColumn>& all = described(name);
    return boundPlanFits(plan, all.size(), [&](size_t column) { return operandOf(all[column]); });
}

DuckLogicalType AthenaService::writableType(duckdb_logical_type type) const { return athenaWritableType(type); }

std::unique_ptr<RemoteTableWriter> AthenaService::createTable(const RemoteTableName&, const std::vector<RemoteColumn>&)
{
    throw EngineFailure(errorcode::internalError, "Athena tables are written through S3, not row by row");
}

} // namespace cvorn
