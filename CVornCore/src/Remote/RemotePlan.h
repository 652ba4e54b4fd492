#pragma once
// What a remote service computes of a frame before the rows come back: the
// rows of its table that meet every condition, ordered by the sort keys.
//
// The frame compiler builds it from the leading filter and sort steps over
// a remote table (RemotePlanning.h), as typed conditions on the table's own
// columns — positions in the service's describeTable list, the steps' own
// values — never as SQL text. Each service writes it in its own dialect,
// quoting names and binding values its own way, or declines it
// (RemoteService::computes) where its answer would differ from DuckDB's in
// any row: the rest of the frame then runs in DuckDB as before.
//
// The conditions mean what the filter steps mean in DuckDB (NULL rules in
// Sql/FilterConditions.h): `values` never hold NULL; `withNull` adds "or the
// cell is NULL" to an IN list. Sort keys put NULLs last in either direction.
// A plain value; safe to copy to any thread.

#include "CVornCore/Records/CAnyDBValue.h"

#include <cstddef>
#include <vector>

namespace cvorn {

struct RemoteCondition {
    enum class Kind {
        equal,
        // Holds for NULL cells too (the filter's "not equals").
        distinctFrom,
        less,
        lessOrEqual,
        greater,
        greaterOrEqual,
        isNull,
        isNotNull,
        in,
        // Exactly where `in` does not hold, NULL cells included.
        notIn,
        between,
        notBetween,
    };
    Kind kind = Kind::equal;
    size_t column = 0;
    std::vector<CAnyDBValue> values;
    bool withNull = false;

    friend bool operator==(const RemoteCondition&, const RemoteCondition&) = default;
};

struct RemoteSortKey {
    size_t column = 0;
    bool descending = false;

    friend bool operator==(const RemoteSortKey&, const RemoteSortKey&) = default;
};

struct RemotePlan {
    // All must hold.
    std::vector<RemoteCondition> conditions;
    // First key first; empty: the server's own order.
    std::vector<RemoteSortKey> order;

    [[nodiscard]] bool empty() const noexcept { return conditions.empty() && order.empty(); }
    friend bool operator==(const RemotePlan&, const RemotePlan&) = default;
};

} // namespace cvorn
