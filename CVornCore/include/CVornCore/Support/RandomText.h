#pragma once
// Random names: the suffix that makes a temporary table, an upload or a
// token unlike any other. Drawn from the system's random device (not
// predictable from earlier names). Any thread.

#include <cstddef>
#include <string>

namespace cvorn {

// `count` random lower-case hexadecimal digits ("3f9a…").
[[nodiscard]] std::string randomHexDigits(size_t count);

} // namespace cvorn
