#pragma once
// The two directions of a sort key.

#include "VornCore/Foundation/JsonFwd.h"

#include <string_view>

namespace vorn {

enum class SortOrder {
    forward, // ascending
    reverse, // descending
};

// "forward" or "reverse", as step descriptions show it.
std::string_view caseName(SortOrder order);

// Written like every enumeration without raw values: {"forward":{}} or
// {"reverse":{}}. Reading accepts exactly those two case names.
Json toJson(SortOrder order);
SortOrder sortOrderFromJson(const Json& value);

} // namespace vorn
