#include "VornCore/Credentials/PostgresHostConfig.h"

#include "KeyHash.h"

namespace vorn {

Json PostgresHostConfig::toJson() const
{
    Json object = Json::object();
    object["host"] = host;
    object["port"] = port;
    object["sslMode"] = sslMode;
    return object;
}

PostgresHostConfig PostgresHostConfig::fromJson(const Json& value)
{
    json::requireObject(value, "PostgresHostConfig");
    return {json::string(value, "host"), json::int64(value, "port"), json::string(value, "sslMode")};
}

} // namespace vorn

size_t std::hash<vorn::PostgresHostConfig>::operator()(const vorn::PostgresHostConfig& key) const noexcept
{
    size_t seed = 0;
    vorn::credentials::mixHash(seed, std::hash<std::string>{}(key.host));
    vorn::credentials::mixHash(seed, std::hash<int64_t>{}(key.port));
    vorn::credentials::mixHash(seed, std::hash<std::string>{}(key.sslMode));
    return seed;
}
