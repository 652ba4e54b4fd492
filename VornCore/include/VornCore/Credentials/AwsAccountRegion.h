#pragma once
// The key of Athena credentials: an AWS account and one of its regions, the
// fields by which an Athena source names where its table lives.

#include "VornCore/Foundation/JsonFwd.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

struct AwsAccountRegion {
    int64_t account = 0; // the AWS account id
    std::string region;  // an AWS region name, such as "eu-west-1"

    friend auto operator<=>(const AwsAccountRegion&, const AwsAccountRegion&) = default;

    // {"account": <integer>, "region": <text>}; both required, others ignored.
    [[nodiscard]] Json toJson() const;
    static AwsAccountRegion fromJson(const Json& value);
};

} // namespace vorn

template <>
struct std::hash<vorn::AwsAccountRegion> {
    // In-process use only (hash maps); never persisted.
    size_t operator()(const vorn::AwsAccountRegion& key) const noexcept;
};
