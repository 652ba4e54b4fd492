#include "VornCore/Credentials/ClickHouseHostPort.h"

#include "KeyHash.h"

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
    return {json::string(value, "host"), json::int64(value, "port"), json::boolean(value, "useSsl")};
}

} // namespace vorn

size_t std::hash<vorn::ClickHouseHostPort>::operator()(const vorn::ClickHouseHostPort& key) const noexcept
{
    size_t seed = 0;
    vorn::credentials::mixHash(seed, std::hash<std::string>{}(key.host));
    vorn::credentials::mixHash(seed, std::hash<int64_t>{}(key.port));
    vorn::credentials::mixHash(seed, std::hash<bool>{}(key.useSsl));
    return seed;
}
