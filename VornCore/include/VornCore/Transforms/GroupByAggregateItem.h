#pragma once
// One aggregate of a group-by: which column, with which function. Shared by
// group-by steps and the aggregates of an exploration's dynamic frame.

#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/AggregationType.h"

#include <cstddef>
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
        const size_t h = std::hash<std::string>()(item.column);
        const size_t v = std::hash<std::string_view>()(vorn::rawValue(item.aggregation));
        return h ^ (v + 0x9e3779b9 + (h << 6) + (h >> 2));
    }
};
