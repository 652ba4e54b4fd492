#pragma once
// A plan (Sql/RemotePlan.h) as the WHERE and ORDER BY clauses a service
// appends to its SELECT. The clauses have one shape in every dialect, the
// one the engine's own filters have in DuckDB, so NULL cells meet each
// condition as they do there; a dialect says only how a column is compared
// and how a value is written (quoted or bound as its connector's rules say).
// The service has checked first (RemoteService::computes) that its dialect
// states each of them exactly.

#include "Sql/RemotePlan.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cvorn {

class PlanSqlDialect {
public:
    virtual ~PlanSqlDialect() = default;
    // The table column at `column` as conditions and sort keys compare it.
    [[nodiscard]] virtual std::string operand(size_t column) = 0;
    // `value` (never NULL) as a constant compared with that column.
    [[nodiscard]] virtual std::string value(const CAnyDBValue& value, size_t column) = 0;
    // The dialect's false.
    [[nodiscard]] virtual std::string falseValue() { return "FALSE"; }
    // The year, month or day of the date column at `column` as a whole
    // number, and `value` compared with it; only for a dialect whose
    // computes() takes date parts (the default fails).
    [[nodiscard]] virtual std::string datePart(RemoteCondition::DatePart part, size_t column);
    [[nodiscard]] virtual std::string partValue(const CAnyDBValue& value);
    // An aggregate of a grouping, of the type RemotePlan.h gives it; an
    // average as two SELECT items, the exact sum (for floats, the sum the
    // server adds up) and the count of the values, which the scan divides
    // as DuckDB does (Remote/GroupedColumns.h). The default states no sum
    // or average exactly: a dialect whose computes() takes them writes them.
    [[nodiscard]] virtual std::string aggregate(const RemoteAggregate& aggregate);
    // `comparison` (the column at `column` compared by `kind` with a value,
    // as written) as the server must be told it to keep DuckDB's rows (the
    // default: as it is). A server whose NaN is no greater than every
    // number adds it to the greater-than comparisons of a float.
    [[nodiscard]] virtual std::string comparison(std::string comparison, RemoteCondition::Kind kind, size_t column);
    // Whether an IN list of the column at `column` is written as equalities
    // (a server whose IN compares otherwise than its =: -0 and 0 apart).
    [[nodiscard]] virtual bool listsAsEqualities(size_t column);
    // A sort key as its ORDER BY items, NULL cells last in either direction
    // as in DuckDB (the default: the operand, ASC or DESC, NULLS LAST).
    [[nodiscard]] virtual std::string sortKey(const RemoteSortKey& key);
};

// " WHERE (…) AND (…)", or empty for a plan without conditions.
[[nodiscard]] std::string planWhereSql(const RemotePlan& plan, PlanSqlDialect& dialect);
// " ORDER BY … NULLS LAST, …", or empty for a plan without sort keys; for a
// grouping, " GROUP BY <keys> ORDER BY <keys> ASC NULLS LAST" (empty without keys).
[[nodiscard]] std::string planOrderSql(const RemotePlan& plan, PlanSqlDialect& dialect);
// Column `output` of a grouping (a key, then the aggregates) as a SELECT item.
[[nodiscard]] std::string groupedColumnSql(const RemoteGrouping& grouping, size_t output, PlanSqlDialect& dialect);

// A plan's values as the text of a constant: "YYYY-MM-DD" and "YYYY-MM-DD
// HH:MM:SS.ffffff" for the years 1 to 9999 (none outside them, and for the
// infinities); an integer's digits; the shortest text that reads back as
// the same double (none for NaN and the infinities).
[[nodiscard]] std::optional<std::string> isoDateText(int32_t days);
[[nodiscard]] std::optional<std::string> isoTimestampText(int64_t microseconds);
[[nodiscard]] std::optional<std::string> integerText(const CAnyDBValue& value);
[[nodiscard]] std::optional<std::string> finiteDoubleText(double value);

// The kinds of column a service compares as DuckDB does when it binds its
// values as typed parameters: whole numbers of at most 64 bits, text by code
// point (byte order of UTF-8), dates of the years 1 to 9999, booleans.
enum class BoundOperand { none, integer, text, date, boolean };

// `value` as the text of a parameter of that kind ("YYYY-MM-DD" for a date,
// "true"/"false"), or nothing where it is no value of that kind.
[[nodiscard]] std::optional<std::string> boundValueText(BoundOperand kind, const CAnyDBValue& value);

// The dialect's name of `part` (year, month or day), where each dialect
// names them its own way.
[[nodiscard]] constexpr const char* datePartName(RemoteCondition::DatePart part, const char* year, const char* month, const char* day)
{
    return part == RemoteCondition::DatePart::year ? year : part == RemoteCondition::DatePart::month ? month : day;
}

// A dialect whose values travel beside the SQL text (parameters, bindings):
// each value is checked against its column's kind and handed to
// placeholder(), which records it and answers what the text holds instead.
class BoundValueDialect : public PlanSqlDialect {
public:
    std::string value(const CAnyDBValue& value, size_t column) final { return bound(operandOf(column), value); }
    std::string partValue(const CAnyDBValue& value) final { return bound(BoundOperand::integer, value); }

protected:
    [[nodiscard]] virtual BoundOperand operandOf(size_t column) = 0;
    // `text` is boundValueText's of a value of `kind`.
    [[nodiscard]] virtual std::string placeholder(BoundOperand kind, const std::string& text) = 0;

private:
    std::string bound(BoundOperand kind, const CAnyDBValue& value);
};

// Whether `plan` compares, sorts and groups only such columns, with values
// of their kind (date parts of date columns, as whole numbers): counts of
// any column, distinct counts and extremes of those (none of a boolean),
// no sums or averages. Floats are never taken (NaN and -0 compare otherwise in every
// such service than in DuckDB), nor a sort with a grouping.
[[nodiscard]] bool boundPlanFits(const RemotePlan& plan, size_t columns, const std::function<BoundOperand(size_t)>& operandOf);

} // namespace cvorn
