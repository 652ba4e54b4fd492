/*
 * Turns the program's CAnyDBValue parameters into what DuckDB takes, in two ways: as values bound
 * to a prepared statement, or as SQL literals written into the query's text. Both ways go through
 * toDuckValue, which hands lists to nested and the rest to scalar, so a value that cannot be bound
 * is refused with the same EngineFailure when it is inlined. inlineParameters may instead return
 * nothing, when a value holds a NUL character or a placeholder is not a plain number in range;
 * binding has no such limit on NUL. In both ways the first parameter is $1.
 */
#include "CVornCore/Sql/ParameterValue.h"

#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include "Support/Utf8.h"

#include <charconv>
#include <memory>
#include <vector>

namespace cvorn {

namespace {

// Expects a value that is not null: toDuckValue answers nulls before it comes here. Dates and
// times are passed on as the raw numbers the value holds, without conversion, so each must already
// be in the unit of its DuckDB type. The types that break out of the switch, and any type it does
// not list, end in the throw below.
DuckValue scalar(const CAnyDBValue& value)
{
    switch (value.getType()) {
    case CCastableTypeId::TINYINT:
        return DuckValue(duckdb_create_int8(value.getTinyInt()));
    case CCastableTypeId::SMALLINT:
        return DuckValue(duckdb_create_int16(value.getSmallInt()));
    case CCastableTypeId::INTEGER:
        return DuckValue(duckdb_create_int32(value.getInt()));
    case CCastableTypeId::BIGINT:
        return DuckValue(duckdb_create_int64(value.getBigInt()));
    case CCastableTypeId::UTINYINT:
        return DuckValue(duckdb_create_uint8(value.getUTinyInt()));
    case CCastableTypeId::USMALLINT:
        return DuckValue(duckdb_create_uint16(value.getUSmallInt()));
    case CCastableTypeId::UINTEGER:
        return DuckValue(duckdb_create_uint32(value.getUInt()));
    case CCastableTypeId::UBIGINT:
        return DuckValue(duckdb_create_uint64(value.getUBigInt()));
    case CCastableTypeId::FLOAT:
        return DuckValue(duckdb_create_float(value.getFloat()));
    case CCastableTypeId::DOUBLE:
        return DuckValue(duckdb_create_double(value.getDouble()));
    case CCastableTypeId::BOOL:
        return DuckValue(duckdb_create_bool(value.getBool()));
    case CCastableTypeId::STRING:
    // A decimal travels as its text and so becomes a VARCHAR value, not a DECIMAL one. In a list,
    // nested therefore sees decimals and strings as the same type.
    case CCastableTypeId::DECIMAL: {
        const std::string& text = value.getString();
        // DuckDB's texts are UTF-8; it throws its own exception through the
        // C API for other bytes.
        if (!utf8::isValid(text))
            throw EngineFailure(errorcode::queryInvalidStep, "A text value of the frame is not valid UTF-8 text");
        // The length is passed along, so a NUL inside the text does not cut it short.
        return DuckValue(duckdb_create_varchar_length(text.data(), text.size()));
    }
    // DuckDB counts a date in days since 1970-01-01: 0 is that day and 31 is 1 February 1970.
    case CCastableTypeId::DATE:
        return DuckValue(duckdb_create_date(duckdb_date{value.getInt()}));
    case CCastableTypeId::TIME:
        return DuckValue(duckdb_create_time(duckdb_time{value.getBigInt()}));
    // The 64 bits hold both the time and its offset packed together, hence the unsigned getter
    // where TIME uses the signed one.
    case CCastableTypeId::TIME_TZ:
        return DuckValue(duckdb_create_time_tz_value(duckdb_time_tz{value.getUBigInt()}));
    // The same number means another moment in each of these types: 1000 is a millisecond after the
    // epoch as TIMESTAMP (microseconds), a second as TIMESTAMP_MS and a microsecond as
    // TIMESTAMP_NS.
    case CCastableTypeId::TIMESTAMP:
        return DuckValue(duckdb_create_timestamp(duckdb_timestamp{value.getBigInt()}));
    case CCastableTypeId::TIMESTAMP_S:
        return DuckValue(duckdb_create_timestamp_s(duckdb_timestamp_s{value.getBigInt()}));
    case CCastableTypeId::TIMESTAMP_MS:
        return DuckValue(duckdb_create_timestamp_ms(duckdb_timestamp_ms{value.getBigInt()}));
    case CCastableTypeId::TIMESTAMP_NS:
        return DuckValue(duckdb_create_timestamp_ns(duckdb_timestamp_ns{value.getBigInt()}));
    case CCastableTypeId::TIMESTAMP_TZ:
        return DuckValue(duckdb_create_timestamp_tz(duckdb_timestamp{value.getBigInt()}));
    case CCastableTypeId::LIST:
    case CCastableTypeId::ARRAY:
    case CCastableTypeId::INVALID:
        break;
    }
    throw EngineFailure(errorcode::queryInvalidStep, "A value of an unknown type cannot be used in a query");
}

// The type id of a made value; the type itself stays the value's.
duckdb_type typeIdOf(const DuckValue& value) { return duckdb_get_type_id(duckdb_get_value_type(value.handle())); }

// Builds a LIST or ARRAY value from elements that are themselves made by toDuckValue. The element
// type is taken from the first element, and the others must match it exactly: an INTEGER followed
// by a BIGINT is refused, not widened.
DuckValue nested(const CAnyDBValue& value)
{
    std::vector<DuckValue> elements;
    elements.reserve(value.getList().size());
    duckdb_type elementId = DUCKDB_TYPE_INVALID;
    for (const auto& element : value.getList()) {
        if (element.getType() == CCastableTypeId::LIST || element.getType() == CCastableTypeId::ARRAY)
            throw EngineFailure(errorcode::queryInvalidStep, "Lists of lists cannot be used as values in a query");
        // The C API makes an untyped NULL only, which no typed list takes.
        if (element.isNull())
            throw EngineFailure(errorcode::queryInvalidStep, "Lists holding NULL cannot be used as values in a query");
        elements.push_back(toDuckValue(element));
        const duckdb_type id = typeIdOf(elements.back());
        if (elementId == DUCKDB_TYPE_INVALID)
            elementId = id;
        else if (id != elementId)
            throw EngineFailure(errorcode::queryInvalidStep, "A list value mixes elements of different types");
    }
    // An empty list has no element to take a type from, so it is made as a list of VARCHAR.
    const DuckLogicalType elementType(
        duckdb_create_logical_type(elementId == DUCKDB_TYPE_INVALID ? DUCKDB_TYPE_VARCHAR : elementId));
    // These are borrowed pointers: `elements` still owns the values and has to outlive the create
    // call below.
    std::vector<duckdb_value> handles;
    handles.reserve(elements.size());
    for (const auto& element : elements)
        handles.push_back(element.handle());
    const bool isArray = value.getType() == CCastableTypeId::ARRAY;
    // DuckDB refuses a null pointer even for no elements.
    duckdb_value none = nullptr;
    duckdb_value* data = handles.empty() ? &none : handles.data();
    duckdb_value made = isArray ? duckdb_create_array_value(elementType.handle(), data, handles.size())
                                : duckdb_create_list_value(elementType.handle(), data, handles.size());
    if (!made)
        throw EngineFailure(errorcode::queryInvalidStep, "The list value could not be made");
    return DuckValue(made);
}

// Tells whether a text in the value, or in a list at any depth, contains a NUL character. The null
// check comes first and the type checks come before getList and getString, so each getter is
// called only on a value of its own type.
bool holdsNul(const CAnyDBValue& value)
{
    if (value.isNull())
        return false;
    if (value.getType() == CCastableTypeId::LIST || value.getType() == CCastableTypeId::ARRAY) {
        for (const CAnyDBValue& element : value.getList())
            if (holdsNul(element))
                return true;
        return false;
    }
    return (value.getType() == CCastableTypeId::STRING || value.getType() == CCastableTypeId::DECIMAL)
        && value.getString().find('\0') != std::string::npos;
}

// The SQL of `value` (see inlineParameters).
std::string literalOf(const CAnyDBValue& value)
{
    if (value.isNull())
        return "NULL";
    if (value.getType() == CCastableTypeId::STRING || value.getType() == CCastableTypeId::DECIMAL) {
        (void)toDuckValue(value); // refuses what is not UTF-8, as binding it would
        return quoteLiteral(value.getString());
    }
    // DuckDB writes a number with a point, which SQL reads as a DECIMAL:
    // -0.0 would lose its sign on the way. A text cast keeps every bit.
    if (value.getType() == CCastableTypeId::DOUBLE || value.getType() == CCastableTypeId::FLOAT) {
        // Without a precision, to_chars writes the shortest digits that read back as the same
        // number. The longest a double needs is 24 characters, as in -2.2250738585072014e-308, so
        // the buffer cannot run out. The float overload is chosen for a FLOAT, so 0.1f is written
        // as 0.1 and not with the digits of the nearest double.
        char digits[64];
        const auto written = value.getType() == CCastableTypeId::DOUBLE
            ? std::to_chars(digits, digits + sizeof digits, value.getDouble())
            : std::to_chars(digits, digits + sizeof digits, value.getFloat());
        return "CAST('" + std::string(digits, written.ptr) + "' AS "
            + (value.getType() == CCastableTypeId::DOUBLE ? "DOUBLE" : "FLOAT") + ")";
    }
    // For a list this also does the checking: lists of lists, NULL elements and mixed types throw
    // here, so the recursion below goes one level deep only.
    const DuckValue made = toDuckValue(value);
    // The value's own type, which the value owns.
    const std::string type = duckTypeText(duckdb_get_value_type(made.handle()));
    if (value.getType() == CCastableTypeId::LIST || value.getType() == CCastableTypeId::ARRAY) {
        // Each element carries its own cast inside the cast of the whole, so an empty list still
        // has a type: it becomes CAST([] AS ...) with the type of a VARCHAR list or array.
        std::string elements;
        for (const CAnyDBValue& element : value.getList())
            elements += (elements.empty() ? "" : ", ") + literalOf(element);
        return "CAST([" + elements + "] AS " + type + ")";
    }
    // DuckDB allocates this text, and the deleter gives it back on the throwing path too.
    const std::unique_ptr<char, decltype(&duckdb_free)> text(duckdb_value_to_string(made.handle()), &duckdb_free);
    if (!text)
        throw EngineFailure(errorcode::internalError, "A value of the query could not be written as SQL");
    // The cast keeps the type that binding would have given: a bare 5 in SQL is an INTEGER, while
    // a BIGINT 5 is written as CAST(5 AS BIGINT).
    return "CAST(" + std::string(text.get()) + " AS " + type + ")";
}

} // namespace

// A null value gives an empty DuckValue whatever its type, so its type is lost here. Anything that
// needs a real handle, as nested does, must rule out nulls before calling.
DuckValue toDuckValue(const CAnyDBValue& value)
{
    if (value.isNull())
        return {};
    if (value.getType() == CCastableTypeId::LIST || value.getType() == CCastableTypeId::ARRAY)
        return nested(value);
    return scalar(value);
}

// Returns the query with its placeholders replaced by literals, or nothing when it cannot be
// written that way; a half-written text is never returned. A value that cannot be used at all
// throws instead, even if no placeholder refers to it. Unlike bindParameters, it accepts values
// that the query does not use.
std::optional<std::string> inlineParameters(std::string_view sql, const std::vector<CAnyDBValue>& parameters)
{
    for (const CAnyDBValue& value : parameters)
        if (holdsNul(value))
            return std::nullopt;
    std::vector<std::string> literals;
    literals.reserve(parameters.size());
    for (const CAnyDBValue& value : parameters)
        literals.push_back(literalOf(value));
    std::string written;
    written.reserve(sql.size() + sql.size() / 4);
    // The end of the last placeholder replaced, as an offset into `sql`. Tokens come from the
    // original text, so a literal that itself contains "$1" is not replaced again.
    size_t copied = 0;
    for (const SqlToken& token : tokenizeSql(sql)) {
        if (token.kind != SqlTokenKind::parameter)
            continue;
        const std::string_view name = token.text(sql);
        size_t index = 0;
        const char* digits = name.data() + 1;
        const auto [end, error] = std::from_chars(digits, name.data() + name.size(), index);
        // Only "$" followed by digits alone, from 1 up to the number of values, is accepted. With
        // two values, $2 takes literals[1], while $0, $3, $name and a lone $ give up on inlining.
        if (name.size() < 2 || name.front() != '$' || error != std::errc() || end != name.data() + name.size() || index == 0
            || index > literals.size())
            return std::nullopt;
        written.append(sql.substr(copied, token.begin - copied));
        written.append(literals[index - 1]);
        copied = token.end;
    }
    // The text after the last placeholder, or the whole query when there was none.
    written.append(sql.substr(copied));
    return written;
}

// Binds by position: parameters[0] goes to $1. The counts are compared first, so a mismatch throws
// before anything is bound.
void bindParameters(const DuckPreparedStatement& statement, const std::vector<CAnyDBValue>& parameters)
{
    if (statement.parameterCount() != parameters.size())
        throw EngineFailure(errorcode::internalError,
            "The query has " + std::to_string(statement.parameterCount()) + " parameters but "
                + std::to_string(parameters.size()) + " values");
    for (size_t i = 0; i < parameters.size(); ++i)
        statement.bind(i + 1, toDuckValue(parameters[i]));
}

} // namespace cvorn
