#pragma once
// The name of a column type id (private to the engine), as DuckDB spells the
// type: "VARCHAR" for STRING, "TIME WITH TIME ZONE" for TIME_TZ, the bare
// kind ("DECIMAL", "ARRAY", "LIST") for the kinds that take parameters, and
// "INVALID" for INVALID and for ids outside the table.

#include "CVornCore/Records/CCastableType.h"

namespace cvorn {

inline const char* castableTypeName(CCastableTypeId type) noexcept
{
    switch (type) {
    case CCastableTypeId::TINYINT: return "TINYINT";
    case CCastableTypeId::SMALLINT: return "SMALLINT";
    case CCastableTypeId::INTEGER: return "INTEGER";
    case CCastableTypeId::BIGINT: return "BIGINT";
    case CCastableTypeId::UTINYINT: return "UTINYINT";
    case CCastableTypeId::USMALLINT: return "USMALLINT";
    case CCastableTypeId::UINTEGER: return "UINTEGER";
    case CCastableTypeId::UBIGINT: return "UBIGINT";
    case CCastableTypeId::FLOAT: return "FLOAT";
    case CCastableTypeId::DOUBLE: return "DOUBLE";
    case CCastableTypeId::DECIMAL: return "DECIMAL";
    case CCastableTypeId::STRING: return "VARCHAR";
    case CCastableTypeId::BOOL: return "BOOLEAN";
    case CCastableTypeId::TIME: return "TIME";
    case CCastableTypeId::TIME_TZ: return "TIME WITH TIME ZONE";
    case CCastableTypeId::DATE: return "DATE";
    case CCastableTypeId::TIMESTAMP: return "TIMESTAMP";
    case CCastableTypeId::TIMESTAMP_S: return "TIMESTAMP_S";
    case CCastableTypeId::TIMESTAMP_MS: return "TIMESTAMP_MS";
    case CCastableTypeId::TIMESTAMP_NS: return "TIMESTAMP_NS";
    case CCastableTypeId::TIMESTAMP_TZ: return "TIMESTAMP WITH TIME ZONE";
    case CCastableTypeId::ARRAY: return "ARRAY";
    case CCastableTypeId::LIST: return "LIST";
    case CCastableTypeId::INVALID: break;
    }
    return "INVALID";
}

} // namespace cvorn
