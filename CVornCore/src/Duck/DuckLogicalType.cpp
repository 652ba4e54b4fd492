/*
 * Builds and inspects DuckDB logical types through an owning wrapper. The factories pass each new
 * handle through one helper that throws when DuckDB returned none, while the readers first check
 * that the wrapper holds a type. Types obtained from DuckDB, children included, are separate
 * handles that the returned wrapper owns.
 */
#include "CVornCore/Duck/DuckLogicalType.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckTypeText.h"

#include <string>

namespace cvorn {

namespace {

duckdb_type duckTypeOf(CCastableTypeId kind)
{
    // Without a default label, compilers can warn when a new enumerator is not handled.
    switch (kind) {
    case CCastableTypeId::TINYINT: return DUCKDB_TYPE_TINYINT;
    case CCastableTypeId::SMALLINT: return DUCKDB_TYPE_SMALLINT;
    case CCastableTypeId::INTEGER: return DUCKDB_TYPE_INTEGER;
    case CCastableTypeId::BIGINT: return DUCKDB_TYPE_BIGINT;
    case CCastableTypeId::UTINYINT: return DUCKDB_TYPE_UTINYINT;
    case CCastableTypeId::USMALLINT: return DUCKDB_TYPE_USMALLINT;
    case CCastableTypeId::UINTEGER: return DUCKDB_TYPE_UINTEGER;
    case CCastableTypeId::UBIGINT: return DUCKDB_TYPE_UBIGINT;
    case CCastableTypeId::FLOAT: return DUCKDB_TYPE_FLOAT;
    case CCastableTypeId::DOUBLE: return DUCKDB_TYPE_DOUBLE;
    case CCastableTypeId::STRING: return DUCKDB_TYPE_VARCHAR;
    case CCastableTypeId::BOOL: return DUCKDB_TYPE_BOOLEAN;
    case CCastableTypeId::TIME: return DUCKDB_TYPE_TIME;
    case CCastableTypeId::TIME_TZ: return DUCKDB_TYPE_TIME_TZ;
    case CCastableTypeId::DATE: return DUCKDB_TYPE_DATE;
    case CCastableTypeId::TIMESTAMP: return DUCKDB_TYPE_TIMESTAMP;
    case CCastableTypeId::TIMESTAMP_S: return DUCKDB_TYPE_TIMESTAMP_S;
    case CCastableTypeId::TIMESTAMP_MS: return DUCKDB_TYPE_TIMESTAMP_MS;
    case CCastableTypeId::TIMESTAMP_NS: return DUCKDB_TYPE_TIMESTAMP_NS;
    case CCastableTypeId::TIMESTAMP_TZ: return DUCKDB_TYPE_TIMESTAMP_TZ;
    // Decimals, arrays and lists need a width, a size or an element type, which a bare id cannot
    // give; they have their own factories.
    case CCastableTypeId::DECIMAL:
    case CCastableTypeId::ARRAY:
    case CCastableTypeId::LIST:
    case CCastableTypeId::INVALID:
        break;
    }
    return DUCKDB_TYPE_INVALID;
}

// Takes ownership of the handle and throws the given text if it is null, so a factory never
// returns an empty wrapper.
DuckLogicalType made(duckdb_logical_type handle, const std::string& failure)
{
    DuckLogicalType out(handle);
    if (!out.isValid())
        throw EngineError(failure);
    return out;
}

} // namespace

void destroyDuckLogicalType(duckdb_logical_type* type) noexcept { duckdb_destroy_logical_type(type); }

void DuckLogicalType::requireValid() const
{
    if (!isValid())
        throw EngineError("the logical type is empty");
}

// For DECIMAL, ARRAY, LIST and INVALID, DuckDB is asked for its INVALID type; use the factories
// below for the first three.
DuckLogicalType DuckLogicalType::primitive(CCastableTypeId kind)
{
    const duckdb_type type = duckTypeOf(kind);
    return made(duckdb_create_logical_type(type),
        "DuckDB could not make the logical type " + std::to_string(static_cast<int>(type)));
}

// Differs from an empty wrapper: this one holds a handle and passes requireValid().
DuckLogicalType DuckLogicalType::invalid() { return primitive(CCastableTypeId::INVALID); }

DuckLogicalType DuckLogicalType::decimal(uint8_t width, uint8_t scale)
{
    // The scale may equal the width: (4, 4) is accepted and holds values below 1, while (4, 5)
    // throws. In the message, to_string prints the uint8_t values as numbers and not as
    // characters.
    if (width < 1 || width > maximumDecimalWidth || scale > width)
        throw EngineError("DuckDB has no decimal type of width " + std::to_string(width) + " and scale "
            + std::to_string(scale) + "; the width must lie between 1 and 38 and the scale must not exceed it");
    return made(duckdb_create_decimal_type(width, scale), "DuckDB could not make the decimal type");
}

DuckLogicalType DuckLogicalType::list(const DuckLogicalType& element)
{
    // An empty element is refused here, before its null handle reaches DuckDB. The element stays
    // the caller's.
    element.requireValid();
    return made(duckdb_create_list_type(element.handle()), "DuckDB could not make the list type");
}

DuckLogicalType DuckLogicalType::array(const DuckLogicalType& element, uint64_t size)
{
    element.requireValid();
    // The size is not limited here; one that DuckDB refuses comes back as a null handle and throws
    // with the size in the text.
    return made(duckdb_create_array_type(element.handle(), size),
        "DuckDB cannot make an array type of " + std::to_string(size) + " elements");
}

// Does not throw for an empty wrapper, since duckTypeText writes a null handle as INVALID.
std::string DuckLogicalType::text() const { return duckTypeText(handle()); }

uint8_t DuckLogicalType::decimalWidth() const
{
    requireValid();
    // DuckDB gives 0 for a type that is not a decimal, so check the type first.
    return duckdb_decimal_width(handle());
}

uint8_t DuckLogicalType::decimalScale() const
{
    requireValid();
    return duckdb_decimal_scale(handle());
}

DuckLogicalType DuckLogicalType::childType() const
{
    requireValid();
    // The type id decides which C function may be asked, as lists and arrays have separate ones.
    switch (duckdb_get_type_id(handle())) {
    case DUCKDB_TYPE_LIST:
        return DuckLogicalType(duckdb_list_type_child_type(handle()));
    case DUCKDB_TYPE_ARRAY:
        return DuckLogicalType(duckdb_array_type_child_type(handle()));
    default:
        throw EngineError("only a list or array type has an element type");
    }
}

uint64_t DuckLogicalType::arraySize() const
{
    requireValid();
    // Other than childType(), this does not throw for the wrong kind of type: DuckDB gives 0 when
    // it is not an array.
    return duckdb_array_type_array_size(handle());
}

} // namespace cvorn
