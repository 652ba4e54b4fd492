/*
 * Parses the server's spelling of a column type into a ChType, and from that derives the column's
 * SELECT expression and its DuckDB type. Wrapper types are parsed recursively, and a spelling that
 * fits no rule keeps the kind `other` with its text. chSelectExpression and duckTypeOf both follow
 * isDecodable, so a column asked for as text is also declared VARCHAR. The two must change
 * together, or blocks arrive in another type than declared.
 */
#include "ChTypes.h"
#include "Connectors/DuckTypes.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace cvorn {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The arguments of "Name(a, b)" when `text` is exactly that, split at the
// commas outside parentheses and quotes.
std::optional<std::vector<std::string_view>> argumentsOf(std::string_view text, std::string_view name)
{
    // The character after the name must be the bracket, so "DateTime64(3)" is no match for
    // DateTime. The size test comes first and keeps that index within the text.
    if (text.size() < name.size() + 2 || text.substr(0, name.size()) != name || text[name.size()] != '('
        || text.back() != ')')
        return std::nullopt;
    // For "Decimal(10, 2)", 14 characters with a name of 7, this takes the 5 characters "10, 2".
    const std::string_view inside = text.substr(name.size() + 1, text.size() - name.size() - 2);
    std::vector<std::string_view> arguments;
    int depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (quoted) {
            // A backslash hides the next character, so an escaped quote does not end the string. A
            // doubled quote closes and reopens it, which leaves the state right.
            if (c == '\\')
                ++i;
            else if (c == '\'')
                quoted = false;
        } else if (c == '\'') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // Only commas at depth 0 get here: Array(Decimal(10, 2)) has the one argument
            // Decimal(10, 2).
            arguments.push_back(trimmed(inside.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The last argument has no comma after it. Empty brackets give one empty argument, so a match
    // never returns an empty list.
    arguments.push_back(trimmed(inside.substr(start)));
    return arguments;
}

std::optional<uint32_t> numberOf(std::string_view text)
{
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "12x" stops early, and an empty text, a sign or a value over
    // 32 bits is an error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ChType withInner(ChType::Kind kind, std::string_view text, std::string_view inner)
{
    ChType type;
    type.kind = kind;
    type.text = std::string(text);
    // Recursion: Array(Nullable(Int8)) becomes array, nullable, int8, each level with its own
    // text. The inner type is const, so copies of a ChType can share it.
    type.inner = std::make_shared<const ChType>(parseChType(inner));
    return type;
}

ChType decimalType(std::string_view text, uint32_t precision, uint32_t scale)
{
    ChType type;
    type.text = std::string(text);
    // Outside these bounds the kind stays `other`, so the column is read as text instead of
    // failing the table.
    if (precision >= 1 && precision <= DuckLogicalType::maximumDecimalWidth && scale <= precision) {
        type.kind = ChType::Kind::decimal;
        type.size = precision;
        type.scale = scale;
    }
    return type;
}

} // namespace

ChType parseChType(std::string_view raw)
{
    const std::string_view text = trimmed(raw);
    static constexpr std::pair<std::string_view, ChType::Kind> plain[] = {
        {"Int8", ChType::Kind::int8},
        {"Int16", ChType::Kind::int16},
        {"Int32", ChType::Kind::int32},
        {"Int64", ChType::Kind::int64},
        {"UInt8", ChType::Kind::uint8},
        {"UInt16", ChType::Kind::uint16},
        {"UInt32", ChType::Kind::uint32},
        {"UInt64", ChType::Kind::uint64},
        {"Bool", ChType::Kind::boolean},
        {"Float32", ChType::Kind::float32},
        {"Float64", ChType::Kind::float64},
        {"String", ChType::Kind::string},
        {"Date", ChType::Kind::date},
        {"Date32", ChType::Kind::date32},
        {"DateTime", ChType::Kind::dateTime},
    };
    for (const auto& [name, kind] : plain) {
        if (text == name) {
            ChType type;
            type.kind = kind;
            type.text = std::string(text);
            return type;
        }
    }
    if (const auto arguments = argumentsOf(text, "Nullable"); arguments && arguments->size() == 1)
        return withInner(ChType::Kind::nullable, text, arguments->front());
    if (const auto arguments = argumentsOf(text, "Array"); arguments && arguments->size() == 1)
        return withInner(ChType::Kind::array, text, arguments->front());
    if (const auto arguments = argumentsOf(text, "LowCardinality"); arguments && arguments->size() == 1)
        return withInner(ChType::Kind::lowCardinality, text, arguments->front());
    // The argument is the time zone. It stays in the text only, as the DuckDB type is the same for
    // every zone.
    if (const auto arguments = argumentsOf(text, "DateTime"); arguments && arguments->size() == 1) {
        ChType type;
        type.kind = ChType::Kind::dateTime;
        type.text = std::string(text);
        return type;
    }
    if (const auto arguments = argumentsOf(text, "DateTime64"); arguments && !arguments->empty()) {
        ChType type;
        type.text = std::string(text);
        // Only the first argument counts, a zone after it is ignored: DateTime64(3, 'UTC') gets
        // size 3. A precision above 9 stays `other`.
        if (const auto precision = numberOf(arguments->front()); precision && *precision <= 9) {
            type.kind = ChType::Kind::dateTime64;
            type.size = *precision;
        }
        return type;
    }
    if (const auto arguments = argumentsOf(text, "FixedString"); arguments && arguments->size() == 1) {
        ChType type;
        type.text = std::string(text);
        if (const auto size = numberOf(arguments->front())) {
            type.kind = ChType::Kind::fixedString;
            type.size = *size;
        }
        return type;
    }
    if (const auto arguments = argumentsOf(text, "Decimal"); arguments && arguments->size() == 2) {
        const auto precision = numberOf((*arguments)[0]);
        const auto scale = numberOf((*arguments)[1]);
        if (precision && scale)
            return decimalType(text, *precision, *scale);
    }
    // These names fix the precision and state only the scale: Decimal64(4) is precision 18, scale
    // 4.
    static constexpr std::pair<std::string_view, uint32_t> sized[] = {
        {"Decimal32", 9}, {"Decimal64", 18}, {"Decimal128", 38}};
    for (const auto& [name, precision] : sized) {
        if (const auto arguments = argumentsOf(text, name); arguments && arguments->size() == 1) {
            if (const auto scale = numberOf(arguments->front()))
                return decimalType(text, precision, *scale);
        }
    }
    // What is left, such as UUID or Decimal256(5), keeps the default kind and is selected through
    // toString.
    ChType type;
    type.text = std::string(text);
    return type;
}

bool isDecodable(const ChType& type)
{
    switch (type.kind) {
    case ChType::Kind::other:
    case ChType::Kind::lowCardinality:
        return false;
    case ChType::Kind::nullable:
    case ChType::Kind::array:
        // `inner` must be set for these kinds, as withInner does. One undecodable level makes the
        // whole type undecodable: Array(LowCardinality(String)) is read as text.
        return isDecodable(*type.inner);
    default:
        return true;
    }
}

std::string chSelectExpression(const ChType& type, const std::string& quotedName)
{
    if (isDecodable(type))
        return quotedName;
    // LowCardinality's Native form is a dictionary: ask for the plain type.
    if (type.kind == ChType::Kind::lowCardinality) {
        // LowCardinality(String) on column `c` gives CAST(`c`, 'String'). With UUID inside, that
        // cast is wrapped in toString.
        const std::string cast = "CAST(" + quotedName + ", " + chQuoteString(type.inner->text) + ")";
        return isDecodable(*type.inner) ? cast : "toString(" + cast + ")";
    }
    return "toString(" + quotedName + ")";
}

DuckLogicalType duckTypeOf(const ChType& type)
{
    switch (type.kind) {
    case ChType::Kind::int8: return duckType(DUCKDB_TYPE_TINYINT);
    case ChType::Kind::int16: return duckType(DUCKDB_TYPE_SMALLINT);
    case ChType::Kind::int32: return duckType(DUCKDB_TYPE_INTEGER);
    case ChType::Kind::int64: return duckType(DUCKDB_TYPE_BIGINT);
    case ChType::Kind::uint8: return duckType(DUCKDB_TYPE_UTINYINT);
    case ChType::Kind::uint16: return duckType(DUCKDB_TYPE_USMALLINT);
    case ChType::Kind::uint32: return duckType(DUCKDB_TYPE_UINTEGER);
    case ChType::Kind::uint64: return duckType(DUCKDB_TYPE_UBIGINT);
    case ChType::Kind::boolean: return duckType(DUCKDB_TYPE_BOOLEAN);
    case ChType::Kind::float32: return duckType(DUCKDB_TYPE_FLOAT);
    case ChType::Kind::float64: return duckType(DUCKDB_TYPE_DOUBLE);
    case ChType::Kind::decimal:
        // The narrowing loses nothing for a parsed type: decimalType has bounded both numbers by
        // DuckDB's widest decimal.
        return DuckLogicalType::decimal(static_cast<uint8_t>(type.size), static_cast<uint8_t>(type.scale));
    case ChType::Kind::date:
    case ChType::Kind::date32: return duckType(DUCKDB_TYPE_DATE);
    case ChType::Kind::dateTime:
    case ChType::Kind::dateTime64: return duckType(DUCKDB_TYPE_TIMESTAMP_TZ);
    case ChType::Kind::nullable: return duckTypeOf(*type.inner);
    case ChType::Kind::array:
        return isDecodable(*type.inner) ? DuckLogicalType::list(duckTypeOf(*type.inner))
                                        : duckType(DUCKDB_TYPE_VARCHAR);
    case ChType::Kind::lowCardinality:
        // Judged by the inner type, since the query has already cast the column to it.
        return isDecodable(*type.inner) ? duckTypeOf(*type.inner) : duckType(DUCKDB_TYPE_VARCHAR);
    case ChType::Kind::string:
    case ChType::Kind::fixedString:
    case ChType::Kind::other: break;
    }
    return duckType(DUCKDB_TYPE_VARCHAR);
}

namespace {

std::string chQuoted(std::string_view text, char quote)
{
    if (text.find('\0') != std::string_view::npos)
        throw EngineFailure(errorcode::queryInvalidStep, "A name holds a NUL character");
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(quote);
    for (const char c : text) {
        // Only the quote in use and the backslash are escaped: the apostrophe in it's gets a
        // backslash in a string, but not in an identifier.
        if (c == quote || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back(quote);
    return out;
}

} // namespace

std::string chQuoteIdentifier(std::string_view name) { return chQuoted(name, '`'); }

std::string chQuoteString(std::string_view text) { return chQuoted(text, '\''); }

} // namespace cvorn
