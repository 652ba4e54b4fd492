/*
 * Lists what an AWS account holds, for the public AWSConnection calls. The validating and listing
 * calls build a client from the caller's keys inside guarded and hand it to a function in
 * awscatalog, which asks STS, S3 or Athena and collects names up to a bound. Nothing is kept
 * between calls, so a listing asks the services afresh each time. The S3 listings may need one
 * further request for a bucket whose region is unknown, whereas the Athena ones walk pages through
 * a callback that returns false when enough was gathered.
 */
#include "AwsCatalog.h"
#include "Connectors/JsonText.h"

#include "AthenaClient.h"
#include "S3Client.h"
#include "StsClient.h"

#include "Connectors/Http/HttpClient.h"
#include "Support/AsciiCase.h"
#include "Preview/EngineCalls.h"

#include <algorithm>

namespace cvorn {

namespace awscatalog {

namespace {

// Regions of buckets are asked for one by one: at most this many buckets are asked.
constexpr size_t bucketsLocated = 1000;

// The listed buckets with their regions, asked for where the listing does not say.
std::vector<S3Bucket> locatedBuckets(S3Client& s3, size_t maximum)
{
    std::vector<S3Bucket> buckets = s3.listBuckets(globalRegion, maximum);
    // A bucket past the 1000th whose region the listing left out keeps an empty region, so users
    // of this list must expect one.
    for (size_t i = 0; i < buckets.size() && i < bucketsLocated; ++i) {
        if (buckets[i].region.empty())
            buckets[i].region = s3.bucketRegion(globalRegion, buckets[i].name);
    }
    return buckets;
}

} // namespace

// STS answers this question for any valid keys, whatever their permissions, so the call tests the
// keys themselves and not what they may do.
AwsCredentialsValidationResult validate(const AwsClient& client, const CCloudEndpoints& endpoints)
{
    const AwsCallerIdentity identity = getCallerIdentity(client, endpoints.sts, globalRegion);
    return {identity.account, identity.arn};
}

std::vector<std::string> regions(const AwsClient& client, const CCloudEndpoints& endpoints, size_t maximum)
{
    S3Client s3(client, endpoints.s3);
    std::vector<std::string> regions;
    // The buckets are listed and located before the loop begins, so `maximum` bounds the result
    // and not the number of requests.
    for (const S3Bucket& bucket : locatedBuckets(s3, AWSConnection::maximumListedEntries)) {
        if (regions.size() >= maximum)
            break;
        // Regions keep the order in which they are first seen: buckets in eu-west-1, us-east-1 and
        // eu-west-1 give two entries. An unknown region is left out instead of becoming an empty
        // name.
        if (!bucket.region.empty() && std::find(regions.begin(), regions.end(), bucket.region) == regions.end())
            regions.push_back(bucket.region);
    }
    return regions;
}

std::vector<std::string> workgroups(const AwsClient& client, const CCloudEndpoints& endpoints, const std::string& region,
    size_t maximum)
{
    const AthenaClient athena(client, endpoints.athena, region);
    std::vector<std::string> names;
    athena.paged("ListWorkGroups", {{"MaxResults", 50}}, [&](const nlohmann::json& page) {
        for (const nlohmann::json& group : page.value("WorkGroups", nlohmann::json::array())) {
            // Tested before each push, so the cut can fall inside a page: with a maximum of 60 and
            // full pages of 50, the second page adds 10 names and the callback then returns false.
            if (names.size() >= maximum)
                return false;
            names.push_back(jsonText(group, "Name"));
        }
        return true;
    });
    return names;
}

std::vector<std::string> likelyOutputBuckets(const AwsClient& client, const CCloudEndpoints& endpoints,
    const std::string& region, size_t maximum)
{
    S3Client s3(client, endpoints.s3);
    std::vector<std::string> names;
    for (S3Bucket& bucket : s3.listBuckets(globalRegion, AWSConnection::maximumListedEntries)) {
        if (names.size() >= maximum)
            break;
        // The name is tested first because that needs no request; a region is asked for only when
        // the name contains "athena" in any letter case.
        if (ascii::lowered(bucket.name).find("athena") == std::string::npos)
            continue;
        if (bucket.region.empty())
            bucket.region = s3.bucketRegion(globalRegion, bucket.name);
        // bucketRegion answers "us-east-1" for a bucket without a constraint, so buckets there can
        // be matched by name like the others.
        if (bucket.region == region)
            names.push_back(bucket.name);
    }
    return names;
}

std::vector<CAthenaTableResult> tables(const AwsClient& client, const CCloudEndpoints& endpoints,
    const std::string& region, const std::string& workgroup, size_t maximum)
{
    const AthenaClient athena(client, endpoints.athena, region);
    // Takes the request by value and adds the workgroup only when there is one; an empty workgroup
    // leaves the field out rather than sending an empty name.
    const auto withWorkgroup = [&](nlohmann::json request) {
        if (!workgroup.empty())
            request["WorkGroup"] = workgroup;
        return request;
    };
    std::vector<std::string> catalogs;
    athena.paged("ListDataCatalogs", withWorkgroup({{"MaxResults", 50}}), [&](const nlohmann::json& page) {
        for (const nlohmann::json& catalog : page.value("DataCatalogsSummary", nlohmann::json::array()))
            catalogs.push_back(jsonText(catalog, "CatalogName"));
        // Checked after the whole page was added, so this list may pass `maximum`: with a maximum
        // of 10, a page of 50 catalogs is kept entire. The databases below work the same way, and
        // only the tables are cut exactly.
        return catalogs.size() < maximum;
    });
    std::vector<CAthenaTableResult> tables;
    for (const std::string& catalog : catalogs) {
        std::vector<std::string> databases;
        athena.paged("ListDatabases", withWorkgroup({{"CatalogName", catalog}, {"MaxResults", 50}}),
            [&](const nlohmann::json& page) {
                for (const nlohmann::json& database : page.value("DatabaseList", nlohmann::json::array()))
                    databases.push_back(jsonText(database, "Name"));
                return databases.size() < maximum;
            });
        for (const std::string& database : databases) {
            // One paged listing runs for each database of each catalog, so the number of requests
            // grows with the databases even where they hold few tables.
            athena.paged("ListTableMetadata",
                withWorkgroup({{"CatalogName", catalog}, {"DatabaseName", database}, {"MaxResults", 50}}),
                [&](const nlohmann::json& page) {
                    for (const nlohmann::json& table : page.value("TableMetadataList", nlohmann::json::array())) {
                        if (tables.size() >= maximum)
                            return false;
                        tables.push_back({region, catalog, database, jsonText(table, "Name")});
                    }
                    return true;
                });
            // The callback's false concerns the paging of one database; this return is what stops
            // the walk over the remaining databases and catalogs.
            if (tables.size() >= maximum)
                return tables;
        }
    }
    return tables;
}

} // namespace awscatalog

namespace {

// The Cancellation is created here and not handed back, so users of AWSConnection hold nothing
// with which to stop a running request.
AwsClient clientFor(const std::string& accessKeyId, const std::string& secretKey, const std::string& sessionToken)
{
    return AwsClient({accessKeyId, secretKey, sessionToken}, Cancellation());
}

} // namespace

COutcome<AwsCredentialsValidationResult> AWSConnection::ValidateAWSCredentials(const std::string& accessKeyId,
    const std::string& secretKey, const CCloudEndpoints& endpoints)
{
    // A long-lived key pair has no session token, hence the empty third argument. The SSO variant
    // below differs only in passing a token.
    return guarded<AwsCredentialsValidationResult>(
        [&] { return awscatalog::validate(clientFor(accessKeyId, secretKey, {}), endpoints); });
}

COutcome<AwsCredentialsValidationResult> AWSConnection::ValidateSSOAWSCredentials(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const CCloudEndpoints& endpoints)
{
    return guarded<AwsCredentialsValidationResult>(
        [&] { return awscatalog::validate(clientFor(accessKeyId, secretKey, sessionToken), endpoints); });
}

COutcome<std::vector<std::string>> AWSConnection::DiscoverResourceRegions(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const CCloudEndpoints& endpoints)
{
    // The client is built inside the lambda, so a failure while building it passes through guarded
    // just as one from a request does.
    return guarded<std::vector<std::string>>([&] {
        return awscatalog::regions(clientFor(accessKeyId, secretKey, sessionToken), endpoints, maximumListedEntries);
    });
}

COutcome<std::vector<std::string>> AWSConnection::ListAthenaWorkGroups(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const std::string& region,
    const CCloudEndpoints& endpoints)
{
    return guarded<std::vector<std::string>>([&] {
        return awscatalog::workgroups(
            clientFor(accessKeyId, secretKey, sessionToken), endpoints, region, maximumListedEntries);
    });
}

COutcome<std::vector<std::string>> AWSConnection::ListLikelyAthenaOutputBuckets(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const std::string& region,
    const CCloudEndpoints& endpoints)
{
    return guarded<std::vector<std::string>>([&] {
        return awscatalog::likelyOutputBuckets(
            clientFor(accessKeyId, secretKey, sessionToken), endpoints, region, maximumListedEntries);
    });
}

COutcome<std::vector<CAthenaTableResult>> AWSConnection::ListAthenaTables(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const std::string& region,
    const std::string& /*outputLocation*/, const std::string& workgroup, const CCloudEndpoints& endpoints)
{
    return guarded<std::vector<CAthenaTableResult>>([&] {
        return awscatalog::tables(
            clientFor(accessKeyId, secretKey, sessionToken), endpoints, region, workgroup, maximumListedEntries);
    });
}

void AWSConnection::InitAwsAPI() { initialiseHttpClient(); }

void AWSConnection::ShutdownAwsAPI() {}

} // namespace cvorn
