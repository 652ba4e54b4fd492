#pragma once
// The instructions the model gets with each description request.

#include <string>

namespace vorn::discovery {

[[nodiscard]] const std::string& columnPrompt();
[[nodiscard]] const std::string& framePrompt();

} // namespace vorn::discovery
