#pragma once
// The AWS catalog behind AWSConnection, with the listings' bound as a
// parameter (the public calls pass maximumListedEntries).

#include "AwsClient.h"

#include "CVornCore/Connectors/AWSConnection.h"

#include <vector>

namespace cvorn::awscatalog {

// The region of calls that are not about one region (STS, the bucket list).
inline constexpr const char* globalRegion = "us-east-1";

[[nodiscard]] AwsCredentialsValidationResult validate(const AwsClient& client, const CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<std::string> regions(const AwsClient& client, const CCloudEndpoints& endpoints, size_t maximum);
[[nodiscard]] std::vector<std::string> workgroups(const AwsClient& client, const CCloudEndpoints& endpoints,
    const std::string& region, size_t maximum);
[[nodiscard]] std::vector<std::string> likelyOutputBuckets(const AwsClient& client, const CCloudEndpoints& endpoints,
    const std::string& region, size_t maximum);
[[nodiscard]] std::vector<CAthenaTableResult> tables(const AwsClient& client, const CCloudEndpoints& endpoints,
    const std::string& region, const std::string& workgroup, size_t maximum);

} // namespace cvorn::awscatalog
