#pragma once
// The step that replaces values of one column one to one, by an ordered list
// of mappings, optionally only in the rows its filter rules select.

#include "VornCore/Filters/FilterRule.h"
#include "VornCore/Transforms/ReplaceValuesMap.h"
#include "VornCore/Transforms/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class ReplaceValuesTransform final : public TransformKind<ReplaceValuesTransform> {
public:
    std::string column;
    // The replacements, in order; duplicates are kept as given.
    std::vector<ReplaceValuesMap> mappings;
    // Rows the step applies to; empty means all rows.
    std::vector<FilterRule> filterRules;

    ReplaceValuesTransform(
        std::string column, std::vector<ReplaceValuesMap> mappings, std::vector<FilterRule> filterRules = {});

    [[nodiscard]] TransformType transformType() const override { return TransformType::replaceValues; }
    // "Replace values in column: " and the column.
    [[nodiscard]] std::string title() const override;
    // "Replaces: 'a' to 'b', …", then the rules' clause.
    [[nodiscard]] std::string description() const override;

    // {"transformType", "column", "mappings", "filterRules"}, all required.
    [[nodiscard]] Json toJson() const override;
    static ReplaceValuesTransform fromJson(const Json& object);

    // Renames `column` and each rule's column; the mappings stay.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const ReplaceValuesTransform& a, const ReplaceValuesTransform& b)
    {
        return a.column == b.column && a.mappings == b.mappings && a.filterRules == b.filterRules;
    }
};

} // namespace vorn
