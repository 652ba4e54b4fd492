/*
 * Picks the connector for each remote table a request reads and for the destination an export
 * writes, and hands it the matching credentials. For reading, remoteTablesOf walks the frames and
 * bindingOf turns a source into a service factory and a table name; a problem such as missing
 * credentials is held in an UnreachableService and thrown on use. For writing, remoteServiceFor
 * and remoteTableLoadFor throw such problems at once. Each of those two rejects the destinations
 * meant for the other, so loadsFiles tells a caller which one to call. ServiceConnectorSet offers
 * the same functions through the RemoteConnectors interface.
 */
#include "RemoteServices.h"

#include "CVornCore/Connectors/ServiceConnectors.h"

#include "Aws/AthenaService.h"
#include "Aws/AthenaTableLoad.h"
#include "ClickHouse/ClickHouseService.h"
#include "Google/BigQueryService.h"
#include "Google/BigQueryTableLoad.h"
#include "Postgres/PostgresService.h"
#include "Snowflake/SnowflakeService.h"

#include "CVornCore/Records/CAthenaFlowSource.h"
#include "CVornCore/Records/CBigQueryFlowSource.h"
#include "CVornCore/Records/CClickHouseFlowSource.h"
#include "CVornCore/Records/CMotherDuckFlowSource.h"
#include "CVornCore/Records/CPostgresFlowSource.h"
#include "CVornCore/Records/CSnowflakeFlowSource.h"
#include "CVornCore/Sql/FrameWalk.h"

