/*
 * Turns what a user types, ticks or drags in a filter panel into a filter rule, with separate
 * builders for numbers, text, booleans, dates and times. Most builders return nullopt when the
 * input is incomplete or invalid, or when it would filter nothing. Helpers go the other way,
 * giving a slider its data range and its positions from an existing rule. The last function
 * compares the panel's rule with the stored one to decide which buttons are enabled.
 */
#include "VornTrevani/Filters/TypedFilterRules.h"

#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Types/CastableType.h>

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vorn {

namespace {

// Kinds outside this list, such as text, give nullopt. Integers of 64 bits may be rounded, as a
// double holds them exactly only up to 2^53, and a decimal is read through its text.
std::optional<double> numericValue(const AnyDatabaseValue& value)
{
    using Kind = AnyDatabaseValue::Kind;
    switch (value.kind()) {
    case Kind::float64: return *value.as<double>();
    case Kind::float32: return double(*value.as<float>());
    case Kind::int8: return double(*value.as<int8_t>());
    case Kind::int16: return double(*value.as<int16_t>());
    case Kind::int32: return double(*value.as<int32_t>());
    case Kind::int64: return double(*value.as<int64_t>());
    case Kind::platformInt: return double(value.as<PlatformInt>()->value);
    case Kind::uint8: return double(*value.as<uint8_t>());
    case Kind::uint16: return double(*value.as<uint16_t>());
    case Kind::uint32: return double(*value.as<uint32_t>());
    case Kind::uint64: return double(*value.as<uint64_t>());
    case Kind::decimal: return std::strtod(value.as<Decimal>()->description().c_str(), nullptr);
    default: return std::nullopt;
    }
}

QString trimmedSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// Scans the rows of the data rather than the reader's listing, so a search on the reader does not
// narrow the range. The values 5, NULL, NaN and -2 give (-2, 5), and a column without a finite
// number gives nullopt.
std::optional<std::pair<double, double>> numericDataRange(const DistributionReader& reader)
{
    double minimum = std::numeric_limits<double>::max();
    // The lowest double is -max(); min() would be the smallest positive normal one.
    double maximum = -std::numeric_limits<double>::max();
    bool seen = false;
    for (int64_t row = 0; row < reader.maxCount(); ++row) {
        const auto [found, value] = reader.data()->getValueAt(row);
        if (!found || !value)
            continue;
        const std::optional<double> number = numericValue(*value);
        // A NaN compares false with everything and would become a bound.
        if (!number || !std::isfinite(*number))
            continue;
        seen = true;
        minimum = std::min(minimum, *number);
        maximum = std::max(maximum, *number);
    }
    if (!seen)
        return std::nullopt;
    return std::pair(minimum, maximum);
}

std::optional<double> strictDouble(const QString& text)
{
    const QByteArray bytes = trimmedSpacesAndTabs(text).toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // strtod reads the C locale's decimal mark; the application never changes LC_NUMERIC.
    const char* begin = bytes.constData();
    char* end = nullptr;
    // strtod sets errno only on failure, so an older ERANGE has to be cleared first.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // The whole text must be consumed: "12abc" stops after 12 and is refused. "1e999" fails as out
    // of range, while "inf" and "nan" parse but are not finite.
    if (end != begin + bytes.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A slider at both ends of the data filters nothing and gives no rule. Exact comparison works
// because sliderBoundsFromRule hands back dataMin and dataMax unchanged as its fallbacks.
std::optional<FilterRule> sliderRangeRule(const std::string& column, double lower, double upper, double dataMin, double dataMax)
{
    if (lower == dataMin && upper == dataMax)
        return std::nullopt;
    return FilterRule{column, ComparisonOperator::BETWEEN, {AnyDatabaseValue(lower), AnyDatabaseValue(upper)}};
}

// Equal bounds are accepted, while reversed ones give nullopt rather than being swapped.
std::optional<FilterRule> typedRangeRule(const std::string& column, const QString& from, const QString& to)
{
    const std::optional<double> lower = strictDouble(from);
    const std::optional<double> upper = strictDouble(to);
    if (!lower || !upper || *lower > *upper)
        return std::nullopt;
    return FilterRule{column, ComparisonOperator::BETWEEN, {AnyDatabaseValue(*lower), AnyDatabaseValue(*upper)}};
}

// The trimmed text goes into the rule as it was typed, so a long number loses no digits to a
// double. Whether it is a number is not checked here.
std::optional<FilterRule> exactNumberRule(const std::string& column, const QString& text)
{
    const QString trimmed = trimmedSpacesAndTabs(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    return FilterRule{column, ComparisonOperator::EQUALS, {AnyDatabaseValue(trimmed.toStdString())}};
}

// Each bound falls back on its own: with data from 0 to 100, a BETWEEN of 20 and NULL gives (20,
// 100). Another operator, or a value count other than two, gives the full data range.
std::pair<double, double> sliderBoundsFromRule(const std::optional<FilterRule>& rule, double dataMin, double dataMax)
{
    if (!rule || rule->comparisonOperator != ComparisonOperator::BETWEEN || rule->values.size() != 2)
        return {dataMin, dataMax};
    const auto bound = [](const OptionalDatabaseValue& value, double fallback) {
        const double* number = value ? value->as<double>() : nullptr;
        return number && std::isfinite(*number) ? *number : fallback;
    };
    return {bound(rule->values[0], dataMin), bound(rule->values[1], dataMax)};
}

// The text is not trimmed, so a single space is a value to look for.
std::optional<FilterRule> stringValueRule(const std::string& column, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return FilterRule{column, ComparisonOperator::IS_IN, {AnyDatabaseValue(text.toStdString())}};
}

int64_t matchingValueCount(const DistributionReader& reader, const QString& text)
{
    if (text.isEmpty() || !reader.data())
        return 0;
    // The column's own search (its case folding, its texts of the values),
    // so the count is of the rows the field's list shows for the text; it
    // reads the texts it keeps, and no value: the NULL, which the list never
    // offers, is known by its row.
    std::vector<int64_t> rows(size_t(reader.maxCount()) + 1);
    const int64_t matched = reader.data()->Filter(rows, text.toStdString());
    const int64_t nullRow = reader.data()->nullRow();
    // The search keeps the rows in their order: the NULL's is found by halves.
    const bool nullMatched = nullRow >= 0 && std::binary_search(rows.begin(), rows.begin() + matched, nullRow);
    return matched - (nullMatched ? 1 : 0);
}

QString matchCountText(const QString& text, int64_t count)
{
    if (text.isEmpty())
        return {};
    return count == 1 ? QCoreApplication::translate("StringFilterView", "1 matching value")
                      : QCoreApplication::translate("StringFilterView", "%1 matching values").arg(count);
}

// Ticking all the choices filters nothing and gives nullopt. Ticking none gives an IS_IN rule with
// an empty list, which is still a rule.
std::optional<FilterRule> boolRule(const std::string& column, bool trueTicked, bool falseTicked, bool nullTicked, bool hasNulls)
{
    std::vector<OptionalDatabaseValue> values;
    if (trueTicked)
        values.emplace_back(AnyDatabaseValue(true));
    if (falseTicked)
        values.emplace_back(AnyDatabaseValue(false));
    // A NULL tick counts only when the column has NULLs. Otherwise true, false and NULL would make
    // 3 values against the expected 2, and a rule would appear although everything is ticked.
    if (hasNulls && nullTicked)
        values.emplace_back(std::nullopt);
    if (values.size() == (hasNulls ? 3u : 2u))
        return std::nullopt;
    return FilterRule{column, ComparisonOperator::IS_IN, std::move(values)};
}

// Midnight is taken in UTC, so the result does not depend on the machine's time zone.
Date startOfDay(const QDate& day)
{
    return Date::fromSecondsSince1970(double(QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch()));
}

// One microsecond before the next midnight, 23:59:59.999999, so that a BETWEEN ending here leaves
// out the first instant of the following day.
Date endOfDay(const QDate& day) { return Date::fromSecondsSince1970(startOfDay(day.addDays(1)).secondsSince1970() - 1e-6); }

// Both days are included in full, so the same day twice covers that one day.
std::optional<FilterRule> dateRangeRule(const std::string& column, const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid() || from > to)
        return std::nullopt;
    return FilterRule{column, ComparisonOperator::BETWEEN, {AnyDatabaseValue(startOfDay(from)), AnyDatabaseValue(endOfDay(to))}};
}

std::optional<FilterRule> dateLookupRule(const std::string& column, CastableTypeId type, const std::optional<QDateTime>& resolved)
{
    if (!resolved || !resolved->isValid())
        return std::nullopt;
    const QDate day = resolved->date();
    // A date type that carries both a day and a time; the plain date and the two time-only types
    // are excluded.
    const bool timestamp = type != CastableTypeId::Date && CastableType(type).isDate() && type != CastableTypeId::Time
        && type != CastableTypeId::TimeTZ;
    if (!timestamp)
        return FilterRule{column, ComparisonOperator::EQUALS, {AnyDatabaseValue(startOfDay(day))}};
    // Midnight stands for "no time given" and selects the whole day. On a timestamp column, a time
    // of 14:30 asks for that exact instant instead.
    if (resolved->time() == QTime(0, 0))
        return FilterRule{column, ComparisonOperator::BETWEEN, {AnyDatabaseValue(startOfDay(day)), AnyDatabaseValue(endOfDay(day))}};
    return FilterRule{column, ComparisonOperator::EQUALS,
        {AnyDatabaseValue(Date::fromSecondsSince1970(double(resolved->toMSecsSinceEpoch()) / 1000.0))}};
}

std::optional<FilterRule> exactDateRule(const std::string& column, CastableTypeId type, const QDate& day)
{
    if (!day.isValid())
        return std::nullopt;
    // Midnight makes the lookup cover the whole day on a timestamp column, and a single date on
    // others.
    return dateLookupRule(column, type, QDateTime(day, QTime(0, 0)));
}

// Builds a rule on a dotted name: column "ordered", part 1 and text "3" give "ordered.month"
// EQUALS 3. These are the suffixes that isRuleOfColumn recognises. Only the form of the number is
// checked, not the range of the part.
std::optional<FilterRule> datePartRule(const std::string& column, int part, const QString& text)
{
    static const char* const parts[] = {"year", "month", "day"};
    if (part < 0 || part > 2)
        return std::nullopt;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    const QString number = text.mid(begin, end - begin);
    const qsizetype digitsFrom = !number.isEmpty() && (number[0] == u'+' || number[0] == u'-') ? 1 : 0;
    // Catches both empty text (0 == 0) and a lone sign (1 == 1).
    if (number.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < number.size(); ++i)
        if (number[i] < u'0' || number[i] > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong value = number.toLongLong(&ok, 10);
    // The characters are digits by now, so this refuses numbers too large for 64 bits.
    if (!ok)
        return std::nullopt;
    return FilterRule{column + "." + parts[part], ComparisonOperator::EQUALS, {AnyDatabaseValue(int64_t(value))}};
}

QString datePartPlaceholder(int part)
{
    switch (part) {
    case 0: return QCoreApplication::translate("DateFilterView", "e.g. 2024");
    case 1: return QCoreApplication::translate("DateFilterView", "1–12");
    case 2: return QCoreApplication::translate("DateFilterView", "1–31");
    default: return {};
    }
}

namespace {

// Milliseconds become microseconds: one second is 1000 and then 1000000. The cast comes before the
// multiplication because a full day in microseconds does not fit in 32 bits.
Time timeValue(const QTime& time) { return Time(int64_t(time.msecsSinceStartOfDay()) * 1000); }

} // namespace

FilterRule exactTimeRule(const std::string& column, const QTime& time)
{
    return {column, ComparisonOperator::EQUALS, {AnyDatabaseValue(timeValue(time))}};
}

// Returns a rule for whatever pair it is given; unlike dateRangeRule, it does not compare the two
// ends.
FilterRule timeRangeRule(const std::string& column, const QTime& from, const QTime& to)
{
    return {column, ComparisonOperator::BETWEEN, {AnyDatabaseValue(timeValue(from)), AnyDatabaseValue(timeValue(to))}};
}

// Clear depends on the stored rule alone. Apply needs a view whose rule exists and differs from
// the stored one, so an unchanged panel has nothing to apply.
FilterPanelButtons filterPanelButtons(bool hasView, const std::optional<FilterRule>& viewRule, const std::optional<FilterRule>& storedRule)
{
    FilterPanelButtons buttons;
    buttons.clearEnabled = storedRule.has_value();
    buttons.applyEnabled = hasView && viewRule && (!storedRule || !(*viewRule == *storedRule));
    return buttons;
}

} // namespace vorn
