#pragma once
// The cast targets both "Cast To" menus offer, in menu order, with their
// separators and section headings. Decimal, TimeTZ, arrays and lists are not
// offered: casting to them needs type details a menu cannot ask for.

#include <VornCore/Types/CastableTypeId.h>

#include <optional>
#include <vector>

namespace vorn {

struct CastTargetEntry {
    enum class Kind { type, separator, heading };
    Kind kind = Kind::type;
    const char* title = "";
    std::optional<CastableTypeId> type; // for Kind::type only
};

[[nodiscard]] const std::vector<CastTargetEntry>& castTargetEntries();

} // namespace vorn