namespace cvorn {

namespace {

using ServiceFactory = RemoteTableBinding::ServiceFactory;

// Fails every call: the service cannot be reached from this engine.
class UnreachableService : public RemoteService {
public:
    // Keeps the failure without throwing it, so that making the service succeeds and the error
    // appears only when the table is needed.
    explicit UnreachableService(EngineFailure failure)
        : m_failure(std::move(failure))
    {
    }
    // The overrides here throw; computes and scanInSplits are not overridden, so they keep the
    // behaviour of RemoteService.
    void testConnection() override { throw m_failure; }
    std::vector<RemoteColumn> describeTable(const RemoteTableName&) override { throw m_failure; }
    std::unique_ptr<RemoteRowReader> scanTable(const RemoteTableName&, const std::vector<size_t>&, const RemotePlan&,
        std::optional<uint64_t>) override
    {
        throw m_failure;
    }
    [[nodiscard]] DuckLogicalType writableType(duckdb_logical_type) const override { throw m_failure; }
    std::unique_ptr<RemoteTableWriter> createTable(const RemoteTableName&, const std::vector<RemoteColumn>&) override
    {
        throw m_failure;
    }

private:
    // Each throw copies this object, so the service can be called again and reports the same
    // failure each time.
    EngineFailure m_failure;
};

// The returned factory owns a copy of the failure and gives each service it makes another copy, so
// it can be called more than once and does not depend on the caught exception.
ServiceFactory unreachable(EngineFailure failure)
{
    return [failure] { return std::make_unique<UnreachableService>(failure); };
}

// The PostgreSQL server with its credentials; an SSL mode that names no
// mode fails before the credentials are looked for.
PostgresServer postgresServer(const std::string& host, uint16_t port, PostgresSslMode sslMode,
    const std::string& database, const CExternalCredentials& credentials)
{
    // User and password start empty and are filled in below. The server is built first because the
    // failures thrown before that point take their host and port from it.
    PostgresServer server{host, port, sslMode, database, {}, {}};
    // Without this check, an unknown mode would go into the lookup key and could be reported as
    // missing credentials, which would hide the real cause.
    if (sslMode == PostgresSslMode::unknown)
        throw invalidSslModeFailure(server);
    // The SSL mode is part of the key and the database is not. Credentials stored for the same
    // host and port under another mode are not found, while one entry serves all databases of a
    // server.
    const auto found = credentials.postgresCredentialsMap.find(CPostgresHostPort{host, port, sslMode});
    if (found == credentials.postgresCredentialsMap.end())
        throw remotefailure::credentialsMissing(server.failureServer());
    server.user = found->second.user;
    server.password = found->second.password;
    return server;
}

// Looks up by host, port and the TLS flag together, so one host and port with TLS on and with TLS
// off are two entries. Throws credentialsMissing when there is no exact match.
ClickHouseServer clickHouseServer(const std::string& host, uint16_t port, bool useSsl,
    const CExternalCredentials& credentials)
{
    ClickHouseServer server{host, port, useSsl, {}, {}};
    const auto found = credentials.clickhouseCredentialsMap.find(CClickHouseHostPort{host, port, useSsl});
    if (found == credentials.clickhouseCredentialsMap.end())
        throw remotefailure::credentialsMissing(server.failureServer());
    server.user = found->second.user;
    server.password = found->second.password;
    return server;
}

// The Athena account of an account id and region, with the credentials the
// request carries for it.
AthenaAccount athenaAccount(uint64_t accountId, const std::string& region, const CExternalCredentials& credentials)
{
    // Both parts must match: keys stored for account 42 in one region are not used for another. A
    // miss for account 42 in eu-west-1 is reported as "account 42 in eu-west-1".
    const auto found = credentials.awsCredentialsMap.find(CAwsAccountRegion{accountId, region});
    if (found == credentials.awsCredentialsMap.end())
        throw remotefailure::accountMissing("Athena", "account " + std::to_string(accountId) + " in " + region);
    return AthenaAccount{accountId, region, found->second, credentials.endpoints};
}

// The service factory and table name of a source that reads a remote table;
// nothing for the other sources.
std::optional<std::pair<ServiceFactory, RemoteTableName>> bindingOf(const CAnyFlowSource& source,
    const CExternalCredentials& credentials, const Cancellation& cancellation)
{
    // The source kinds are tried in turn. For a known kind the table name is returned even when
    // the service cannot be reached, so the table is still bound and the failure shows up when it
    // is read.
    if (const auto* postgres = source.as<CPostgresFlowSource>()) {
        ServiceFactory factory;
        // The credentials are looked up now, while the frames are walked, but a failure becomes a
        // factory instead of leaving this function. A request with one badly configured table can
        // therefore still bind its others. Only EngineFailure is held back this way; other
        // exceptions pass through.
        try {
            PostgresServer server = postgresServer(
                postgres->host(), postgres->port(), postgres->sslMode(), postgres->database(), credentials);
            // Captures the server and the cancellation by value, since the factory runs later and
            // must not refer to this function's locals or to the caller's credentials.
            factory = [server, cancellation] { return std::make_unique<PostgresService>(server, cancellation); };
        } catch (const EngineFailure& failure) {
            factory = unreachable(failure);
        }
        return std::pair{factory, RemoteTableName{postgres->database(), postgres->schema(), postgres->table()}};
    }
    if (const auto* clickhouse = source.as<CClickHouseFlowSource>()) {
        ServiceFactory factory;
        try {
            ClickHouseServer server
                = clickHouseServer(clickhouse->host(), clickhouse->port(), clickhouse->useSsl(), credentials);
            factory = [server, cancellation] { return std::make_unique<ClickHouseService>(server, cancellation); };
        } catch (const EngineFailure& failure) {
            factory = unreachable(failure);
        }
        // ClickHouse has no schema level between database and table, so the middle part of the
        // name stays empty.
        return std::pair{factory, RemoteTableName{clickhouse->database(), {}, clickhouse->table()}};
    }
    // No credentials are looked up, because the outcome is the same with or without them.
    if (const auto* motherduck = source.as<CMotherDuckFlowSource>())
        return std::pair{unreachable(remotefailure::motherDuckUnsupported()),
            RemoteTableName{motherduck->database(), motherduck->schema(), motherduck->table()}};
    if (const auto* athena = source.as<CAthenaFlowSource>()) {
        ServiceFactory factory;
        try {
            AthenaAccount account = athenaAccount(athena->accountId(), athena->region(), credentials);
            factory = [account, cancellation] { return std::make_unique<AthenaService>(account, cancellation); };
        } catch (const EngineFailure& failure) {
            factory = unreachable(failure);
        }
        // The three parts are filled by position: Athena's catalog and database go where
        // PostgreSQL has its database and schema.
        return std::pair{factory, RemoteTableName{athena->catalog(), athena->database(), athena->table()}};
    }
    if (const auto* bigQuery = source.as<CBigQueryFlowSource>()) {
        ServiceFactory factory;
        // The map is searched directly here, with no helper that throws, so the missing entry is
        // turned into an unreachable factory without a try block.
        const auto found = credentials.gcpCredentialsMap.find(bigQuery->projectId());
        if (found == credentials.gcpCredentialsMap.end()) {
            factory = unreachable(remotefailure::accountMissing("BigQuery", "project " + bigQuery->projectId()));
        } else {
            BigQueryAccount account{bigQuery->projectId(), found->second, credentials.endpoints};
            factory = [account, cancellation] { return std::make_unique<BigQueryService>(account, cancellation); };
        }
        return std::pair{factory, RemoteTableName{bigQuery->projectId(), bigQuery->dataset(), bigQuery->table()}};
    }
    if (const auto* snowflake = source.as<CSnowflakeFlowSource>()) {
        ServiceFactory factory;
        const auto found = credentials.snowflakeCredentialsMap.find(snowflake->account());
        if (found == credentials.snowflakeCredentialsMap.end()) {
            factory = unreachable(remotefailure::accountMissing("Snowflake", "account " + snowflake->account()));
        } else {
            SnowflakeAccount account{snowflake->account(), found->second, credentials.endpoints};
            factory = [account, cancellation] { return std::make_unique<SnowflakeService>(account, cancellation); };
        }
        return std::pair{factory, RemoteTableName{snowflake->database(), snowflake->schema(), snowflake->table()}};
    }
    // Not an error: it tells remoteTablesOf that the source is not a remote table, and no binding
    // is added.
    return std::nullopt;
}

} // namespace

std::shared_ptr<RemoteTableSet> remoteTablesOf(const CFlowDataFrame& frame, const CExternalCredentials& credentials,
    const Cancellation& cancellation)
{
    auto tables = std::make_shared<RemoteTableSet>();
    walkFrameTree(frame, [&](const CFlowDataFrame& each) {
        const std::string internalName = each.source().InternalTableName();
        // A frame whose source has no internal table name is skipped. A name already in the set is
        // skipped too, so a table read twice, as in a join with itself, keeps its first binding,
        // and both reads go through that one.
        if (internalName.empty() || tables->find(internalName))
            return;
        // The pair holds the factory first and the table name second, while the binding takes the
        // name first, hence the swapped order.
        if (auto binding = bindingOf(each.source(), credentials, cancellation))
            tables->add(internalName,
                std::make_shared<RemoteTableBinding>(std::move(binding->second), std::move(binding->first)));
    });
    return tables;
}

// Unlike the reading side, it throws missing credentials or an invalid SSL mode straight away,
// before any service exists.
std::unique_ptr<RemoteService> remoteServiceFor(const CAnyExportConfig& destination,
    const CExternalCredentials& credentials, const Cancellation& cancellation)
{
    if (const auto* postgres = destination.as<CPostgresExportConfig>())
        return std::make_unique<PostgresService>(
            postgresServer(postgres->host, postgres->port, postgres->sslMode, postgres->database, credentials),
            cancellation);
    // The export's useTls stands in the same place of the lookup key as a source's useSsl, so
    // reading and writing one server use the same credentials entry.
    if (const auto* clickhouse = destination.as<CClickHouseExportConfig>())
        return std::make_unique<ClickHouseService>(
            clickHouseServer(clickhouse->host, clickhouse->port, clickhouse->useTls, credentials), cancellation);
    if (const auto* snowflake = destination.as<CSnowflakeExportConfig>()) {
        const auto found = credentials.snowflakeCredentialsMap.find(snowflake->account);
        if (found == credentials.snowflakeCredentialsMap.end())
            throw remotefailure::accountMissing("Snowflake", "account " + snowflake->account);
        return std::make_unique<SnowflakeService>(
            SnowflakeAccount{snowflake->account, found->second, credentials.endpoints}, cancellation);
    }
    // Tested separately so that MotherDuck gets its own failure and not the general one below.
    if (destination.as<CMotherDuckExportConfig>())
        throw remotefailure::motherDuckUnsupported();
    // Athena and BigQuery destinations also end here, since they take files and are served by
    // remoteTableLoadFor.
    throw EngineFailure(errorcode::exportUnsupportedDestination, "This destination cannot be written yet");
}

RemoteTableName remoteTableNameOf(const CAnyExportConfig& destination)
{
    if (const auto* postgres = destination.as<CPostgresExportConfig>())
        return {postgres->database, postgres->schema, postgres->destinationTableName};
    if (const auto* clickhouse = destination.as<CClickHouseExportConfig>())
        return {clickhouse->database, {}, clickhouse->destinationTableName};
    if (const auto* snowflake = destination.as<CSnowflakeExportConfig>())
        return {snowflake->database, snowflake->schema, snowflake->destinationTableName};
    if (const auto* motherduck = destination.as<CMotherDuckExportConfig>())
        return {motherduck->database, motherduck->schema, motherduck->table};
    // A destination not listed above, Athena and BigQuery among them, gives an empty name and no
    // error. MotherDuck does get a name, although remoteServiceFor throws for it.
    return {};
}

// Must name the same kinds that remoteTableLoadFor handles. A kind added to only one of the two
// would be sent to a function that throws for it.
bool loadsFiles(const CAnyExportConfig& destination)
{
    return destination.as<CAthenaExportConfig>() != nullptr || destination.as<CBigQueryExportConfig>() != nullptr;
}

std::unique_ptr<RemoteTableLoad> remoteTableLoadFor(const CAnyExportConfig& destination,
    const CExternalCredentials& credentials, const Cancellation& cancellation)
{
    // The load receives the whole export config besides the account, whereas a service for rows is
    // given its table name later, in the call to createTable.
    if (const auto* athena = destination.as<CAthenaExportConfig>())
        return std::make_unique<AthenaTableLoad>(
            athenaAccount(athena->accountId, athena->region, credentials), *athena, cancellation);
    if (const auto* bigQuery = destination.as<CBigQueryExportConfig>()) {
        const auto found = credentials.gcpCredentialsMap.find(bigQuery->projectId);
        if (found == credentials.gcpCredentialsMap.end())
            throw remotefailure::accountMissing("BigQuery", "project " + bigQuery->projectId);
        return std::make_unique<BigQueryTableLoad>(
            BigQueryAccount{bigQuery->projectId, found->second, credentials.endpoints}, *bigQuery, cancellation);
    }
    throw EngineFailure(errorcode::exportUnsupportedDestination, "This destination does not take files");
}

namespace {

// The engine's connectors: the functions above.
class ServiceConnectorSet final : public RemoteConnectors {
public:
    std::shared_ptr<RemoteTableSet> tablesOf(const CFlowDataFrame& frame, const CExternalCredentials& credentials,
        const Cancellation& cancellation) const override
    {
        return remoteTablesOf(frame, credentials, cancellation);
    }
    // The cvorn:: prefix is needed: inside the class the plain name finds this method first, and
    // it would call itself without end.
    bool loadsFiles(const CAnyExportConfig& destination) const override { return cvorn::loadsFiles(destination); }
    std::unique_ptr<RemoteService> serviceFor(const CAnyExportConfig& destination,
        const CExternalCredentials& credentials, const Cancellation& cancellation) const override
    {
        return remoteServiceFor(destination, credentials, cancellation);
    }
    RemoteTableName tableNameOf(const CAnyExportConfig& destination) const override
    {
        return remoteTableNameOf(destination);
    }
    std::unique_ptr<RemoteTableLoad> tableLoadFor(const CAnyExportConfig& destination,
        const CExternalCredentials& credentials, const Cancellation& cancellation) const override
    {
        return remoteTableLoadFor(destination, credentials, cancellation);
    }
};

} // namespace

std::shared_ptr<const RemoteConnectors> serviceConnectors()
{
    // Made on the first call and shared by later ones; C++ makes sure that only one thread
    // initialises it. The set has no fields, so one instance can serve all callers.
    static const auto connectors = std::make_shared<const ServiceConnectorSet>();
    return connectors;
}

} // namespace cvorn
