#pragma once
// Athena credentials of one AWS account and region. Holds secrets: it has no
// text, JSON or equality on purpose, so it cannot end up in a log, a dump or
// a document.

#include <string>

namespace vorn {

struct AwsCredentialsConfig {
    std::string accessKey;
    std::string secretKey;
    std::string sessionToken;   // empty when the account has none
    std::string outputLocation; // "s3://…" of Athena's query results
    std::string workgroup;      // an Athena workgroup name
};

} // namespace vorn
