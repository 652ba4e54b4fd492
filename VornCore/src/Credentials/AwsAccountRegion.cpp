/*
 * Turns an AWS account and region pair into JSON and back, and hashes it for unordered containers,
 * using the same two fields each time.
 */
#include "VornCore/Credentials/AwsAccountRegion.h"

#include "VornCore/Foundation/Json.h"
#include "Support/HashCombine.h"

namespace vorn {

Json AwsAccountRegion::toJson() const
{
    Json object = Json::object();
    object["account"] = account;
    object["region"] = region;
    return object;
}

AwsAccountRegion AwsAccountRegion::fromJson(const Json& value)
{
    json::requireObject(value, "AwsAccountRegion");
    // Values go in by position, not by name, in the order the type takes them.
    return {json::int64(value, "account"), json::string(value, "region")};
}

} // namespace vorn

size_t std::hash<vorn::AwsAccountRegion>::operator()(const vorn::AwsAccountRegion& key) const noexcept
{
    size_t seed = 0;
    vorn::detail::hashCombine(seed, key.account);
    vorn::detail::hashCombine(seed, key.region);
    return seed;
}
