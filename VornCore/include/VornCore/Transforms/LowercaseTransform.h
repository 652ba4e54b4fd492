#pragma once
// The step that turns the text of one column's cells into lower case,
// optionally only for some values and rows.
// Fields, JSON and description are those of every text step (TextTransform.h).

#include "VornCore/Transforms/TextTransform.h"

#include <string_view>

namespace vorn {

class LowercaseTransform final : public TextTransform<LowercaseTransform> {
public:
    static constexpr TransformType kind = TransformType::lowercase;
    static constexpr std::string_view titlePrefix = "Lowercase column: ";

    using TextTransform::TextTransform;
};

} // namespace vorn
