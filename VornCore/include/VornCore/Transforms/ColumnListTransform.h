#pragma once
// The shared shape of the steps that hold only a list of column names:
// delete, keep, reorder and column order. The kinds have the same field,
// constructor, JSON form, description and renaming; each kind names its tag
// and its own title. (Each kind declares its constructor: an inherited one
// would make `Kind({})` ambiguous with the copy and move constructors.)
//
//     class KeepColumnsTransform : public ColumnListTransform<KeepColumnsTransform> {
//     public:
//         static constexpr TransformType kind = TransformType::keepColumns;
//         explicit KeepColumnsTransform(std::vector<std::string> columns)
//             : ColumnListTransform(std::move(columns)) { }
//         [[nodiscard]] std::string title() const override { return "Keeps Column"; }
//     };
//
// A new kind is also instantiated in ColumnListTransform.cpp (its toJson).
//
// Each kind stays its own type, so steps of two kinds never compare equal and
// the envelope's `as<KeepColumnsTransform>()` finds only keep steps.

#include "VornCore/Transforms/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

namespace columnListTransform {
// The names joined by ", " as they stand, cut after a hundred names with a
// count of the rest and the total.
std::string description(const std::vector<std::string>& columns);
// {"transformType", "columns"}
Json toJson(TransformType type, const std::vector<std::string>& columns);
// Reads "columns". Both keys are required; "transformType" may name any kind
// (the caller's kind holds).
std::vector<std::string> columnsFromJson(const Json& object);
// Every entry equal to `oldName` becomes `newName`; order is kept.
std::vector<std::string> renamed(
    const std::vector<std::string>& columns, const std::string& oldName, const std::string& newName);
} // namespace columnListTransform

template <class Self>
class ColumnListTransform : public TransformKind<Self> {
public:
    explicit ColumnListTransform(std::vector<std::string> columns)
        : columns(std::move(columns))
    {
    }

    std::vector<std::string> columns;

    [[nodiscard]] TransformType transformType() const override { return Self::kind; }
    // The names joined by ", " as they stand, cut after 100 names with a count
    // of the rest and the total.
    [[nodiscard]] std::string description() const override { return columnListTransform::description(columns); }
    // {"transformType":<kind>,"columns":[…]}; both keys required when read.
    // Defined for the four kinds in ColumnListTransform.cpp, so that a
    // header using a step needs no JSON.
    [[nodiscard]] Json toJson() const override;
    static Self fromJson(const Json& object) { return Self(columnListTransform::columnsFromJson(object)); }
    // Renames every matching entry of columns; order is kept.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override
    {
        return std::make_unique<Self>(columnListTransform::renamed(columns, oldName, newName));
    }

    friend bool operator==(const Self& a, const Self& b) { return a.columns == b.columns; }
};

} // namespace vorn
