#pragma once
// Conversions between cell values and the engine's cell records. Pure
// functions, usable on any thread; they report no errors.

#include "CVornCore/Records/CAnyDBValue.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include <vector>

namespace vorn {

// The record of the matching engine type: integers of every width (the
// platform integer as BIGINT), FLOAT, DOUBLE, VARCHAR, BOOLEAN; a Date as the
// DATE of the day holding it (counted downwards, so 1969-12-31 12:00 is day
// -1); a HighPrecisionDate as TIMESTAMP_MS, TIMESTAMP or TIMESTAMP_NS with
// its count unchanged; a Time as TIME, a TimeWithTimeZone as TIME_TZ, a
// Decimal as DECIMAL text and a list as a LIST of its converted elements.
// A Date that is not finite or whose day count does not fit 32 bits has no
// engine day and becomes NULL.
cvorn::CAnyDBValue toCAnyDBValue(const AnyDatabaseValue& value);
// NULL for an absent value.
cvorn::CAnyDBValue optionalToCAnyDBValue(const OptionalDatabaseValue& value);
// One record per entry, in order.
std::vector<cvorn::CAnyDBValue> toCAnyDBValueVector(const std::vector<OptionalDatabaseValue>& values);

// Absent for NULL and for the INVALID type. DECIMAL becomes its text (a String); TIMESTAMP_S and
// DATE become a Date; TIMESTAMP and TIMESTAMP_TZ a microsecond
// HighPrecisionDate (the zone is not kept); LIST and ARRAY a list of their
// non-NULL elements. Text is decoded as UTF-8 with each invalid sequence
// replaced by U+FFFD.
OptionalDatabaseValue fromCAnyDBValue(const cvorn::CAnyDBValue& record);
// The same for a record the caller keeps (it is only read); a null pointer
// gives an absent value.
OptionalDatabaseValue fromCAnyDBValue(const cvorn::CAnyDBValue* record);

} // namespace vorn
