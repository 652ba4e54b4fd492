#pragma once
// Private to the values module.

#include <string>
#include <string_view>

namespace vorn::detail {

// `bytes` as valid UTF-8: every invalid sequence (maximal subpart) becomes
// U+FFFD. Valid input comes back unchanged.
std::string validUtf8(std::string_view bytes);

} // namespace vorn::detail
