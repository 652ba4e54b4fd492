/*
 * Translates a DuckDB logical type into SQL-like text and into a CCastableType. Both translations
 * switch on the type id and call themselves for nested types, holding each child handle in a
 * DuckLogicalType so that it is freed once its part is done. The text covers structs, maps, unions
 * and enums too, while the castable form knows just lists and arrays among the nested types.
 * Neither takes ownership of the handle it is given.
 */
#include "CVornCore/Duck/DuckTypeText.h"

#include "CVornCore/Duck/DuckLogicalType.h"
#include "Support/QuotedText.h"

namespace cvorn {

namespace {

// Copies a string that DuckDB allocated and frees the original; null becomes an empty string.
std::string takeText(char* text)
{
    std::string out = text ? text : "";
    if (text)
        duckdb_free(text);
    return out;
}

// Names the types that need no parameters. The pointers refer to string literals, so nobody frees
// them.
const char* primitiveName(duckdb_type type)
{
    switch (type) {
    case DUCKDB_TYPE_BOOLEAN:
        return "BOOLEAN";
    case DUCKDB_TYPE_TINYINT:
        return "TINYINT";
    case DUCKDB_TYPE_SMALLINT:
        return "SMALLINT";
    case DUCKDB_TYPE_INTEGER:
        return "INTEGER";
    case DUCKDB_TYPE_BIGINT:
        return "BIGINT";
    case DUCKDB_TYPE_UTINYINT:
        return "UTINYINT";
    case DUCKDB_TYPE_USMALLINT:
        return "USMALLINT";
    case DUCKDB_TYPE_UINTEGER:
        return "UINTEGER";
    case DUCKDB_TYPE_UBIGINT:
        return "UBIGINT";
    case DUCKDB_TYPE_FLOAT:
        return "FLOAT";
    case DUCKDB_TYPE_DOUBLE:
        return "DOUBLE";
    case DUCKDB_TYPE_TIMESTAMP:
        return "TIMESTAMP";
    case DUCKDB_TYPE_DATE:
        return "DATE";
    case DUCKDB_TYPE_TIME:
        return "TIME";
    case DUCKDB_TYPE_INTERVAL:
        return "INTERVAL";
    case DUCKDB_TYPE_HUGEINT:
        return "HUGEINT";
    case DUCKDB_TYPE_UHUGEINT:
        return "UHUGEINT";
    case DUCKDB_TYPE_VARCHAR:
        return "VARCHAR";
    case DUCKDB_TYPE_BLOB:
        return "BLOB";
    case DUCKDB_TYPE_TIMESTAMP_S:
        return "TIMESTAMP_S";
    case DUCKDB_TYPE_TIMESTAMP_MS:
        return "TIMESTAMP_MS";
    case DUCKDB_TYPE_TIMESTAMP_NS:
        return "TIMESTAMP_NS";
    case DUCKDB_TYPE_UUID:
        return "UUID";
    case DUCKDB_TYPE_BIT:
        return "BIT";
    case DUCKDB_TYPE_TIME_TZ:
        return "TIME WITH TIME ZONE";
    case DUCKDB_TYPE_TIMESTAMP_TZ:
        return "TIMESTAMP WITH TIME ZONE";
    case DUCKDB_TYPE_BIGNUM:
        return "BIGNUM";
    // The quotes are part of the name, since a bare NULL is a keyword in SQL.
    case DUCKDB_TYPE_SQLNULL:
        return "\"NULL\"";
    // Also catches ids added to DuckDB later, which read as INVALID until they get a case.
    default:
        return "INVALID";
    }
}

} // namespace

// Works from the outside in: a list of DECIMAL(10,2) asks for the child's text and appends "[]",
// giving DECIMAL(10,2)[]. The caller keeps the handle.
std::string duckTypeText(duckdb_logical_type type)
{
    if (!type)
        return "INVALID";
    const duckdb_type id = duckdb_get_type_id(type);
    switch (id) {
    case DUCKDB_TYPE_DECIMAL:
        return "DECIMAL(" + std::to_string(duckdb_decimal_width(type)) + "," + std::to_string(duckdb_decimal_scale(type))
            + ")";
    case DUCKDB_TYPE_LIST: {
        // DuckDB returns the child as a new handle. The wrapper destroys it at the end of the
        // block, after its text was built.
        DuckLogicalType child(duckdb_list_type_child_type(type));
        return duckTypeText(child.handle()) + "[]";
    }
    case DUCKDB_TYPE_ARRAY: {
        DuckLogicalType child(duckdb_array_type_child_type(type));
        // The size follows the child's text, so a list of three-element integer arrays reads
        // INTEGER[3][], and an array of three integer lists INTEGER[][3].
        return duckTypeText(child.handle()) + "[" + std::to_string(duckdb_array_type_array_size(type)) + "]";
    }
    case DUCKDB_TYPE_MAP: {
        // Key and value types are two separate handles, each with its own owner.
        DuckLogicalType key(duckdb_map_type_key_type(type));
        DuckLogicalType value(duckdb_map_type_value_type(type));
        return "MAP(" + duckTypeText(key.handle()) + ", " + duckTypeText(value.handle()) + ")";
    }
    case DUCKDB_TYPE_STRUCT: {
        std::string out = "STRUCT(";
        const idx_t count = duckdb_struct_type_child_count(type);
        for (idx_t i = 0; i < count; ++i) {
            DuckLogicalType child(duckdb_struct_type_child_type(type, i));
            if (i)
                out += ", ";
            // Field names are quoted because they may hold blanks or commas; two fields give
            // STRUCT("a" INTEGER, "b" VARCHAR). The name is an allocated copy, which takeText
            // frees.
            out += quotedText(takeText(duckdb_struct_type_child_name(type, i)), '"') + " " + duckTypeText(child.handle());
        }
        return out + ")";
    }
    case DUCKDB_TYPE_UNION: {
        std::string out = "UNION(";
        const idx_t count = duckdb_union_type_member_count(type);
        for (idx_t i = 0; i < count; ++i) {
            DuckLogicalType member(duckdb_union_type_member_type(type, i));
            if (i)
                out += ", ";
            // Members are written like struct fields, with the tag name in front of its type.
            out += quotedText(takeText(duckdb_union_type_member_name(type, i)), '"') + " " + duckTypeText(member.handle());
        }
        return out + ")";
    }
    case DUCKDB_TYPE_ENUM: {
        std::string out = "ENUM(";
        const uint32_t count = duckdb_enum_dictionary_size(type);
        for (uint32_t i = 0; i < count; ++i) {
            if (i)
                out += ", ";
            // Enum values are data and not identifiers, hence single quotes: ENUM('low', 'high').
            out += quotedText(takeText(duckdb_enum_dictionary_value(type, i)), '\'');
        }
        return out + ")";
    }
    default:
        return primitiveName(id);
    }
}

// Runs the opposite way to DuckLogicalType's factories. What has no counterpart gives a default
// CCastableType, not an exception, so callers must be ready for that value.
CCastableType castableTypeOf(duckdb_logical_type type)
{
    if (!type)
        return CCastableType();
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_TINYINT:
        return CCastableType(CCastableTypeId::TINYINT);
    case DUCKDB_TYPE_SMALLINT:
        return CCastableType(CCastableTypeId::SMALLINT);
    case DUCKDB_TYPE_INTEGER:
        return CCastableType(CCastableTypeId::INTEGER);
    case DUCKDB_TYPE_BIGINT:
        return CCastableType(CCastableTypeId::BIGINT);
    case DUCKDB_TYPE_UTINYINT:
        return CCastableType(CCastableTypeId::UTINYINT);
    case DUCKDB_TYPE_USMALLINT:
        return CCastableType(CCastableTypeId::USMALLINT);
    case DUCKDB_TYPE_UINTEGER:
        return CCastableType(CCastableTypeId::UINTEGER);
    case DUCKDB_TYPE_UBIGINT:
        return CCastableType(CCastableTypeId::UBIGINT);
    case DUCKDB_TYPE_FLOAT:
        return CCastableType(CCastableTypeId::FLOAT);
    case DUCKDB_TYPE_DOUBLE:
        return CCastableType(CCastableTypeId::DOUBLE);
    case DUCKDB_TYPE_DECIMAL:
        // Width and scale are carried over, so DECIMAL(18,3) keeps both numbers.
        return CCastableType::DECIMAL(duckdb_decimal_width(type), duckdb_decimal_scale(type));
    case DUCKDB_TYPE_VARCHAR:
        return CCastableType(CCastableTypeId::STRING);
    case DUCKDB_TYPE_BOOLEAN:
        return CCastableType(CCastableTypeId::BOOL);
    case DUCKDB_TYPE_TIME:
        return CCastableType(CCastableTypeId::TIME);
    case DUCKDB_TYPE_TIME_TZ:
        return CCastableType(CCastableTypeId::TIME_TZ);
    case DUCKDB_TYPE_DATE:
        return CCastableType(CCastableTypeId::DATE);
    case DUCKDB_TYPE_TIMESTAMP:
        return CCastableType(CCastableTypeId::TIMESTAMP);
    case DUCKDB_TYPE_TIMESTAMP_S:
        return CCastableType(CCastableTypeId::TIMESTAMP_S);
    case DUCKDB_TYPE_TIMESTAMP_MS:
        return CCastableType(CCastableTypeId::TIMESTAMP_MS);
    case DUCKDB_TYPE_TIMESTAMP_NS:
        return CCastableType(CCastableTypeId::TIMESTAMP_NS);
    case DUCKDB_TYPE_TIMESTAMP_TZ:
        return CCastableType(CCastableTypeId::TIMESTAMP_TZ);
    case DUCKDB_TYPE_ARRAY: {
        DuckLogicalType child(duckdb_array_type_child_type(type));
        // The element is translated first and may itself be nested. The size changes from DuckDB's
        // unsigned type to the signed one used here.
        return CCastableType::ARRAY(castableTypeOf(child.handle()), static_cast<int64_t>(duckdb_array_type_array_size(type)));
    }
    case DUCKDB_TYPE_LIST: {
        DuckLogicalType child(duckdb_list_type_child_type(type));
        // An element without a counterpart does not undo the list: BLOB[] becomes a LIST around a
        // default CCastableType.
        return CCastableType::LIST(castableTypeOf(child.handle()));
    }
    // Among others BLOB, UUID, HUGEINT, INTERVAL, STRUCT, MAP and ENUM end here, although
    // duckTypeText can name them.
    default:
        return CCastableType();
    }
}

} // namespace cvorn
