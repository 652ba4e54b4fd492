#pragma once
// The interface of the step kinds of a frame's pipeline.
//
// Each kind is a plain value type deriving from TransformKind<Self>, which
// supplies equality across the interface and cloning. A kind's JSON object
// starts with its own "transformType". Reading takes the kind from the
// step's envelope: a tag that names another kind (a file this application
// did not write) is not kept, so the step loads, runs by its kind's rules and
// is written back under that kind's tag, which reads again. Refusing it would
// lose the step's whole frame.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Transforms/TransformKinds.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Every kind's class, declared (VORN_TRANSFORM_KINDS).
#define VORN_TRANSFORM_CLASS_DECLARATION(name, rawText, Kind) class Kind;
VORN_TRANSFORM_KINDS(VORN_TRANSFORM_CLASS_DECLARATION)
#undef VORN_TRANSFORM_CLASS_DECLARATION

// In-memory order is the case index; the engine numbers kinds differently.
// The cases are the rows of VORN_TRANSFORM_KINDS (TransformKinds.h), in order.
enum class TransformType {
#define VORN_TRANSFORM_TYPE_CASE(name, rawText, Kind) name,
    VORN_TRANSFORM_KINDS(VORN_TRANSFORM_TYPE_CASE)
#undef VORN_TRANSFORM_TYPE_CASE
};

// What this module decides per kind, one row each in the order of
// TransformType: its persisted raw text. The rows are those of
// VORN_TRANSFORM_KINDS, as are the exhaustive switches of decoding
// (TransformDecoding.cpp) and of the engine records
// (Conversion/TransformConversion.cpp), so a new kind is one row there.
struct TransformTypeInfo {
    TransformType type;
    std::string_view rawValue;
};

inline constexpr std::array transformTypeTable = {
#define VORN_TRANSFORM_TYPE_ROW(name, rawText, Kind) TransformTypeInfo {TransformType::name, rawText},
    VORN_TRANSFORM_KINDS(VORN_TRANSFORM_TYPE_ROW)
#undef VORN_TRANSFORM_TYPE_ROW
};

namespace detail {
constexpr bool rowsInCaseOrder()
{
    for (size_t i = 0; i < transformTypeTable.size(); ++i) {
        if (static_cast<size_t>(transformTypeTable[i].type) != i)
            return false;
    }
    return true;
}
} // namespace detail
static_assert(detail::rowsInCaseOrder(), "transformTypeTable: one row per kind, in the order of TransformType");

// Every kind, in the order of TransformType.
inline constexpr std::array<TransformType, transformTypeTable.size()> allTransformTypes = [] {
    std::array<TransformType, transformTypeTable.size()> types {};
    for (size_t i = 0; i < types.size(); ++i)
        types[i] = transformTypeTable[i].type;
    return types;
}();

// The persisted raw text ("groupBy").
std::string_view rawValue(TransformType type);
// Exactly the raw values of the table, case-sensitive.
std::optional<TransformType> transformTypeFromRawValue(std::string_view text);

Json toJson(TransformType type);
// Reads the bare string; any other text fails with dataCorrupted.
TransformType transformTypeFromJson(const Json& value);

class Transform {
public:
    virtual ~Transform() = default;

    [[nodiscard]] virtual TransformType transformType() const = 0;
    // The step's short heading, e.g. "Trim column: name".
    [[nodiscard]] virtual std::string title() const = 0;
    // The one-line summary of the step.
    [[nodiscard]] virtual std::string description() const = 0;
    // The kind's own JSON object, beginning with "transformType".
    [[nodiscard]] virtual Json toJson() const = 0;
    // True when `other` is the same kind and equal by that kind's equality.
    [[nodiscard]] virtual bool isEqual(const Transform& other) const = 0;
    [[nodiscard]] virtual std::unique_ptr<Transform> clone() const = 0;
    // A copy in which every reference to the column `oldName` reads `newName`
    // (the rules of each kind say which fields are column references).
    [[nodiscard]] virtual std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const = 0;
};

// Supplies isEqual and clone from the kind's own operator== and copy.
template <class Self>
class TransformKind : public Transform {
public:
    [[nodiscard]] bool isEqual(const Transform& other) const override
    {
        const auto* same = dynamic_cast<const Self*>(&other);
        return same && static_cast<const Self&>(*this) == *same;
    }
    [[nodiscard]] std::unique_ptr<Transform> clone() const override
    {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

namespace json {
// Reads "transformType" of a kind's object: it must be there and name one of
// the kinds, but the kind the caller decodes is the one that holds.
void readKindTag(const Json& object);
} // namespace json

// Maps a column name for reference rewriting: `newName` when it equals `oldName`.
inline std::string mappedColumn(const std::string& column, const std::string& oldName, const std::string& newName)
{
    return column == oldName ? newName : column;
}

} // namespace vorn
