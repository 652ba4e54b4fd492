#pragma once
// Runs vorn-bench-memory (MemoryProbe.cpp) for one piece of work and reads
// back its time and its process's peak memory.

#include "Paired.h"

#include <string>
#include <vector>

namespace vornbench {

// `arguments` follow the program's name (the mode first). Throws
// std::runtime_error when the program cannot start or reports a failure.
[[nodiscard]] Sample measureInOwnProcess(const std::vector<std::string>& arguments);

// What `program` started with `arguments` writes to its standard output.
// Throws std::runtime_error when it cannot start or ends in failure.
[[nodiscard]] std::string outputOf(const std::string& program, const std::vector<std::string>& arguments);

} // namespace vornbench
