/*
 * Picks a symbol name and a colour for a column type, so that related types look alike: the whole
 * number widths share one pair, and the date and timestamp types share another.
 */
#include "VornTrevani/Controls/ColumnTypeSymbol.h"

#include "VornTrevani/Controls/SystemColors.h"

namespace vorn {

ColumnTypeSymbol explorationColumnTypeSymbol(CastableTypeId id)
{
    switch (id) {
    case CastableTypeId::Float:
    case CastableTypeId::Double:
    case CastableTypeId::Decimal: return {QStringLiteral("number"), systemColors::indigo};
    case CastableTypeId::TinyInt:
    case CastableTypeId::SmallInt:
    case CastableTypeId::Integer:
    case CastableTypeId::BigInt:
    case CastableTypeId::UTinyInt:
    case CastableTypeId::USmallInt:
    case CastableTypeId::UInteger:
    case CastableTypeId::UBigInt: return {QStringLiteral("textformat.123"), systemColors::indigo};
    case CastableTypeId::Bool: return {QStringLiteral("checkmark.circle"), systemColors::purple};
    case CastableTypeId::String: return {QStringLiteral("textformat"), systemColors::cyan};
    case CastableTypeId::Date:
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ: return {QStringLiteral("calendar"), systemColors::teal};
    case CastableTypeId::Time:
    case CastableTypeId::TimeTZ: return {QStringLiteral("timer"), systemColors::teal};
    case CastableTypeId::Array:
    case CastableTypeId::List: return {QStringLiteral("list.bullet"), systemColors::indigo};
    // Invalid leaves the switch instead of returning, so it gets the same grey question mark as an
    // id that matches no case. With no default label, a compiler that warns about unhandled
    // enumerators can point out a newly added type.
    case CastableTypeId::Invalid: break;
    }
    return {QStringLiteral("questionmark.circle"), systemColors::gray};
}

} // namespace vorn
