/*
 * Reduces a cell value, and a filter rule built from such values, to 64 bits for the record
 * hashes. Scalars map straight to a number, text goes through the text hash, and lists recurse
 * into value() for each element. The type itself is not folded in, so equal numbers of different
 * integer widths hash alike.
 */
#include "CVornCore/Records/ValueHash.h"

#include "Hashing/HashFolding.h"

#include <bit>

namespace cvorn::stablehash {

uint64_t value(const CAnyDBValue& value)
{
    if (value.isNull())
        return nullValueHash;
    switch (value.getType()) {
    case CCastableTypeId::BOOL: return value.getBool() ? 1 : 0;
    // Signed values widen through int64_t so the sign is kept: -1 gives 0xFFFFFFFFFFFFFFFF here
    // and as a BIGINT.
    case CCastableTypeId::TINYINT: return static_cast<uint64_t>(int64_t(value.getTinyInt()));
    case CCastableTypeId::SMALLINT: return static_cast<uint64_t>(int64_t(value.getSmallInt()));
    case CCastableTypeId::INTEGER:
    case CCastableTypeId::DATE: return static_cast<uint64_t>(int64_t(value.getInt()));
    case CCastableTypeId::BIGINT:
    case CCastableTypeId::TIME:
    case CCastableTypeId::TIMESTAMP:
    case CCastableTypeId::TIMESTAMP_S:
    case CCastableTypeId::TIMESTAMP_MS:
    case CCastableTypeId::TIMESTAMP_NS:
    case CCastableTypeId::TIMESTAMP_TZ: return static_cast<uint64_t>(value.getBigInt());
    case CCastableTypeId::UTINYINT: return value.getUTinyInt();
    case CCastableTypeId::USMALLINT: return value.getUSmallInt();
    case CCastableTypeId::UINTEGER: return value.getUInt();
    case CCastableTypeId::UBIGINT:
    case CCastableTypeId::TIME_TZ: return value.getUBigInt();
    case CCastableTypeId::FLOAT: {
        const float number = value.getFloat();
        // -0.0 and 0.0 compare equal but differ in their sign bit, so both are sent to 0 before
        // the bits are taken.
        return number == 0.0f ? 0 : uint64_t(std::bit_cast<uint32_t>(number));
    }
    case CCastableTypeId::DOUBLE: {
        const double number = value.getDouble();
        return number == 0.0 ? 0 : std::bit_cast<uint64_t>(number);
    }
    case CCastableTypeId::STRING:
    case CCastableTypeId::DECIMAL: return text(value.getString());
    case CCastableTypeId::LIST:
    case CCastableTypeId::ARRAY: {
        // An empty list keeps this 0, which differs from the NULL path above.
        uint64_t h = 0;
        for (const auto& element : value.getList())
            combine(h, stablehash::value(element));
        return h;
    }
    case CCastableTypeId::INVALID: break;
    }
    // A value of a type this engine does not make hashes like NULL.
    return nullValueHash;
}

uint64_t rule(const CFilterRule& rule)
{
    // The column's hash is the seed; the operator and then the operands follow in stored order.
    uint64_t h = text(rule.column);
    combineCode(h, rule.comparisonOperator);
    for (const auto& operand : rule.values)
        combine(h, value(operand));
    return h;
}

} // namespace cvorn::stablehash
