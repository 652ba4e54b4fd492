#pragma once
// The step that removes the listed columns. Names are not checked here; the
// engine judges them when the pipeline runs.

#include "VornCore/Transforms/Transform.h"

#include <string>
#include <vector>

namespace vorn {

class DeleteColumnsTransform : public TransformKind<DeleteColumnsTransform> {
public:
    explicit DeleteColumnsTransform(std::vector<std::string> columns);

    std::vector<std::string> columns;

    [[nodiscard]] TransformType transformType() const override { return TransformType::deleteColumns; }
    // "Delete Column" for exactly one column, else "Delete Columns".
    [[nodiscard]] std::string title() const override;
    // The names joined by ", " as they stand, cut after 100 names with a count
    // of the rest and the total.
    [[nodiscard]] std::string description() const override;
    // {"transformType":"deleteColumns","columns":[…]}; both keys required when read.
    [[nodiscard]] Json toJson() const override;
    static DeleteColumnsTransform fromJson(const Json& object);
    // Renames every matching entry of columns; order is kept.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const DeleteColumnsTransform& a, const DeleteColumnsTransform& b)
    {
        return a.columns == b.columns;
    }
};

} // namespace vorn
