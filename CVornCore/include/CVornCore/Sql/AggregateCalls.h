#pragma once
// Calls of aggregate functions in SQL text, found with the engine's SQL
// tokenizer: the words that name an aggregate (DuckDB's own and the
// catalogue's, such as average) followed by an argument list.
//
// Safe on any thread. Which names aggregate is learnt from DuckDB once per
// process (Language database); if DuckDB cannot be asked, the functions
// below throw EngineFailure (error.internal.failed).

#include "CVornCore/Sql/SqlTokenizer.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

// Whether the function `name` aggregates many rows into one value (ASCII
// case ignored): DuckDB's aggregates, and the macros whose body calls one
// (DuckDB's geomean, the catalogue's average).
[[nodiscard]] bool isAggregateFunctionName(std::string_view name);

struct AggregateCall {
    size_t name = 0;  // index of the token naming the function
    // Index of the last token of the call: its closing parenthesis, or that
    // of a FILTER (WHERE …) clause after it; tokens.size() when the text
    // ends before the call is closed.
    size_t end = 0;
    bool window = false; // OVER follows: computed per row, not over all rows
};

// The outermost aggregate calls among `tokens` of `sql`, in text order: a
// call inside another aggregate call's arguments belongs to that call, and
// one inside a subquery ("(SELECT …)") to the subquery.
[[nodiscard]] std::vector<AggregateCall> aggregateCalls(std::span<const SqlToken> tokens, std::string_view sql);
// The same with the names that aggregate given by `isAggregate`.
[[nodiscard]] std::vector<AggregateCall> aggregateCalls(std::span<const SqlToken> tokens, std::string_view sql,
    const std::function<bool(std::string_view name)>& isAggregate);

// An expression whose aggregates take every row of a relation: each
// outermost aggregate call that is not a window becomes a subquery over the
// relation, so "x - average(x)" reads "x - (SELECT average(x) FROM <rel>)"
// and stays one value per row. (A window "OVER ()" would not do: it cannot
// follow a macro such as geometric_mean, whose body is exp(avg(ln(x))).)
struct AllRowsExpression {
    std::string text;
    // What was inserted into the expression: (offset in the original
    // expression, length of the inserted text), in text order.
    std::vector<std::pair<size_t, size_t>> insertions;

    // The offset in the original expression of offset `at` of `text`; an
    // offset inside inserted text stands for where it was inserted.
    [[nodiscard]] size_t originalOffset(size_t at) const noexcept;
};

// `relation` is SQL naming the rows (a quoted CTE or table name).
[[nodiscard]] AllRowsExpression aggregatesOverAllRows(std::string_view expression, std::string_view relation);

} // namespace cvorn
