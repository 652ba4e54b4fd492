#pragma once
// The step that capitalizes the text of one column's cells, optionally only
// for some values and rows.
// Fields, JSON and description are those of every text step (TextTransform.h).

#include "VornCore/Transforms/TextTransform.h"

#include <string_view>

namespace vorn {

class CapitalizeTransform final : public TextTransform<CapitalizeTransform> {
public:
    static constexpr TransformType kind = TransformType::capitalize;
    static constexpr std::string_view titlePrefix = "Capitalize column: ";

    using TextTransform::TextTransform;
};

} // namespace vorn
