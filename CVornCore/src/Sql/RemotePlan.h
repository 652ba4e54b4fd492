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
// A grouping (after the conditions) gives one row per group, as the group-by
// step does: its keys, then its aggregates, in the order of the keys with
// NULLs last; its rows have those columns instead of the table's.
// A plain value; safe to copy to any thread.

#include "CVornCore/Records/CAnyDBValue.h"

#include <cstddef>
#include <optional>
#include <string>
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
    // What is compared: the column, or the year, month or day of a date
    // column as a whole number (a rule on "day.year").
    enum class DatePart { none, year, month, day };
    Kind kind = Kind::equal;
    size_t column = 0;
    std::vector<CAnyDBValue> values;
    bool withNull = false;
    DatePart part = DatePart::none;

    friend bool operator==(const RemoteCondition&, const RemoteCondition&) = default;
};

struct RemoteSortKey {
    size_t column = 0;
    bool descending = false;

    friend bool operator==(const RemoteSortKey&, const RemoteSortKey&) = default;
};

struct RemoteAggregate {
    // COUNT (of the cells that are not NULL) and COUNT(DISTINCT …) are
    // BIGINT; MIN and MAX keep the column's type; SUM and AVG of a number
    // column are of DuckDB's result types (Remote/GroupedColumns.h: a sum
    // of integers HUGEINT, which never wraps, of floats DOUBLE, of
    // DECIMAL(p, s) DECIMAL(38, s); an average DOUBLE).
    enum class Function { count, countDistinct, min, max, sum, average };
    Function function = Function::count;
    size_t column = 0;

    friend bool operator==(const RemoteAggregate&, const RemoteAggregate&) = default;
};

struct RemoteGrouping {
    // Table columns; none for one group of every row.
    std::vector<size_t> keys;
    std::vector<RemoteAggregate> aggregates;
    // The result's column names: the keys', then the aggregates'.
    std::vector<std::string> names;

    // Result column `output` (< names.size()): the table column it is made
    // of, and what its type is: that column's, BIGINT (a count), or the
    // type DuckDB gives a sum or an average of that column.
    enum class Type { ofColumn, bigint, sum, average };
    [[nodiscard]] size_t tableColumnOf(size_t output) const
    {
        return output < keys.size() ? keys.at(output) : aggregates.at(output - keys.size()).column;
    }
    [[nodiscard]] Type typeOf(size_t output) const
    {
        if (output < keys.size())
            return Type::ofColumn;
        switch (aggregates.at(output - keys.size()).function) {
        case RemoteAggregate::Function::count:
        case RemoteAggregate::Function::countDistinct: return Type::bigint;
        case RemoteAggregate::Function::sum: return Type::sum;
        case RemoteAggregate::Function::average: return Type::average;
        default: return Type::ofColumn;
        }
    }

    friend bool operator==(const RemoteGrouping&, const RemoteGrouping&) = default;
};

struct RemotePlan {
    // All must hold.
    std::vector<RemoteCondition> conditions;
    // First key first; empty: the server's own order. Never with a grouping.
    std::vector<RemoteSortKey> order;
    std::optional<RemoteGrouping> grouping;

    [[nodiscard]] bool empty() const noexcept { return conditions.empty() && order.empty() && !grouping; }
    friend bool operator==(const RemotePlan&, const RemotePlan&) = default;
};

} // namespace cvorn
