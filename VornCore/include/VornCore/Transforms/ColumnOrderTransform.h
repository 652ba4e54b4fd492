#pragma once
// A step that sets the order of a frame's columns to exactly the listed ones.
// Read from stored documents only; the application itself makes
// ReorderColumnsTransform steps.

#include "VornCore/Transforms/Transform.h"

#include <string>
#include <vector>

namespace vorn {

class ColumnOrderTransform : public TransformKind<ColumnOrderTransform> {
public:
    explicit ColumnOrderTransform(std::vector<std::string> columns);

    std::vector<std::string> columns;

    [[nodiscard]] TransformType transformType() const override { return TransformType::columnOrder; }
    // "Reorder Columns"
    [[nodiscard]] std::string title() const override;
    // The names joined by ", " as they stand, cut after 100 names with a count
    // of the rest and the total.
    [[nodiscard]] std::string description() const override;
    // {"transformType":"columnOrder","columns":[…]}; both keys required when read.
    [[nodiscard]] Json toJson() const override;
    static ColumnOrderTransform fromJson(const Json& object);
    // Renames every matching entry of columns; order is kept.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const ColumnOrderTransform& a, const ColumnOrderTransform& b)
    {
        return a.columns == b.columns;
    }
};

} // namespace vorn
