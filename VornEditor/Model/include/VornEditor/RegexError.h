#pragma once
// A regular expression given by a caller that does not compile. The
// framework's own patterns are constants that always compile.

#include <stdexcept>
#include <string>

namespace vorn::editor {

class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vorn::editor
