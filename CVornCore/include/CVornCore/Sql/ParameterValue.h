#pragma once
// Engine cell values as DuckDB parameter values.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Records/CAnyDBValue.h"

#include <optional>
#include <string>
#include <string_view>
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

// `sql` with each of its parameters $1…$n (outside strings, quoted names and
// comments) written in as the value of `parameters` it stands for: a text
// and a decimal as a string literal (which DuckDB casts to the type the
// parameter takes where it stands, as it casts a bound text), NULL as NULL,
// a floating-point number in its shortest exact digits, a list element by
// element, any other value as DuckDB writes it; each but the texts cast to
// the value's own type. The same query, which DuckDB runs in one go: DuckDB
// binds a prepared statement over files again as it starts it (for a 1 M
// row Parquet file about 1 ms of a 15–20 ms preview). Nothing when a text
// holds a NUL byte (DuckDB's writer ends there) or the text has another
// parameter; throws as toDuckValue does.
[[nodiscard]] std::optional<std::string> inlineParameters(std::string_view sql, const std::vector<CAnyDBValue>& parameters);

} // namespace cvorn
