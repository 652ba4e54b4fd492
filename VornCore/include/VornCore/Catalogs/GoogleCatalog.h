#pragma once
// What a Google account can reach: its organisations, its projects, the
// Cloud Storage buckets of a project and the BigQuery tables of a project,
// for the Google account and its monitor. Projects and buckets have a JSON
// form: the account stores them.
//
// Each listing runs on the caller's thread and blocks until the services
// answer; it keeps nothing between calls. `endpoints` are where the services
// answer (the application fills them from its build environment). Failures
// throw VornError; no error text holds a secret.

#include "VornCore/Credentials/GoogleCredentials.h"
#include "VornCore/Foundation/JsonFwd.h"

#include "CVornCore/Records/CloudEndpoints.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace vorn {

struct GoogleOrganization {
    std::string name;
    int64_t organizationId = 0;
};

struct GoogleProject {
    std::string name;
    std::string projectId;
    int64_t projectNumber = 0;

    [[nodiscard]] const std::string& id() const noexcept { return projectId; }
    // {"name", "projectId", "projectNumber"}, in that order; reading needs all three.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static GoogleProject fromJson(const Json& json);
};

enum class GoogleCloudStorageBucketLocationType { region, dualRegion, multiRegion };

// {"<case>": {}}; reading needs exactly one known case key.
[[nodiscard]] Json toJson(GoogleCloudStorageBucketLocationType type);
[[nodiscard]] GoogleCloudStorageBucketLocationType bucketLocationTypeFromJson(const Json& json);

struct GoogleCloudStorageBucketLocation {
    std::string region;
    GoogleCloudStorageBucketLocationType locationType = GoogleCloudStorageBucketLocationType::region;

    bool operator==(const GoogleCloudStorageBucketLocation&) const = default;
    [[nodiscard]] size_t hash() const noexcept;
    // {"region", "locationType"}, in that order.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static GoogleCloudStorageBucketLocation fromJson(const Json& json);
};

struct GoogleCloudStorageBucket {
    std::string name;
    GoogleCloudStorageBucketLocation location;

    bool operator==(const GoogleCloudStorageBucket&) const = default;
    [[nodiscard]] size_t hash() const noexcept;
    // "gs://" and the name.
    [[nodiscard]] std::string formattedUrl() const { return "gs://" + name; }
    // {"name", "location"}, in that order.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static GoogleCloudStorageBucket fromJson(const Json& json);
};

struct BigQueryTable {
    std::string projectId;
    std::string dataset;
    std::string table;
    std::string region;

    // projectId, dataset, table and region joined by "-" (not escaped).
    [[nodiscard]] std::string id() const;
};

[[nodiscard]] std::vector<GoogleOrganization> listGCPOrganizations(const GoogleCredentials& credentials,
    const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<GoogleProject> listGCPProjects(const GoogleCredentials& credentials,
    const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<GoogleCloudStorageBucket> listGCSBuckets(const std::string& projectId,
    const GoogleCredentials& credentials, const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<BigQueryTable> listBigQueryTables(const std::string& projectId,
    const GoogleCredentials& credentials, const cvorn::CCloudEndpoints& endpoints);

// How a service account proves its key file (a signed assertion): the
// RS256 signature, Base64url without padding, of `signingInput` under the
// key of `privateKeyPem`. The PEM text must be a PKCS#8 key ("-----BEGIN
// PRIVATE KEY-----") whose body lines end in a line feed only: any other
// character in the body (a carriage return of Windows line ends included)
// or a key that is not RSA gives nothing. Pure; any thread.
[[nodiscard]] std::optional<std::string> signJWT(std::string_view signingInput, std::string_view privateKeyPem);

} // namespace vorn
