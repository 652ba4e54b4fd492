#pragma once
// AWS STS's GetCallerIdentity: whose keys these are. Answers for any keys
// that AWS accepts, whatever they may do, which makes it the check of a
// connection test.

#include "AwsClient.h"

#include <cstdint>
#include <string>

namespace cvorn {

struct AwsCallerIdentity {
    uint64_t account = 0;
    std::string arn;
};

// Throws EngineFailure (error.credentials.keys_rejected for keys AWS refuses).
[[nodiscard]] AwsCallerIdentity getCallerIdentity(const AwsClient& client, const std::string& endpointTemplate,
    const std::string& region);

} // namespace cvorn
