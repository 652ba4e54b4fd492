#pragma once
// The step that removes duplicate rows, judged on the listed columns or, when
// none are listed, on whole rows.

#include "VornCore/Transforms/DropDuplicatesKeepOption.h"
#include "VornCore/Transforms/Transform.h"

#include <string>
#include <vector>

namespace vorn {

class DropDuplicatesTransform : public TransformKind<DropDuplicatesTransform> {
public:
    explicit DropDuplicatesTransform(
        std::vector<std::string> columns = {}, DropDuplicatesKeepOption keep = DropDuplicatesKeepOption::ANY);

    // Empty means all columns.
    std::vector<std::string> columns;
    DropDuplicatesKeepOption keep;

    [[nodiscard]] TransformType transformType() const override { return TransformType::dropDuplicates; }
    // "Drop Duplicates"
    [[nodiscard]] std::string title() const override;
    // "Duplicates by "a", "b", keeping one row per duplicate group" (every
    // column, no limit), or "Duplicates across all columns, …".
    [[nodiscard]] std::string description() const override;
    // {"transformType":"dropDuplicates","columns":[…],"keep":"Any"}; all
    // three keys required when read.
    [[nodiscard]] Json toJson() const override;
    static DropDuplicatesTransform fromJson(const Json& object);
    // Rewrites the columns; the keep option is kept.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const DropDuplicatesTransform& a, const DropDuplicatesTransform& b)
    {
        return a.columns == b.columns && a.keep == b.keep;
    }
};

} // namespace vorn
