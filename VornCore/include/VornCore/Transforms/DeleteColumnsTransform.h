#pragma once
// The step that removes the listed columns. Names are not checked here; the
// engine judges them when the pipeline runs.
// Field, JSON, description and renaming are those of every column-list step
// (ColumnListTransform.h).

#include "VornCore/Transforms/ColumnListTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace vorn {

class DeleteColumnsTransform : public ColumnListTransform<DeleteColumnsTransform> {
public:
    static constexpr TransformType kind = TransformType::deleteColumns;

    explicit DeleteColumnsTransform(std::vector<std::string> columns)
        : ColumnListTransform(std::move(columns))
    {
    }

    // "Delete Column" for exactly one column, else "Delete Columns".
    [[nodiscard]] std::string title() const override
    {
        return columns.size() == 1 ? "Delete Column" : "Delete Columns";
    }
};

} // namespace vorn
