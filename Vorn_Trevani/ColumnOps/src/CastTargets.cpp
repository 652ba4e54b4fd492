#include "VornTrevani/ColumnOps/CastTargets.h"

namespace vorn {

const std::vector<CastTargetEntry>& castTargetEntries()
{
    using Kind = CastTargetEntry::Kind;
    using Id = CastableTypeId;
    static const std::vector<CastTargetEntry> entries = {
        {Kind::type, "String", Id::String},
        {Kind::separator, "", std::nullopt},
        {Kind::heading, "Integers", std::nullopt},
        {Kind::type, "Integer", Id::Integer},
        {Kind::type, "Int[8]", Id::TinyInt},
        {Kind::type, "Int[16]", Id::SmallInt},
        {Kind::type, "Int[64]", Id::BigInt},
        {Kind::type, "Unsigned Integer", Id::UInteger},
        {Kind::type, "UInt[8]", Id::UTinyInt},
        {Kind::type, "UInt[16]", Id::USmallInt},
        {Kind::type, "UInt[64]", Id::UBigInt},
        {Kind::separator, "", std::nullopt},
        {Kind::heading, "Decimals", std::nullopt},
        {Kind::type, "Float", Id::Float},
        {Kind::type, "Double", Id::Double},
        {Kind::separator, "", std::nullopt},
        {Kind::heading, "Dates & Times", std::nullopt},
        {Kind::type, "Timestamp", Id::Timestamp},
        {Kind::type, "Timestamp[s]", Id::TimestampS},
        {Kind::type, "Timestamp[ms]", Id::TimestampMS},
        {Kind::type, "Timestamp[ns]", Id::TimestampNS},
        {Kind::type, "Timestamp[µs-tz]", Id::TimestampTZ},
        {Kind::type, "Date", Id::Date},
        {Kind::type, "Time", Id::Time},
        {Kind::separator, "", std::nullopt},
        {Kind::type, "Boolean", Id::Bool},
    };
    return entries;
}

} // namespace vorn
