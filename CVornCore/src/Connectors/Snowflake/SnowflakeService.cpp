#include "SnowflakeService.h"

#include "Connectors/JsonText.h"
#include "Connectors/TextPageReader.h"

#include "CVornCore/Sql/SqlQuoting.h"

namespace cvorn {

namespace {

constexpr const char* unsupportedExport = "Exporting to Snowflake is not available yet.";

// How a column of the SQL API's rowType is read.
TextColumnType snowflakeColumnType(const nlohmann::json& column)
{
    const std::string type = jsonText(column, "type");
    if (type == "fixed") {
        const int precision = column.value("precision", 38);
        const int scale = column.value("scale", 0);
        if (scale == 0 && precision <= 18)
            return {TextCellKind::integer, 64};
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

std::string qualifiedName(const RemoteTableName& name)
{
    return quoteIdentifier(name.database) + "." + quoteIdentifier(name.schema) + "." + quoteIdentifier(name.table);
}

} // namespace

SnowflakeService::SnowflakeService(SnowflakeAccount account, Cancellation cancellation)
    : m_account(std::move(account))
    , m_cancellation(std::move(cancellation))
{
}

const SnowflakeClient& SnowflakeService::client()
{
    if (!m_client)
        m_client = std::make_shared<SnowflakeClient>(
            m_account.account, m_account.credentials, m_account.endpoints, m_cancellation);
    return *m_client;
}

void SnowflakeService::testConnection()
{
    client().run("SELECT 1", [](const std::vector<std::string>&, const SnowflakeClient::Row&) { return false; });
}

const std::vector<SnowflakeService::Column>& SnowflakeService::described(const RemoteTableName& name)
{
    const auto key = std::make_tuple(name.database, name.schema, name.table);
    if (const auto found = m_described.find(key); found != m_described.end())
        return found->second;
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
    std::vector<Column> columns;
    for (const nlohmann::json& column : statement->rowType())
        columns.push_back({jsonText(column, "name"), snowflakeColumnType(column)});
    return m_described.emplace(key, std::move(columns)).first->second;
}

std::vector<RemoteColumn> SnowflakeService::describeTable(const RemoteTableName& name)
{
    std::vector<RemoteColumn> columns;
    for (const Column& column : described(name))
        columns.push_back({column.name, column.type.duckType()});
    return columns;
}

std::unique_ptr<RemoteRowReader> SnowflakeService::scanTable(const RemoteTableName& name,
    const std::vector<size_t>& columns, std::optional<uint64_t> rowLimit)
{
    TextScan scan = textScanOf(described(name), columns, [](const Column& column) { return quoteIdentifier(column.name); });
    std::string sql = "SELECT " + scan.select + " FROM " + qualifiedName(name);
    if (rowLimit)
        sql += " LIMIT " + std::to_string(*rowLimit);
    auto statement = std::make_shared<SnowflakeClient::Statement>(client(), sql);
    const remotefailure::Server server{"Snowflake", m_account.account, 443};
    return std::make_unique<TextPageReader>(std::move(scan.types), std::move(scan.names),
        [statement]() -> std::optional<TextPage> { return statement->nextPartition(); }, server);
}

DuckLogicalType SnowflakeService::writableType(duckdb_logical_type) const
{
    throw EngineFailure(errorcode::exportUnsupportedDestination, unsupportedExport);
}

std::unique_ptr<RemoteTableWriter> SnowflakeService::createTable(const RemoteTableName&, const std::vector<RemoteColumn>&)
{
    throw EngineFailure(errorcode::exportUnsupportedDestination, unsupportedExport);
}

} // namespace cvorn
