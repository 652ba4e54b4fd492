#pragma once
// psql against the benchmarks' PostgreSQL server (the connector tests'
// fixture): the tool a user compares a remote listing or read with.

#include <cstdint>
#include <string>

namespace vornbench {

// Runs psql with `command` on `database` of the server at `port`; its rows go
// to /dev/null. The password reaches psql through its standard variable, in
// its environment only. Throws std::runtime_error when psql fails.
void runPsql(uint16_t port, const std::string& database, const std::string& command);

} // namespace vornbench
