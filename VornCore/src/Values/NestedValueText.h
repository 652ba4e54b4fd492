#pragma once
// How texts are written inside a list, map or struct, as the engine writes
// its nested values ("['a, b', c, NULL, 'NULL', '']"): a text that would read
// as something else there is quoted, so that a text "NULL" is no NULL and one
// element never looks like two. Private to the core.

#include <string>
#include <string_view>

namespace vorn::detail {

// An element's text (a key's, a field's value): as it stands, or quoted
// ('…', its ' and \ escaped by a backslash) when it is empty, is "NULL" in
// any case, begins or ends with white space, or holds one of
// " ' ( ) , : = [ ] { }.
std::string nestedElementText(std::string_view text);

// A struct field's name: always quoted, its ' and \ escaped ("{'it\'s': 1}").
std::string quotedFieldName(std::string_view name);

} // namespace vorn::detail
