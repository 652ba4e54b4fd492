#pragma once
// A window of a batch handed out in pieces of its rows, as DuckDB takes them
// (private to the engine): each piece shares the window's buffers and counts
// its own nulls, and a dictionary-coded column whose dictionary is longer
// than the piece gets a dictionary of only the values its rows name.
//
// DuckDB converts a column's whole dictionary with every piece it converts:
// a text column coded by a dictionary of millions of values (a writer that
// codes every text column so, as apache-arrow's does, makes one of a column
// of names) read in pieces of 2,048 rows cost the dictionary once per piece,
// a read that grew with the square of the rows. A piece's own dictionary
// costs what its rows name.

#include "ArrowIPCSchema.h"

#include "CVornCore/Arrow/ArrowCData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cvorn::arrowipc {

// Rows [start, start + length) of `batch`, a struct array of `fields` (as
// handed out), as `out`, which keeps `batch` alive. Throws EngineFailure
// (error.file.too_large when memory cannot be had).
void exportRows(const std::vector<Field>& fields, std::shared_ptr<const ArrowArrayOwner> batch, int64_t start,
    int64_t length, ArrowArray* out);

} // namespace cvorn::arrowipc
