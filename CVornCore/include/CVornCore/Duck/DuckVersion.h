#pragma once
// The version of the DuckDB library the engine runs on ("v1.4.4"), for the
// reports a user sends about a file the engine could not read. Declared
// without DuckDB's header, so that any layer may ask.
//
// Any thread.

#include <string>

namespace cvorn {

[[nodiscard]] std::string duckdbLibraryVersion();

} // namespace cvorn
