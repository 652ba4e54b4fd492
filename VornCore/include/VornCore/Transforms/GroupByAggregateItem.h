#pragma once
// One aggregate of a group-by: which column, with which function. Shared by
// group-by steps and the aggregates of an exploration's dynamic frame.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Transforms/AggregationType.h"

#include "CVornCore/Hashing/StableHash.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

struct GroupByAggregateItem {
    GroupByAggregateItem(std::string column, AggregationType aggregation);

    std::string column;
    AggregationType aggregation;

    // column + "-" + the aggregation's raw value, e.g. "price-Sum": two items
    // with the same column and aggregation share one identity.
    [[nodiscard]] std::string id() const;

    friend bool operator==(const GroupByAggregateItem&, const GroupByAggregateItem&) = default;

    // {"column":…,"aggregation":"Std Dev."}; both keys required when read.
    [[nodiscard]] Json toJson() const;
    static GroupByAggregateItem fromJson(const Json& value);
};

} // namespace vorn

template <>
struct std::hash<vorn::GroupByAggregateItem> {
    // In-process use only (sets of items); never persisted.
    size_t operator()(const vorn::GroupByAggregateItem& item) const noexcept
    {
        uint64_t h = cvorn::stablehash::text(item.column);
        cvorn::stablehash::combine(h, cvorn::stablehash::text(vorn::rawValue(item.aggregation)));
        return static_cast<size_t>(h);
    }
};
