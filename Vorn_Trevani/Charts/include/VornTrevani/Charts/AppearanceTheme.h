#pragma once
// The theme a new chart takes when no theme was ever applied: "dark" on a
// dark appearance, else "default". Charts cannot see the appearance, so the
// application's views install the question at start-up
// (setAppearanceThemeProvider); without one, and when it answers nothing,
// the answer is "default".
//
// Main thread only.

#include <functional>
#include <string>

namespace vorn {

[[nodiscard]] std::string appearanceDefaultThemeId();
// Installs (or, with an empty function, removes) the appearance's question.
void setAppearanceThemeProvider(std::function<std::string()> provider);

} // namespace vorn
