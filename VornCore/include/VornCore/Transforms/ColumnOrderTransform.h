#pragma once
// A step that sets the order of a frame's columns to exactly the listed ones.
// Read from stored documents only; the application itself makes
// ReorderColumnsTransform steps.
// Field, JSON, description and renaming are those of every column-list step
// (ColumnListTransform.h).

#include "VornCore/Transforms/ColumnListTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace vorn {

class ColumnOrderTransform : public ColumnListTransform<ColumnOrderTransform> {
public:
    static constexpr TransformType kind = TransformType::columnOrder;

    explicit ColumnOrderTransform(std::vector<std::string> columns)
        : ColumnListTransform(std::move(columns))
    {
    }

    // "Reorder Columns"
    [[nodiscard]] std::string title() const override { return "Reorder Columns"; }
};

} // namespace vorn
