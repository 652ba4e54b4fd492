#pragma once
// The fields every item kind stores first, and their JSON keys, which every
// item object starts with: "type", "id", "zIndex", "visible", "position",
// "size", "positionPinned".
//
// Reading: "type" first and checked against the kind's tag (any other text is
// data corrupted at "type": <Type> requires type="<tag>", got "<found>"); "id"
// required, any text; "zIndex" 0, "visible" true, "size" none and
// "positionPinned" false when missing or null; "position" required (the
// annotation item alone takes a missing one as absolute 0, 0).
// Writing: "size" as null when none; "positionPinned" only when true.

#include "ChartSpec/Values/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace vorn::chart {

class ChartItemFields {
public:
    // For an item made by code: an empty id stops the program. The model
    // never invents identifiers; callers pass generated ones.
    explicit ChartItemFields(std::string id);
    // For an item read from a document: any id, the empty one included.
    static ChartItemFields decoded(std::string id);

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }

    // Drawing order: lower values first.
    int64_t zIndex = 0;
    bool visible = true;
    ItemPosition position = ItemPosition::absolute(0, 0);
    std::optional<ItemSize> size;
    // The editor's position pin; carried, given no other meaning here.
    bool positionPinned = false;

    friend bool operator==(const ChartItemFields&, const ChartItemFields&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_id, zIndex, visible, position, size, positionPinned); }

private:
    struct DecodedTag { };
    ChartItemFields(DecodedTag, std::string id);

    std::string m_id;
};

enum class PositionKey { required, optional };

// Reads the common keys of an item of kind `tag` ("bar"), named `typeName`
// ("BarMark") in the type-check message.
ChartItemFields readItemFields(const KeyedReader& reader, std::string_view tag, std::string_view typeName,
    PositionKey position = PositionKey::required);
void writeItemFields(KeyedWriter& writer, std::string_view tag, const ChartItemFields& fields);

} // namespace vorn::chart
