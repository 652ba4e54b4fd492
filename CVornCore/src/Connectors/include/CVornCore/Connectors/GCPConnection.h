#pragma once
// The engine's Google Cloud catalog: organisations and projects (resource
// manager), the Cloud Storage buckets of a project and the BigQuery tables of
// a project, for the Google account and its monitor.
//
// Each call signs in with the given credentials (a user's access token, a
// service account's key as a JWT signed RS256, or a user's refresh token)
// at the configured token endpoint, then asks the services at the
// configured endpoints, on the caller's thread; it blocks until they answer.
// No secret reaches a URL, a log or an error text. Every listing follows its
// page tokens to the end, bounded by maximumListedEntries. Failures come
// back as the outcome's error record.

#include "CVornCore/Records/CloudEndpoints.h"
#include "CVornCore/Preview/COutcome.h"
#include "CVornCore/Records/CExternalCredentials.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace cvorn {

struct GCPOrganization {
    int64_t organization_id = 0;
    std::string name;
};

struct GCPProject {
    std::string project_id;
    std::string name;
    int64_t project_number = 0;
};

enum class GCSLocationType : int32_t { region = 0, dualRegion = 1, multiRegion = 2 };

struct GCSLocation {
    std::string location;
    GCSLocationType location_type = GCSLocationType::region;
};

struct GCSBucket {
    std::string name;
    GCSLocation location;
};

struct CBigQueryTableResult {
    std::string project_id;
    std::string dataset;
    std::string table;
    std::string region; // the dataset's location
};

class GCPConnection {
public:
    static constexpr size_t maximumListedEntries = 100'000;

    // The organisations the credentials can see, in the service's order.
    static COutcome<std::vector<GCPOrganization>> ListGCPOrganizations(const CGCPCredentials& credentials,
        const CCloudEndpoints& endpoints);
    // The projects the credentials can see, in the service's order.
    static COutcome<std::vector<GCPProject>> ListGCPProjects(const CGCPCredentials& credentials,
        const CCloudEndpoints& endpoints);
    static COutcome<std::vector<GCSBucket>> ListGCSBuckets(const std::string& projectId,
        const CGCPCredentials& credentials, const CCloudEndpoints& endpoints);
    // Every table of every dataset of the project: datasets in the service's
    // order, and the tables of each in the service's order.
    static COutcome<std::vector<CBigQueryTableResult>> ListBigQueryTables(const std::string& projectId,
        const CGCPCredentials& credentials, const CCloudEndpoints& endpoints);

    // The RS256 signature (RSASSA-PKCS1-v1_5 over SHA-256), Base64url
    // without padding, of `signingInput` under the unencrypted RSA private
    // key of the PEM text `pem` (PKCS#8 or PKCS#1): how the application
    // proves a service account's key file. None when the text holds no such
    // key. The key stays in OpenSSL's memory for the call. Pure; any thread.
    static std::optional<std::string> SignRs256(std::string_view signingInput, std::string_view pem);
};

} // namespace cvorn
