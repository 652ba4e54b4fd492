/*
 * Turns the settings of each export destination into the engine's matching config. The
 * constructors here only store their arguments; checks and conversions wait until
 * toCAnyExportConfig, which ExportEngine::exportFrame calls before it starts the engine. Local,
 * Athena and BigQuery exports carry a file format, while the ClickHouse, PostgreSQL, MotherDuck
 * and Snowflake ones name just a server or account, where needed, and a table.
 */
#include "Conversion/PostgresSslModeConversion.h"
#include "VornCore/Errors/VornError.h"
#include "VornCore/Export/LocalExportConfig.h"
#include "VornCore/Export/RemoteExportConfigs.h"

namespace vorn {

namespace {

// The table formats of Athena and BigQuery: CSV (without partitioning) or Parquet.
cvorn::CAnyFormatConfig tableFormat(const ExportFormatOptions& format, const char* service)
{
    // Excel, JSON and Arrow IPC options are refused here, before the engine is involved. The
    // service name only serves the error text.
    if (!std::holds_alternative<CSVExportOptions>(format) && !std::holds_alternative<ParquetExportOptions>(format))
        throw VornError(std::string("A ") + service + " table holds CSV or Parquet files only.");
    return toCAnyFormatConfig(format);
}

} // namespace

cvorn::CAnyExportConfig LocalExportConfig::toCAnyExportConfig() const
{
    // No tableFormat check: a local file may have any of the export formats.
    return cvorn::CLocalExportConfig(path.path(), toCAnyFormatConfig(format));
}

// The account id is unsigned already, so unlike the signed id in ExternalCredentials it needs no
// sign check on its way to the engine.
AthenaExportConfig::AthenaExportConfig(uint64_t accountId_, std::string region_, std::string catalog_,
    std::string database_, std::string destinationTableName_, std::string destinationS3Location_,
    ExportFormatOptions format_)
    : accountId(accountId_)
    , region(std::move(region_))
    , catalog(std::move(catalog_))
    , database(std::move(database_))
    , destinationTableName(std::move(destinationTableName_))
    , destinationS3Location(std::move(destinationS3Location_))
    , format(std::move(format_))
{
}

cvorn::CAnyExportConfig AthenaExportConfig::toCAnyExportConfig() const
{
    // Strings are passed by position and several neighbours share a type, so the compiler would
    // not notice two of them swapped. The same holds for the other configs below.
    return cvorn::CAthenaExportConfig(accountId, region, catalog, database, destinationTableName,
        destinationS3Location, tableFormat(format, "Athena"));
}

BigQueryExportConfig::BigQueryExportConfig(std::string projectId_, std::string dataset_,
    std::string destinationTableName_, ExportFormatOptions format_)
    : projectId(std::move(projectId_))
    , dataset(std::move(dataset_))
    , destinationTableName(std::move(destinationTableName_))
    , format(std::move(format_))
{
}

cvorn::CAnyExportConfig BigQueryExportConfig::toCAnyExportConfig() const
{
    // Throws VornError for a format other than CSV or Parquet, so a wrong choice shows up at
    // export time, not when the config is built.
    return cvorn::CBigQueryExportConfig(projectId, dataset, destinationTableName, tableFormat(format, "BigQuery"));
}

// A 16-bit port cannot be negative or above 65535, which spares this config the range checks that
// credential keys need.
ClickHouseExportConfig::ClickHouseExportConfig(std::string host_, uint16_t port_, bool useSsl_,
    std::string database_, std::string destinationTableName_)
    : host(std::move(host_))
    , port(port_)
    , useSsl(useSsl_)
    , database(std::move(database_))
    , destinationTableName(std::move(destinationTableName_))
{
}

cvorn::CAnyExportConfig ClickHouseExportConfig::toCAnyExportConfig() const
{
    return cvorn::CClickHouseExportConfig(host, port, useSsl, database, destinationTableName);
}

// The SSL mode is kept as plain text and accepted as given; it becomes an engine value only in
// toCAnyExportConfig.
PostgresExportConfig::PostgresExportConfig(std::string host_, uint16_t port_, std::string sslMode_,
    std::string database_, std::string schema_, std::string destinationTableName_)
    : host(std::move(host_))
    , port(port_)
    , sslMode(std::move(sslMode_))
    , database(std::move(database_))
    , schema(std::move(schema_))
    , destinationTableName(std::move(destinationTableName_))
{
}

cvorn::CAnyExportConfig PostgresExportConfig::toCAnyExportConfig() const
{
    // Uses the same mode conversion as the credential keys in ExternalCredentials, so equal mode
    // texts give equal engine modes on both sides.
    return cvorn::CPostgresExportConfig(host, port, toCPostgresSslMode(sslMode), database, schema, destinationTableName);
}

MotherDuckExportConfig::MotherDuckExportConfig(std::string database_, std::string schema_, std::string table_)
    : database(std::move(database_))
    , schema(std::move(schema_))
    , table(std::move(table_))
{
}

cvorn::CAnyExportConfig MotherDuckExportConfig::toCAnyExportConfig() const
{
    return cvorn::CMotherDuckExportConfig(database, schema, table);
}

SnowflakeExportConfig::SnowflakeExportConfig(std::string account_, std::string database_, std::string schema_,
    std::string destinationTableName_)
    : account(std::move(account_))
    , database(std::move(database_))
    , schema(std::move(schema_))
    , destinationTableName(std::move(destinationTableName_))
{
}

cvorn::CAnyExportConfig SnowflakeExportConfig::toCAnyExportConfig() const
{
    // Carries the account but no user or secret; those travel separately, in the credentials
    // record that exportFrame hands to the engine.
    return cvorn::CSnowflakeExportConfig(account, database, schema, destinationTableName);
}

} // namespace vorn
