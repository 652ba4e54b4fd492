#pragma once
// The select list that writes a frame's columns into a file exactly.
//
// DuckDB writes some types into Arrow and Parquet files as others, with a
// loss: HUGEINT and UHUGEINT become DECIMAL(38,0) here, inside lists,
// arrays, maps and structs too (DuckDB would write a double; the cast
// refuses a value of more than 38 digits instead of writing a decimal no
// reader accepts). Such a value fails the export with
// error.export.integer_too_wide, naming its column and what to do, DuckDB's
// own text kept as the error's message (explainedWriteFailure). A type the
// file has no exact form for refuses the export before anything is written
// (error.export.unsupported_column, naming the column and what to cast it
// to):
//
//   Arrow     TIME WITH TIME ZONE, BIT, BIGNUM, UNION
//   Parquet   TIME WITH TIME ZONE (a Parquet time has no offset from UTC),
//             INTERVAL (a Parquet interval counts whole milliseconds and has
//             no negative parts)

#include "CVornCore/Preview/CSchema.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <optional>

#include <string>

namespace cvorn {

enum class ExactFile { arrow, parquet };

// "*" when every column is written as it is; else the frame's columns, each
// as it is or cast to its exact type, under its own name. Throws
// EngineFailure for a column the file cannot hold exactly.
[[nodiscard]] std::string exactSelect(const CSchema& schema, ExactFile file);

// A failure of the write that exactSelect's casts caused (a wide integer of
// more than 38 digits), said of its column; nothing for any other failure.
[[nodiscard]] std::optional<EngineFailure> explainedWriteFailure(const EngineFailure& failure, const CSchema& schema,
    ExactFile file);

} // namespace cvorn
