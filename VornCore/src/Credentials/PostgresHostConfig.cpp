/*
 * Converts a PostgreSQL server key to and from JSON and hashes it over host, port and SSL mode.
 */
#include "VornCore/Credentials/PostgresHostConfig.h"

#include "VornCore/Foundation/Json.h"
#include "Support/HashCombine.h"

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
    // A port such as 70000 decodes here without complaint; the 0 to 65535 limit is applied in
    // ExternalCredentials::toCExternalCredentials.
    return {json::string(value, "host"), json::int64(value, "port"), json::string(value, "sslMode")};
}

} // namespace vorn

size_t std::hash<vorn::PostgresHostConfig>::operator()(const vorn::PostgresHostConfig& key) const noexcept
{
    size_t seed = 0;
    vorn::detail::hashCombine(seed, key.host);
    vorn::detail::hashCombine(seed, key.port);
    // The mode is hashed as text, so its exact spelling counts.
    vorn::detail::hashCombine(seed, key.sslMode);
    return seed;
}
