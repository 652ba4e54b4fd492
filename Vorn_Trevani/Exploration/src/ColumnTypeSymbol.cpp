/*
 * Picks the symbol name and system colour for a column's type in one stateless switch. Integer
 * widths share a symbol, floating point and decimal share another in the same indigo, and dates
 * share one with timestamps, so only the broad kind of a type can be told apart.
 */
#include "VornTrevani/Exploration/ColumnTypeSymbol.h"

#include "VornTrevani/Controls/SystemColors.h"

namespace vorn {

ColumnTypeSymbol explorationColumnTypeSymbol(CastableTypeId id)
{
    using Id = CastableTypeId;
    switch (id) {
    case Id::Invalid: return {"questionmark.circle", systemColors::gray};
    case Id::Bool: return {"checkmark.circle", systemColors::purple};
    case Id::TinyInt:
    case Id::SmallInt:
    case Id::Integer:
    case Id::BigInt:
    case Id::UTinyInt:
    case Id::USmallInt:
    case Id::UInteger:
    case Id::UBigInt: return {"textformat.123", systemColors::indigo};
    case Id::Float:
    case Id::Double:
    case Id::Decimal: return {"number", systemColors::indigo};
    case Id::String: return {"textformat", systemColors::cyan};
    case Id::Time:
    case Id::TimeTZ: return {"timer", systemColors::teal};
    case Id::Date:
    case Id::Timestamp:
    case Id::TimestampS:
    case Id::TimestampMS:
    case Id::TimestampNS:
    case Id::TimestampTZ: return {"calendar", systemColors::teal};
    case Id::Array:
    case Id::List: return {"list.bullet", systemColors::indigo};
    }
    // An id without a case falls out of the switch and gets the same answer as Invalid.
    return {"questionmark.circle", systemColors::gray};
}

} // namespace vorn
