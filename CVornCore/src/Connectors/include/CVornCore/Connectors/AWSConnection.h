#pragma once
// The engine's AWS catalog: credential checks (STS GetCallerIdentity),
// region discovery, Athena workgroups, likely Athena output buckets and
// Athena tables, for the account settings, sign-in sheets and monitors.
//
// Each call signs its requests with the given keys (Signature Version 4)
// and sends them to the endpoints the application configured, on the
// caller's thread; it blocks until the services answer. Keys never reach a
// URL, a log or an error text. Failures come back as the outcome's error
// record. Listings hold at most maximumListedEntries entries.
//
// Regions: the regions of the account's S3 buckets, in the order the
// buckets are listed. Likely output buckets: the buckets of the region
// whose names contain "athena". Tables: every table of every data catalog
// and database the workgroup sees (Athena's metadata calls; no query runs,
// so the output location is not needed).

#include "CVornCore/Records/CloudEndpoints.h"
#include "CVornCore/Preview/COutcome.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

struct CAthenaTableResult {
    std::string region;
    std::string catalog;
    std::string database;
    std::string table;
};

struct AwsCredentialsValidationResult {
    uint64_t accountId = 0;
    std::string resourceName; // the ARN of the identity the keys sign in as
};

class AWSConnection {
public:
    static constexpr size_t maximumListedEntries = 100'000;

    // Success: the keys' account and identity. Failure: refused keys, an
    // unreachable service.
    static COutcome<AwsCredentialsValidationResult> ValidateAWSCredentials(const std::string& accessKeyId,
        const std::string& secretKey, const CCloudEndpoints& endpoints);
    static COutcome<AwsCredentialsValidationResult> ValidateSSOAWSCredentials(const std::string& accessKeyId,
        const std::string& secretKey, const std::string& sessionToken, const CCloudEndpoints& endpoints);
    static COutcome<std::vector<std::string>> DiscoverResourceRegions(const std::string& accessKeyId,
        const std::string& secretKey, const std::string& sessionToken, const CCloudEndpoints& endpoints);
    static COutcome<std::vector<std::string>> ListAthenaWorkGroups(const std::string& accessKeyId,
        const std::string& secretKey, const std::string& sessionToken, const std::string& region,
        const CCloudEndpoints& endpoints);
    static COutcome<std::vector<std::string>> ListLikelyAthenaOutputBuckets(const std::string& accessKeyId,
        const std::string& secretKey, const std::string& sessionToken, const std::string& region,
        const CCloudEndpoints& endpoints);
    static COutcome<std::vector<CAthenaTableResult>> ListAthenaTables(const std::string& accessKeyId,
        const std::string& secretKey, const std::string& sessionToken, const std::string& region,
        const std::string& outputLocation, const std::string& workgroup, const CCloudEndpoints& endpoints);

    // Prepares the HTTP client once (safe to call again); the application
    // calls it while it starts.
    static void InitAwsAPI();
    // Nothing is held between calls, so nothing needs releasing; kept for
    // the application's start-up and termination order.
    static void ShutdownAwsAPI();
};

} // namespace cvorn
