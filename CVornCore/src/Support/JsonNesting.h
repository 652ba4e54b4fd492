#pragma once
// How deep the values of a JSON or JSON Lines file nest (private to the
// engine).
//
// DuckDB's JSON reader recurses once per level while it detects a file's
// columns and while it reads its values, whatever its maximum_depth: a file
// of some tens of thousands of nested arrays (a few hundred kilobytes)
// overflows the stack of the thread that reads it and takes the process
// down. The engine therefore measures the nesting itself, with a loop that
// keeps no stack, before DuckDB sees the file (decompressed as DuckDB reads
// it: ".gz" and ".zst" files too).

#include <cstdint>
#include <string>

namespace cvorn {

// The deepest nesting of arrays and objects in the file at `path` (0 for a
// file of scalars), reading it to its end; a scan that passes `limit` stops
// there and answers limit + 1. Brackets inside strings do not count. Throws
// std::runtime_error when the file cannot be read.
[[nodiscard]] uint32_t jsonNestingDepth(const std::string& path, uint32_t limit);

} // namespace cvorn
