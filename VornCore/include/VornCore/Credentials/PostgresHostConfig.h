#pragma once
// The key of PostgreSQL credentials: the server a PostgreSQL source names,
// with its SSL mode text ("disable", "allow", "prefer", "require",
// "verify-ca", "verify-full").

#include "VornCore/Foundation/JsonFwd.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

struct PostgresHostConfig {
    std::string host;
    int64_t port = 0;
    std::string sslMode;

    friend auto operator<=>(const PostgresHostConfig&, const PostgresHostConfig&) = default;

    // {"host", "port", "sslMode"}; all required, others ignored. The mode is
    // kept as written; it is checked when converted for the engine.
    [[nodiscard]] Json toJson() const;
    static PostgresHostConfig fromJson(const Json& value);
};

} // namespace vorn

template <>
struct std::hash<vorn::PostgresHostConfig> {
    // In-process use only (hash maps); never persisted.
    size_t operator()(const vorn::PostgresHostConfig& key) const noexcept;
};
