#pragma once
// Which rows of a group of duplicate rows a drop-duplicates step keeps.

#include "VornCore/Foundation/JsonFwd.h"

#include <optional>
#include <string_view>

namespace vorn {

enum class DropDuplicatesKeepOption {
    ANY,  // "Any": one row of each group of duplicates remains
    NONE, // "None": no row of a duplicated group remains
};

// "Any" or "None", also the persisted form.
std::string_view rawValue(DropDuplicatesKeepOption option);
// Exactly "Any" or "None", case-sensitive.
std::optional<DropDuplicatesKeepOption> dropDuplicatesKeepOptionFromRawValue(std::string_view text);

Json toJson(DropDuplicatesKeepOption option);
// Fails with dataCorrupted on any other text.
DropDuplicatesKeepOption dropDuplicatesKeepOptionFromJson(const Json& value);

} // namespace vorn
