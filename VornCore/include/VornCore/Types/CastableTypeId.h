#pragma once
// The 24 column type identifiers, in declaration order. The raw values,
// engine numbers and the column type value built on them live beside this
// header in the column type module.

namespace vorn {

enum class CastableTypeId {
    Invalid,
    Bool,
    TinyInt,
    SmallInt,
    Integer,
    BigInt,
    UTinyInt,
    USmallInt,
    UInteger,
    UBigInt,
    Float,
    Double,
    String,
    Decimal,
    Time,
    TimeTZ,
    Date,
    Timestamp,
    TimestampS,
    TimestampMS,
    TimestampNS,
    TimestampTZ,
    Array,
    List,
};

} // namespace vorn
