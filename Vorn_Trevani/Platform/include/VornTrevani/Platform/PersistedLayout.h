#pragma once
// Whether windows restore and remember their layouts (divider positions and
// the like): not when the program was started with
// "-ApplePersistenceIgnoreState", which the tests and a user's clean start
// pass to begin from the default layout.

namespace vorn {

inline constexpr const char* ignorePersistenceArgument = "-ApplePersistenceIgnoreState";

// Read from the program's arguments once.
[[nodiscard]] bool remembersLayouts();

} // namespace vorn
