#pragma once
// One line the core has to say about something it met (a file it could not
// read, a folder it would not use), handed to the log its caller gives (one
// that writes to the caller's logging category, say). A line nobody gave a
// log for goes to the fallback log the program set at its start (the
// application's writes to its logging category); without one it is dropped:
// the core never writes to the terminal itself.

#include <functional>
#include <string>

namespace vorn {

using LogLine = std::function<void(const std::string& line)>;

// `line` to `log`; without one, to the fallback log.
void tell(const LogLine& log, const std::string& line);

// The log that takes the lines told without one. Set once at start-up.
void setFallbackLog(LogLine log);

} // namespace vorn
