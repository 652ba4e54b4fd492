#pragma once
// The key of ClickHouse credentials: the server a ClickHouse source names.

#include "VornCore/Foundation/JsonFwd.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

struct ClickHouseHostPort {
    std::string host;
    int64_t port = 0;
    bool useSsl = false;

    friend auto operator<=>(const ClickHouseHostPort&, const ClickHouseHostPort&) = default;

    // {"host", "port", "useSsl"}; all required, others ignored.
    [[nodiscard]] Json toJson() const;
    static ClickHouseHostPort fromJson(const Json& value);
};

} // namespace vorn

template <>
struct std::hash<vorn::ClickHouseHostPort> {
    // In-process use only (hash maps); never persisted.
    size_t operator()(const vorn::ClickHouseHostPort& key) const noexcept;
};
