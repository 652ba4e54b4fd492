/*
 * Renders a plan's conditions, sort keys and grouping as SQL clauses, asking the dialect for each
 * operand and value while the shape of the clauses stays here. planWhereSql goes through
 * conditionSql for each condition; planOrderSql writes either the sort or the grouping. The text
 * helpers below turn values into constants and answer nothing where a value has no exact form.
 * boundValueText joins them for dialects that bind parameters: boundPlanFits uses it to test a
 * plan beforehand, and BoundValueDialect uses it again while the SQL is written, so both judge a
 * value by the same rule.
 */
#include "PlanSql.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <duckdb.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace cvorn {

namespace {

using Kind = RemoteCondition::Kind;

// What a condition compares, and a value it is compared with.
std::string compared(const RemoteCondition& condition, PlanSqlDialect& dialect)
{
    return condition.part == RemoteCondition::DatePart::none ? dialect.operand(condition.column)
                                                             : dialect.datePart(condition.part, condition.column);
}

// Chooses by the same test as compared(), so both sides of a condition agree: a date part meets a
// whole number, a plain column meets a value of its own type.
std::string valueFor(const CAnyDBValue& value, const RemoteCondition& condition, PlanSqlDialect& dialect)
{
    return condition.part == RemoteCondition::DatePart::none ? dialect.value(value, condition.column)
                                                             : dialect.partValue(value);
}

std::string comparison(const RemoteCondition& condition, const char* op, PlanSqlDialect& dialect)
{
    std::string sql = compared(condition, dialect) + " " + op + " " + valueFor(condition.values.at(0), condition, dialect);
    // A date part is a whole number, so the dialect's correction for column comparisons (such as
    // NaN in floats) is skipped.
    if (condition.part != RemoteCondition::DatePart::none)
        return sql;
    return dialect.comparison(std::move(sql), condition.kind, condition.column);
}

// For the values 1 and 2 with withNull set, gives "(c IN (1, 2) OR c IS NULL)", or "(c = 1 OR c =
// 2 OR c IS NULL)" for a dialect that lists equalities. With withNull and no values, only the IS
// NULL test remains.
std::string inList(const RemoteCondition& condition, PlanSqlDialect& dialect)
{
    const bool equalities = condition.part == RemoteCondition::DatePart::none && dialect.listsAsEqualities(condition.column);
    std::string list;
    for (const CAnyDBValue& value : condition.values) {
        if (equalities)
            list += (list.empty() ? "" : " OR ") + compared(condition, dialect) + " = " + valueFor(value, condition, dialect);
        else
            list += (list.empty() ? "" : ", ") + valueFor(value, condition, dialect);
    }
    std::string out;
    if (!list.empty())
        out = equalities ? list : compared(condition, dialect) + " IN (" + list + ")";
    if (condition.withNull)
        out += (out.empty() ? "" : " OR ") + compared(condition, dialect) + " IS NULL";
    return "(" + out + ")";
}

std::string between(const RemoteCondition& condition, PlanSqlDialect& dialect)
{
    // In the order they stand: a dialect may number its parameters.
    const std::string low = valueFor(condition.values.at(0), condition, dialect);
    // The bounds are built in separate statements because C++ does not fix the order in which the
    // operands of + are evaluated.
    const std::string high = valueFor(condition.values.at(1), condition, dialect);
    return "(" + compared(condition, dialect) + " BETWEEN " + low + " AND " + high + ")";
}

// Where `positive` is NULL (a NULL cell) the negation holds, as it does for
// the engine's own negated filters.
std::string negated(const std::string& positive, PlanSqlDialect& dialect)
{
    // For a NULL cell "c IN (1, 2)" is NULL, COALESCE makes it false and NOT makes it true, so the
    // row stays. If the list also holds "c IS NULL", the positive is true and the row goes.
    return "NOT COALESCE(" + positive + ", " + dialect.falseValue() + ")";
}

std::string conditionSql(const RemoteCondition& condition, PlanSqlDialect& dialect)
{
    switch (condition.kind) {
    case Kind::equal: return comparison(condition, "=", dialect);
    case Kind::distinctFrom:
        // "c <> 5" alone is NULL for a NULL cell and would drop the row, though NULL is distinct
        // from 5. The OR stands bare here and relies on the parentheses planWhereSql adds.
        return compared(condition, dialect) + " IS NULL OR " + comparison(condition, "<>", dialect);
    case Kind::less: return comparison(condition, "<", dialect);
    case Kind::lessOrEqual: return comparison(condition, "<=", dialect);
    case Kind::greater: return comparison(condition, ">", dialect);
    case Kind::greaterOrEqual: return comparison(condition, ">=", dialect);
    case Kind::isNull: return compared(condition, dialect) + " IS NULL";
    case Kind::isNotNull: return compared(condition, dialect) + " IS NOT NULL";
    case Kind::in: return inList(condition, dialect);
    case Kind::notIn: return negated(inList(condition, dialect), dialect);
    case Kind::between: return between(condition, dialect);
    case Kind::notBetween: return negated(between(condition, dialect), dialect);
    }
    return {};
}

} // namespace

