#pragma once
// The step that moves the listed columns to the front, in the listed order,
// followed by every other column in its current order.
// Field, JSON, description and renaming are those of every column-list step
// (ColumnListTransform.h).

#include "VornCore/Transforms/ColumnListTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace vorn {

class ReorderColumnsTransform : public ColumnListTransform<ReorderColumnsTransform> {
public:
    static constexpr TransformType kind = TransformType::reorderColumns;

    explicit ReorderColumnsTransform(std::vector<std::string> columns)
        : ColumnListTransform(std::move(columns))
    {
    }

    // "Reorder Columns"
    [[nodiscard]] std::string title() const override { return "Reorder Columns"; }
};

} // namespace vorn
