#pragma once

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