std::string planWhereSql(const RemotePlan& plan, PlanSqlDialect& dialect)
{
    std::string out;
    // Each condition gets its own parentheses, since AND binds tighter than the OR some of them
    // contain. They are written in plan order, which a dialect that numbers its parameters sees as
    // well.
    for (const RemoteCondition& condition : plan.conditions)
        out += (out.empty() ? " WHERE (" : " AND (") + conditionSql(condition, dialect) + ")";
    return out;
}

std::string PlanSqlDialect::datePart(RemoteCondition::DatePart, size_t)
{
    throw EngineFailure(errorcode::internalError, "A plan compares a date part this service does not state");
}

std::string PlanSqlDialect::partValue(const CAnyDBValue&)
{
    throw EngineFailure(errorcode::internalError, "A plan compares a date part this service does not state");
}

std::string PlanSqlDialect::sortKey(const RemoteSortKey& key)
{
    // NULLS LAST is spelled out because servers differ in where they put NULL by default, and some
    // change it with the direction.
    return operand(key.column) + (key.descending ? " DESC" : " ASC") + " NULLS LAST";
}

std::string PlanSqlDialect::aggregate(const RemoteAggregate& aggregate)
{
    switch (aggregate.function) {
    case RemoteAggregate::Function::count: return "count(" + operand(aggregate.column) + ")";
    case RemoteAggregate::Function::countDistinct: return "count(DISTINCT " + operand(aggregate.column) + ")";
    case RemoteAggregate::Function::min: return "min(" + operand(aggregate.column) + ")";
    case RemoteAggregate::Function::max: return "max(" + operand(aggregate.column) + ")";
    // Sum and average fall through to the failure: a dialect that takes them has to override this
    // method.
    case RemoteAggregate::Function::sum:
    case RemoteAggregate::Function::average: break;
    }
    throw EngineFailure(errorcode::internalError, "A plan sums or averages a column this service does not state");
}

std::string PlanSqlDialect::comparison(std::string comparison, RemoteCondition::Kind, size_t) { return comparison; }

bool PlanSqlDialect::listsAsEqualities(size_t) { return false; }

std::string groupedColumnSql(const RemoteGrouping& grouping, size_t output, PlanSqlDialect& dialect)
{
    // Keys come first: with 2 keys, outputs 0 and 1 are keys and output 2 is aggregate 0. An
    // output past the last aggregate makes at() throw.
    if (output < grouping.keys.size())
        return dialect.operand(grouping.keys[output]);
    return dialect.aggregate(grouping.aggregates.at(output - grouping.keys.size()));
}

std::string planOrderSql(const RemotePlan& plan, PlanSqlDialect& dialect)
{
    // A grouping replaces the plan's own sort, so plan.order is not read here. Keys a and b give "
    // GROUP BY a, b ORDER BY a ASC NULLS LAST, b ASC NULLS LAST"; without keys both strings stay
    // empty.
    if (plan.grouping) {
        std::string groups;
        std::string order;
        for (const size_t key : plan.grouping->keys) {
            groups += (groups.empty() ? " GROUP BY " : ", ") + dialect.operand(key);
            order += (order.empty() ? " ORDER BY " : ", ") + dialect.operand(key) + " ASC NULLS LAST";
        }
        return groups + order;
    }
    std::string out;
    for (const RemoteSortKey& key : plan.order)
        out += (out.empty() ? " ORDER BY " : ", ") + dialect.sortKey(key);
    return out;
}

namespace {

std::optional<std::string> dateText(const duckdb_date_struct& date)
{
    // Within these years the text always has four year digits and no sign, so it is 10 characters
    // long and fits the buffer.
    if (date.year < 1 || date.year > 9999)
        return std::nullopt;
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", int(date.year), int(date.month), int(date.day));
    return std::string(text.data());
}

} // namespace

// Counts days from 1970-01-01, so 0 gives "1970-01-01" and -1 gives "1969-12-31".
std::optional<std::string> isoDateText(int32_t days)
{
    const duckdb_date date{days};
    // DuckDB keeps its infinities as reserved day numbers, which must be caught before they are
    // converted as if they were dates.
    if (!duckdb_is_finite_date(date))
        return std::nullopt;
    return dateText(duckdb_from_date(date));
}

// Counts microseconds from 1970-01-01 00:00:00, so 1500000 gives "1970-01-01 00:00:01.500000". The
// fraction always has six digits.
std::optional<std::string> isoTimestampText(int64_t microseconds)
{
    const duckdb_timestamp timestamp{microseconds};
    if (!duckdb_is_finite_timestamp(timestamp))
        return std::nullopt;
    const duckdb_timestamp_struct parts = duckdb_from_timestamp(timestamp);
    std::optional<std::string> date = dateText(parts.date);
    if (!date)
        return std::nullopt;
    std::array<char, 24> time{};
    std::snprintf(time.data(), time.size(), " %02d:%02d:%02d.%06d", int(parts.time.hour), int(parts.time.min),
        int(parts.time.sec), int(parts.time.micros));
    return *date + time.data();
}

