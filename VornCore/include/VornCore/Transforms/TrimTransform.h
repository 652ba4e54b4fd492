#pragma once
// The step that removes the white space around the text of one column's
// cells, optionally only for some values and rows.
// Fields, JSON and description are those of every text step (TextTransform.h).

#include "VornCore/Transforms/TextTransform.h"

#include <string_view>

namespace vorn {

class TrimTransform final : public TextTransform<TrimTransform> {
public:
    static constexpr TransformType kind = TransformType::trim;
    static constexpr std::string_view titlePrefix = "Trim column: ";

    using TextTransform::TextTransform;
};

} // namespace vorn
