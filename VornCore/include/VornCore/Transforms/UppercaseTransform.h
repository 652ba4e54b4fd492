#pragma once
// The step that turns the text of one column's cells into upper case,
// optionally only for some values and rows.
// Fields, JSON and description are those of every text step (TextTransform.h).

#include "VornCore/Transforms/TextTransform.h"

#include <string_view>

namespace vorn {

class UppercaseTransform final : public TextTransform<UppercaseTransform> {
public:
    static constexpr TransformType kind = TransformType::uppercase;
    static constexpr std::string_view titlePrefix = "Uppercase column: ";

    using TextTransform::TextTransform;
};

} // namespace vorn
