#pragma once
// The bytes of resources/ErrorTexts.json, compiled into the library by the
// build (the definition is generated from the file; see CMakeLists.txt).

#include <string_view>

namespace vorn::detail {

[[nodiscard]] std::string_view errorTextsResource() noexcept;

} // namespace vorn::detail
