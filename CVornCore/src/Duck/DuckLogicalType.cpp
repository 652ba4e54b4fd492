#include "CVornCore/Duck/DuckLogicalType.h"

#include <string>

namespace cvorn {

void DuckLogicalType::requireValid() const
{
    if (!isValid())
        throw EngineError("the logical type is empty");
}

DuckLogicalType DuckLogicalType::primitive(duckdb_type type)
{
    DuckLogicalType out(duckdb_create_logical_type(type));
    if (!out.isValid())
        throw EngineError("DuckDB could not make the logical type " + std::to_string(static_cast<int>(type)));
    return out;
}

DuckLogicalType DuckLogicalType::invalid() { return primitive(DUCKDB_TYPE_INVALID); }

DuckLogicalType DuckLogicalType::decimal(uint8_t width, uint8_t scale)
{
    if (width < 1 || width > maximumDecimalWidth || scale > width)
        throw EngineError("DuckDB has no decimal type of width " + std::to_string(width) + " and scale "
            + std::to_string(scale) + "; the width must lie between 1 and 38 and the scale must not exceed it");
    DuckLogicalType out(duckdb_create_decimal_type(width, scale));
    if (!out.isValid())
        throw EngineError("DuckDB could not make the decimal type");
    return out;
}

DuckLogicalType DuckLogicalType::list(const DuckLogicalType& element)
{
    element.requireValid();
    DuckLogicalType out(duckdb_create_list_type(element.handle()));
    if (!out.isValid())
        throw EngineError("DuckDB could not make the list type");
    return out;
}

DuckLogicalType DuckLogicalType::array(const DuckLogicalType& element, uint64_t size)
{
    element.requireValid();
    DuckLogicalType out(duckdb_create_array_type(element.handle(), size));
    if (!out.isValid())
        throw EngineError("DuckDB cannot make an array type of " + std::to_string(size) + " elements");
    return out;
}

duckdb_type DuckLogicalType::typeId() const
{
    requireValid();
    return duckdb_get_type_id(handle());
}

uint8_t DuckLogicalType::decimalWidth() const
{
    requireValid();
    return duckdb_decimal_width(handle());
}

uint8_t DuckLogicalType::decimalScale() const
{
    requireValid();
    return duckdb_decimal_scale(handle());
}

DuckLogicalType DuckLogicalType::childType() const
{
    switch (typeId()) {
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
    return duckdb_array_type_array_size(handle());
}

} // namespace cvorn
