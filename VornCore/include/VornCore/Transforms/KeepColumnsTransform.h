#pragma once
// The step that keeps only the listed columns, in the listed order. Names are
// not checked here; the engine judges them when the pipeline runs.
// Field, JSON, description and renaming are those of every column-list step
// (ColumnListTransform.h).

#include "VornCore/Transforms/ColumnListTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace vorn {

class KeepColumnsTransform : public ColumnListTransform<KeepColumnsTransform> {
public:
    static constexpr TransformType kind = TransformType::keepColumns;

    explicit KeepColumnsTransform(std::vector<std::string> columns)
        : ColumnListTransform(std::move(columns))
    {
    }

    // "Keeps Column", whatever the number of columns.
    [[nodiscard]] std::string title() const override { return "Keeps Column"; }
};

} // namespace vorn