// Takes the integer types of up to 64 bits; any other type, wider integers included, gives
// nothing.
std::optional<std::string> integerText(const CAnyDBValue& value)
{
    switch (value.getType()) {
    case CCastableTypeId::TINYINT: return std::to_string(value.getTinyInt());
    case CCastableTypeId::SMALLINT: return std::to_string(value.getSmallInt());
    case CCastableTypeId::INTEGER: return std::to_string(value.getInt());
    case CCastableTypeId::BIGINT: return std::to_string(value.getBigInt());
    case CCastableTypeId::UTINYINT: return std::to_string(value.getUTinyInt());
    case CCastableTypeId::USMALLINT: return std::to_string(value.getUSmallInt());
    case CCastableTypeId::UINTEGER: return std::to_string(value.getUInt());
    case CCastableTypeId::UBIGINT: return std::to_string(value.getUBigInt());
    default: return std::nullopt;
    }
}

std::optional<std::string> finiteDoubleText(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    std::array<char, 32> text{};
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, whatever the locale: 0.1 gives "0.1". It adds no terminator, so the string is cut at
    // end.
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    return std::string(text.data(), end);
}

std::optional<std::string> boundValueText(BoundOperand kind, const CAnyDBValue& value)
{
    switch (kind) {
    case BoundOperand::integer:
        // Bound whole numbers must fit a signed 64-bit integer: 9223372036854775807 passes,
        // 9223372036854775808 does not. Only UBIGINT can exceed that among the types integerText
        // takes.
        if (value.getType() == CCastableTypeId::UBIGINT
            && value.getUBigInt() > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return integerText(value);
    case BoundOperand::text:
        if (value.getType() != CCastableTypeId::STRING)
            return std::nullopt;
        return value.getString();
    case BoundOperand::date:
        if (value.getType() != CCastableTypeId::DATE)
            return std::nullopt;
        // A DATE is read as its day number; infinities and years outside 1 to 9999 give nothing
        // here too.
        return isoDateText(value.getInt());
    case BoundOperand::boolean:
        if (value.getType() != CCastableTypeId::BOOL)
            return std::nullopt;
        return std::string(value.getBool() ? "true" : "false");
    case BoundOperand::none: break;
    }
    return std::nullopt;
}

std::string BoundValueDialect::bound(BoundOperand kind, const CAnyDBValue& value)
{
    // A plan that boundPlanFits accepted with the same column kinds does not reach the throw.
    std::optional<std::string> text = boundValueText(kind, value);
    if (!text)
        throw EngineFailure(errorcode::internalError, "A plan compares a column with a value it cannot state");
    return placeholder(kind, *text);
}

bool boundPlanFits(const RemotePlan& plan, size_t columns, const std::function<BoundOperand(size_t)>& operandOf)
{
    // A column past the end counts as none, so operandOf is not called with an index out of range.
    const auto operand = [&](size_t column) { return column < columns ? operandOf(column) : BoundOperand::none; };
    for (const RemoteCondition& condition : plan.conditions) {
        const bool part = condition.part != RemoteCondition::DatePart::none;
        const BoundOperand kind = operand(condition.column);
        // A date part needs a date column, though its values are then checked as integers: a year
        // compares with 2024, not with a date.
        if (kind == BoundOperand::none || (part && kind != BoundOperand::date))
            return false;
        // Conditions without values, such as a plain NULL test, pass this loop untouched.
        for (const CAnyDBValue& value : condition.values)
            if (!boundValueText(part ? BoundOperand::integer : kind, value))
                return false;
    }
    for (const RemoteSortKey& key : plan.order)
        if (operand(key.column) == BoundOperand::none)
            return false;
    if (!plan.grouping)
        return true;
    // planOrderSql would leave out the sort of a grouped plan, so such a plan is refused.
    if (!plan.order.empty())
        return false;
    for (const size_t key : plan.grouping->keys)
        if (operand(key) == BoundOperand::none)
            return false;
    for (const RemoteAggregate& aggregate : plan.grouping->aggregates) {
        if (aggregate.column >= columns || aggregate.function == RemoteAggregate::Function::sum
            || aggregate.function == RemoteAggregate::Function::average)
            return false;
        // A count only asks whether cells are NULL, so any existing column will do, even one of
        // kind none.
        if (aggregate.function == RemoteAggregate::Function::count)
            continue;
        const BoundOperand kind = operand(aggregate.column);
        // Booleans can be counted distinctly, but min and max of them are refused.
        if (kind == BoundOperand::none
            || (kind == BoundOperand::boolean && aggregate.function != RemoteAggregate::Function::countDistinct))
            return false;
    }
    return true;
}

} // namespace cvorn
