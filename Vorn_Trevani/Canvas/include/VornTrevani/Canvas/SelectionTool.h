#pragma once
// What a mouse drag on an element does: `select` moves the element (and the
// rest of the selection), `drag` pans the canvas. Written as {"caseName": {}};
// no stored record holds it.

#include <VornCore/Foundation/JsonFwd.h>

namespace vorn {

enum class SelectionTool { select, drag };

[[nodiscard]] Json toJson(SelectionTool tool);
// Exactly one recognised key, else DecodingError ("Invalid number of keys
// found, expected one.").
[[nodiscard]] SelectionTool selectionToolFromJson(const Json& value);

} // namespace vorn
