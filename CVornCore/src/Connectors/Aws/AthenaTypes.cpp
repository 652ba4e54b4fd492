/*
 * Maps column types between Athena's Hive spellings and DuckDB's types. Reading goes through
 * athenaColumnType alone; writing goes through athenaWritableType first and hiveTypeOf second,
 * since the latter names just what the former can return. Text is the fallback in both directions,
 * and no state is kept.
 */
#include "AthenaTypes.h"

#include "Connectors/DuckTypes.h"
#include "Support/AsciiCase.h"

#include <cctype>
#include <charconv>

namespace cvorn {

TextColumnType athenaColumnType(std::string_view hiveType)
{
    const std::string type = ascii::lowered(hiveType);
    // Cutting at the parenthesis lets "varchar(20)" compare as "varchar". Without one, find gives
    // npos and the whole spelling stays. "array<decimal(10,2)>" becomes "array<decimal", matches
    // nothing and ends as text.
    const std::string base = type.substr(0, type.find('('));
    if (base == "boolean")
        return {TextCellKind::boolean};
    if (base == "tinyint")
        return {TextCellKind::integer, 8};
    if (base == "smallint")
        return {TextCellKind::integer, 16};
    if (base == "int" || base == "integer")
        return {TextCellKind::integer, 32};
    if (base == "bigint")
        return {TextCellKind::integer, 64};
    if (base == "float" || base == "real")
        return {TextCellKind::real, 32};
    if (base == "double")
        return {TextCellKind::real, 64};
    if (base == "date")
        return {TextCellKind::date};
    if (type == "timestamp" || type.rfind("timestamp(", 0) == 0)
        return {TextCellKind::timestamp};
    if (base == "decimal") {
        // "decimal(p,s)"; a bare "decimal" is Hive's decimal(10,0).
        unsigned width = 10;
        unsigned scale = 0;
        if (const size_t open = type.find('('); open != std::string::npos) {
            const size_t comma = type.find(',', open);
            // from_chars stops at the first non-digit and leaves its target alone when it finds no
            // number, so the defaults survive. "decimal(12,3)" gives 12, stopping at the comma,
            // then 3, stopping at the parenthesis; "decimal(12)" keeps scale 0.
            std::from_chars(type.data() + open + 1, type.data() + type.size(), width);
            if (comma != std::string::npos)
                std::from_chars(type.data() + comma + 1, type.data() + type.size(), scale);
        }
        // The range test comes before the narrowing to uint8_t. "decimal(5,7)" has more scale than
        // width and is read as text.
        if (width >= 1 && width <= DuckLogicalType::maximumDecimalWidth && scale <= width)
            return {TextCellKind::decimal, 64, uint8_t(width), uint8_t(scale)};
        return {TextCellKind::text};
    }
    return {TextCellKind::text};
}

DuckLogicalType athenaWritableType(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN:
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_SMALLINT:
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DOUBLE:
    case DUCKDB_TYPE_DATE:
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_VARCHAR:
        return DuckLogicalType(duckdb_create_logical_type(duckdb_get_type_id(type)));
    case DUCKDB_TYPE_DECIMAL:
        return DuckLogicalType::decimal(duckdb_decimal_width(type), duckdb_decimal_scale(type));
    // Unsigned types move to the next wider signed one, because Hive has none: 255 overflows
    // TINYINT but fits SMALLINT. UBIGINT has no case and falls to VARCHAR, as its largest values
    // exceed BIGINT.
    case DUCKDB_TYPE_UTINYINT:
        return duckType(DUCKDB_TYPE_SMALLINT);
    case DUCKDB_TYPE_USMALLINT:
        return duckType(DUCKDB_TYPE_INTEGER);
    case DUCKDB_TYPE_UINTEGER:
        return duckType(DUCKDB_TYPE_BIGINT);
    // A moment with a zone is stored as its UTC time: Hive's timestamp has no zone.
    case DUCKDB_TYPE_TIMESTAMP_TZ:
    case DUCKDB_TYPE_TIMESTAMP_S:
    case DUCKDB_TYPE_TIMESTAMP_MS:
    case DUCKDB_TYPE_TIMESTAMP_NS:
        return duckType(DUCKDB_TYPE_TIMESTAMP);
    default:
        return duckType(DUCKDB_TYPE_VARCHAR);
    }
}

std::string hiveTypeOf(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN: return "boolean";
    case DUCKDB_TYPE_TINYINT: return "tinyint";
    case DUCKDB_TYPE_SMALLINT: return "smallint";
    case DUCKDB_TYPE_INTEGER: return "int";
    case DUCKDB_TYPE_BIGINT: return "bigint";
    case DUCKDB_TYPE_FLOAT: return "float";
    case DUCKDB_TYPE_DOUBLE: return "double";
    case DUCKDB_TYPE_DATE: return "date";
    case DUCKDB_TYPE_TIMESTAMP: return "timestamp";
    case DUCKDB_TYPE_DECIMAL:
        return "decimal(" + std::to_string(duckdb_decimal_width(type)) + "," + std::to_string(duckdb_decimal_scale(type)) + ")";
    // VARCHAR lands here, and so would a type that skipped athenaWritableType, such as UTINYINT.
    default: return "string";
    }
}

} // namespace cvorn
