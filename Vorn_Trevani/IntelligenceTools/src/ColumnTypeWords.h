#pragma once
// The type words the model may use for a column's type (add_custom_column's
// output type, cast_column's target), compared without regard to case.

#include <VornCore/Types/CastableType.h>

#include <optional>
#include <string>

namespace vorn {

[[nodiscard]] std::optional<CastableType> columnTypeNamed(const std::string& word);

} // namespace vorn
