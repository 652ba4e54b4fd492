/*
 * Converts a ClickHouse server key to and from JSON and hashes it, with the SSL flag as part of
 * the key beside host and port.
 */
#include "VornCore/Credentials/ClickHouseHostPort.h"

#include "VornCore/Foundation/Json.h"
#include "Support/HashCombine.h"

namespace vorn {

Json ClickHouseHostPort::toJson() const
{
    Json object = Json::object();
    object["host"] = host;
    object["port"] = port;
    object["useSsl"] = useSsl;
    return object;
}

ClickHouseHostPort ClickHouseHostPort::fromJson(const Json& value)
{
    json::requireObject(value, "ClickHouseHostPort");
    // The port gets no range check here; ExternalCredentials::toCExternalCredentials refuses a
    // negative one later.
    return {json::string(value, "host"), json::int64(value, "port"), json::boolean(value, "useSsl")};
}

} // namespace vorn

size_t std::hash<vorn::ClickHouseHostPort>::operator()(const vorn::ClickHouseHostPort& key) const noexcept
{
    size_t seed = 0;
    vorn::detail::hashCombine(seed, key.host);
    vorn::detail::hashCombine(seed, key.port);
    vorn::detail::hashCombine(seed, key.useSsl);
    return seed;
}
