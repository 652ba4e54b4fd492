#pragma once
// What the web engine tests' main saw as the application started.

namespace vorn::charts::test {

// True when a graphics context was made while the QApplication started (the
// web engine's own), before any chart asked for one.
bool graphicsContextMadeWithTheApplication();

} // namespace vorn::charts::test
