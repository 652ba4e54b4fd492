// The catalog functions of the database services: each converts its
// arguments, calls the engine and turns its records into the core's, in the
// engine's order, texts decoded as UTF-8 (an invalid sequence becomes U+FFFD).

#include "VornCore/Catalogs/ClickHouseCatalog.h"
#include "VornCore/Catalogs/MotherDuckCatalog.h"
#include "VornCore/Catalogs/PostgresCatalog.h"

#include "Conversion/PostgresSslModeConversion.h"

#include "CVornCore/Connectors/ClickHouseConnection.h"
#include "CVornCore/Connectors/MotherDuckConnection.h"
#include "CVornCore/Connectors/PostgresConnection.h"

#include "Preview/EngineOutcome.h"
#include "Support/Utf8.h"

namespace vorn {

using detail::validUtf8;
using detail::valueOf;

namespace {

std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts) {
        if (!out.empty())
            out += '-';
        out += part;
    }
    return out;
}

} // namespace

std::string PostgresTableResult::id() const
{
    return joined({host, std::to_string(port), catalog, schemaName, table});
}

std::string ClickHouseTableResult::id() const { return joined({host, std::to_string(port), catalog, schema, table}); }

std::string MotherDuckTable::id() const { return joined({database, schema.value_or(""), table.value_or("")}); }

void validatePostgresConnection(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, const std::string& sslMode, const std::string& database)
{
    (void)valueOf(cvorn::PostgresConnection::TestServerAccess(
        host, port, user, password, toCPostgresSslMode(sslMode), database));
}

std::vector<PostgresTableResult> listPostgresTables(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, const std::string& sslMode, const std::string& database)
{
    std::vector<PostgresTableResult> tables;
    for (const cvorn::CPostgresTableResult& record : valueOf(cvorn::PostgresConnection::ListPostgresTables(
             host, port, user, password, toCPostgresSslMode(sslMode), database)))
        tables.push_back({validUtf8(record.host), record.port, validUtf8(record.catalog), validUtf8(record.schema_name),
            validUtf8(record.table), validUtf8(record.table_type)});
    return tables;
}

std::vector<std::string> listPostgresDatabases(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, const std::string& sslMode, const std::string& bootstrapDatabase)
{
    std::vector<std::string> names;
    for (const std::string& name : valueOf(cvorn::PostgresConnection::ListPostgresDatabases(
             host, port, user, password, toCPostgresSslMode(sslMode), bootstrapDatabase)))
        names.push_back(validUtf8(name));
    return names;
}

bool validateClickHouseConnection(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, bool useSsl)
{
    return cvorn::ClickHouseConnection::TestServerAccess(host, port, user, password, useSsl);
}

std::vector<ClickHouseTableResult> listClickHouseTables(const std::string& host, uint16_t port,
    const std::string& user, const std::string& password, bool useSsl)
{
    std::vector<ClickHouseTableResult> tables;
    for (const cvorn::CClickHouseTableResult& record :
        valueOf(cvorn::ClickHouseConnection::ListClickHouseTables(host, port, user, password, useSsl))) {
        const cvorn::CClickHouseTableProperties& p = record.properties;
        tables.push_back({validUtf8(record.host), record.port, validUtf8(record.catalog), validUtf8(record.schema),
            validUtf8(record.table),
            {validUtf8(p.type), p.n_rows, p.data_length, p.index_length, validUtf8(p.collation), validUtf8(p.comment),
                validUtf8(p.engine)}});
    }
    return tables;
}

bool validateMotherDuckToken(const std::string& token)
{
    return valueOf(cvorn::MotherDuckConnection::ValidateMotherDuckToken(token));
}

std::vector<MotherDuckTable> listMotherDuckTables(const std::string& token)
{
    std::vector<MotherDuckTable> tables;
    for (const cvorn::CMotherDuckTableResult& record : valueOf(cvorn::MotherDuckConnection::ListMotherDuckTables(token)))
        tables.push_back({validUtf8(record.database), detail::validUtf8Optional(record.schema),
            detail::validUtf8Optional(record.table)});
    return tables;
}

} // namespace vorn
