/*
 * Turns the text of a filter value into a typed database value or a SQL literal for a date or time
 * column. temporalSQLLiteral first picks the type word, then sends the text through
 * parseTemporalValue, whose error for malformed text passes straight on to the caller. An empty
 * optional means the column's type is not handled here, not that the text was bad.
 */
#include "VornTrevani/IntelligenceTools/TemporalFilterValues.h"

#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

#include <VornCore/Values/TemporalStringParser.h>

namespace vorn {

namespace {

std::optional<std::string> keyword(CastableTypeId id)
{
    switch (id) {
    case CastableTypeId::Time:
        return "TIME";
    case CastableTypeId::TimeTZ:
        return "TIMETZ";
    case CastableTypeId::Date:
        return "DATE";
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
        return "TIMESTAMP";
    case CastableTypeId::TimestampTZ:
        return "TIMESTAMPTZ";
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<AnyDatabaseValue> parseTemporalValue(const std::string& text, const SchemaItem& column)
{
    if (!TemporalStringParser::parsedTypes().count(column.type.id))
        return std::nullopt;
    if (auto value = TemporalStringParser::value(text, column.type.id))
        return value;
    // Reached only for a type the parser handles, so the text itself is at fault; an empty return
    // would pass it off as a column of another type.
    throw IntelligenceDataStoreError::invalidTransformArguments("\"" + text + "\" doesn't parse as "
        + column.type.stringTypeRepresentation() + ", the type of column \"" + column.name
        + "\". Write dates as ISO-8601: \"2026-08-10\", or \"2026-08-10 14:30:00\" when the time matters.");
}

std::optional<std::string> temporalSQLLiteral(const std::string& text, const SchemaItem& column)
{
    const std::optional<std::string> word = keyword(column.type.id);
    if (!word)
        return std::nullopt;
    const std::optional<AnyDatabaseValue> value = parseTemporalValue(text, column);
    // A parsed date reads "yyyy-MM-dd" for a date column and with its time
    // for the timestamp ones; a high-precision instant writes its fraction.
    std::string literal = !value                                          ? text
        : value->kind() == AnyDatabaseValue::Kind::date                  ? value->toString(column.type.id)
                                                                         : value->toString();
    // The explicit zero offset makes the database read the literal as UTC instead of in the
    // session's time zone.
    if (column.type.id == CastableTypeId::TimestampTZ)
        literal += "+00";
    // Text with no parsed value lands here as typed, so each quote is doubled: a'b becomes a''b.
    std::string quoted;
    for (const char c : literal)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return *word + " '" + quoted + "'";
}

} // namespace vorn
