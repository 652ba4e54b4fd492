#include "AthenaService.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include "Connectors/TextPageReader.h"

#include "AthenaTypes.h"
#include "StsClient.h"

namespace cvorn {

namespace {

std::string userFacingName(const RemoteTableName& name) { return name.database + "." + name.schema + "." + name.table; }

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
        if (!data.is_array() || data.size() < columns)
            throw remotefailure::protocolError(server, "a result row has fewer values than columns");
        std::vector<std::optional<std::string>> cells;
        cells.reserve(columns);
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

AthenaService::AthenaService(AthenaAccount account, Cancellation cancellation)
    : m_account(std::move(account))
    , m_athena(AwsClient(m_account.keys(), std::move(cancellation)), m_account.endpoints.athena, m_account.region)
{
}

void AthenaService::testConnection()
{
    (void)getCallerIdentity(m_athena.client(), m_account.endpoints.sts, m_account.region);
}

std::vector<TextColumn> AthenaService::describeColumns(const RemoteTableName& name)
{
    const auto columns = athenaTableColumns(m_athena, name, m_account.credentials.workgroup);
    if (!columns)
        throw remotefailure::tableNotFound(m_athena.failureServer(), userFacingName(name), "");
    std::vector<TextColumn> textColumns;
    for (const auto& [column, type] : *columns)
        textColumns.push_back({column, athenaColumnType(type)});
    return textColumns;
}

std::unique_ptr<RemoteRowReader> AthenaService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, const RemotePlan& plan, std::optional<uint64_t> rowLimit)
{
    requireEmptyPlan(plan);
    TextScan scan = textScanOf(described(name), columns, [](const TextColumn& column) { return quoteIdentifier(column.name); });
    std::string sql = "SELECT " + scan.select + " FROM " + athenaQualifiedName(name);
    if (rowLimit)
        sql += " LIMIT " + std::to_string(*rowLimit);
    auto query = std::make_shared<AthenaQuery>(m_athena, sql, m_account.queryContext(name.database, name.schema));
    const size_t width = columns.size();
    const remotefailure::Server server = m_athena.failureServer();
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

DuckLogicalType AthenaService::writableType(duckdb_logical_type type) const { return athenaWritableType(type); }

std::unique_ptr<RemoteTableWriter> AthenaService::createTable(const RemoteTableName&, const std::vector<RemoteColumn>&)
{
    throw EngineFailure(errorcode::internalError, "Athena tables are written through S3, not row by row");
}

} // namespace cvorn
