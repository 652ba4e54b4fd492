#pragma once
// The shared shape of the four steps that rewrite the text of one column's
// cells: capitalize, lowercase, uppercase and trim. The kinds have the same
// fields, constructors, JSON form and description; each kind only names its
// tag and its title prefix:
//
//     class TrimTransform final : public TextTransform<TrimTransform> {
//     public:
//         static constexpr TransformType kind = TransformType::trim;
//         static constexpr std::string_view titlePrefix = "Trim column: ";
//         using TextTransform::TextTransform;
//     };
//
// A new kind is also instantiated in TextTransform.cpp (its toJson).
//
// Each kind stays its own type, so steps of two kinds never compare equal and
// the envelope's `as<TrimTransform>()` finds only trim steps.

#include "VornCore/Filters/FilterRule.h"
#include "VornCore/Transforms/MappedFilterRules.h"
#include "VornCore/Transforms/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

namespace textTransform {
// "All rows", "For value: a" or "For values: a, b", then the rules' clause.
// The texts of `valueSubset` are shown as they stand, without quotes.
std::string description(const std::vector<std::string>& valueSubset, const std::vector<FilterRule>& filterRules);

Json toJson(TransformType type, const std::string& column, const std::vector<std::string>& valueSubset,
    const std::vector<FilterRule>& filterRules);

struct Fields {
    std::string column;
    std::vector<std::string> valueSubset;
    std::vector<FilterRule> filterRules;
};
// Reads the four required keys; "transformType" may name any kind (the
// caller's kind holds).
Fields fieldsFromJson(const Json& object);
} // namespace textTransform

template <class Self>
class TextTransform : public TransformKind<Self> {
public:
    std::string column;
    // Cell values, as texts, the step is limited to; empty means every row.
    std::vector<std::string> valueSubset;
    // Rows the step applies to; empty means all rows.
    std::vector<FilterRule> filterRules;

    TextTransform(std::string column, std::vector<std::string> valueSubset, std::vector<FilterRule> filterRules = {})
        : column(std::move(column))
        , valueSubset(std::move(valueSubset))
        , filterRules(std::move(filterRules))
    {
    }

    [[nodiscard]] TransformType transformType() const override { return Self::kind; }
    [[nodiscard]] std::string title() const override { return std::string(Self::titlePrefix) + column; }
    [[nodiscard]] std::string description() const override
    {
        return textTransform::description(valueSubset, filterRules);
    }

    // {"transformType", "column", "valueSubset", "filterRules"}
    // Defined for the four kinds in TextTransform.cpp, so that a header
    // using a step needs no JSON.
    [[nodiscard]] Json toJson() const override;
    // All four keys are required, the arrays also when empty.
    static Self fromJson(const Json& object)
    {
        textTransform::Fields fields = textTransform::fieldsFromJson(object);
        return Self(std::move(fields.column), std::move(fields.valueSubset), std::move(fields.filterRules));
    }

    // Renames `column` and each rule's column; `valueSubset` holds values, not
    // column names, and stays as it is.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override
    {
        return std::make_unique<Self>(mappedColumn(column, oldName, newName), valueSubset,
            mappedFilterRules(filterRules, oldName, newName));
    }

    friend bool operator==(const Self& a, const Self& b)
    {
        return a.column == b.column && a.valueSubset == b.valueSubset && a.filterRules == b.filterRules;
    }
};

} // namespace vorn
