#pragma once
// Engine cell values as DuckDB parameter values.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Records/CAnyDBValue.h"

#include <vector>

namespace cvorn {

// The DuckDB value of `value`, with its own type (DATE as days, the
// timestamps in their units, DECIMAL as its text, which DuckDB casts to the
// parameter's type); an empty owner for NULL, which binds as NULL. A LIST or
// ARRAY takes the type of its elements (VARCHAR when it has none). Throws
// EngineFailure (error.query.invalid_step) for a list whose elements differ
// in type, hold NULL or are lists themselves (DuckDB's C API cannot make
// those values), for a text that is not UTF-8, and for a value of type
// INVALID that is not NULL.
[[nodiscard]] DuckValue toDuckValue(const CAnyDBValue& value);

// Binds `parameters` to $1…$n of `statement`. Throws EngineFailure
// (error.internal.failed) when the statement has another number of
// parameters, as toDuckValue does for a value it cannot make, and EngineError
// with DuckDB's message when DuckDB refuses a value.
void bindParameters(const DuckPreparedStatement& statement, const std::vector<CAnyDBValue>& parameters);

} // namespace cvorn
