#pragma once
// One line the core has to say about something it met (a file it could not
// read, a folder it would not use), handed to the log its caller gives (one
// that writes to the caller's logging category, say). Without a log the line
// goes to standard error, never to standard output, which belongs to the
// answers of command-line tools.

#include <functional>
#include <string>

namespace vorn {

using LogLine = std::function<void(const std::string& line)>;

// `line` to `log`; without one, "Vorn Trevani: " and the line to standard error.
void tell(const LogLine& log, const std::string& line);

} // namespace vorn
