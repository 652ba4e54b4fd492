#pragma once
// The step that sets a set of values, a range of values or every value of one
// column to NULL, optionally only in the rows its filter rules select.
//
// As with merging, the subset and the range are not exclusive in the data;
// the description shows the range when there is one.

#include "VornCore/Filters/FilterRule.h"
#include "VornCore/Transforms/Transform.h"
#include "VornCore/Transforms/ValueRange.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class NullifyTransform final : public TransformKind<NullifyTransform> {
public:
    std::string column;
    // The values set to NULL; empty with no range means every value.
    std::vector<OptionalDatabaseValue> valueSubset;
    std::optional<ValueRange> valueRange;
    // Rows the step applies to; empty means all rows.
    std::vector<FilterRule> filterRules;

    NullifyTransform(
        std::string column, std::vector<OptionalDatabaseValue> valueSubset, std::vector<FilterRule> filterRules = {});
    // Range form, over all rows. A template only so that a braced pair of
    // values, {a, b}, picks the subset form instead of being ambiguous.
    template <std::same_as<ValueRange> Range>
    NullifyTransform(std::string column, Range valueRange)
        : column(std::move(column))
        , valueRange(std::move(valueRange))
    {
    }

    [[nodiscard]] TransformType transformType() const override { return TransformType::nullify; }
    // "Nullify column: " and the column.
    [[nodiscard]] std::string title() const override;
    // "Values from … to …", "All rows" or "Values: …", then the rules' clause.
    [[nodiscard]] std::string description() const override;

    // {"transformType", "column", "valueSubset", "valueRange"?, "filterRules"}
    [[nodiscard]] Json toJson() const override;
    // "valueRange" may be missing or null; the rest is required.
    static NullifyTransform fromJson(const Json& object);

    // Renames `column` and each rule's column; the values stay.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const NullifyTransform& a, const NullifyTransform& b)
    {
        return a.column == b.column && a.valueSubset == b.valueSubset && a.valueRange == b.valueRange
            && a.filterRules == b.filterRules;
    }
};

} // namespace vorn
