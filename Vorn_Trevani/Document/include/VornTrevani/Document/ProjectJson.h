#pragma once
// Reading and writing the JSON text of project files and pasteboard records,
// which are outside input.
//
// The reader keeps members in file order (ordered_json) and refuses, with a
// DecodingError naming the byte offset, what could make later work
// unbounded: nesting deeper than maximumDepth (every later walk over the tree
// recurses) and a repeated member name in one object. Members are appended
// without the ordered map's linear search, so an object with very many
// members reads in linear time.
//
// The writer never fails on text: strings are always valid UTF-8 here, and
// any invalid sequence that slipped in is replaced rather than aborting a
// save. Numbers must already be finite (the document's writer sees to it).

#include <VornCore/Foundation/JsonFwd.h>

#include <string>
#include <string_view>

namespace vorn {

inline constexpr int projectJsonMaximumDepth = 256;

[[nodiscard]] Json parseProjectJson(std::string_view text);
[[nodiscard]] std::string dumpProjectJson(const Json& value);

} // namespace vorn
