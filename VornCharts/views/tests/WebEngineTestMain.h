#pragma once
// What the web engine tests' main saw as the application started and ran.

#include <QStringList>

namespace vorn::charts::test {

// True when a graphics context was made while the QApplication started (the
// web engine's own), before any chart asked for one.
bool graphicsContextMadeWithTheApplication();
// Qt's warnings that an application attribute was set after the
// QApplication started (too late to count), so far.
QStringList lateAttributeWarnings();

} // namespace vorn::charts::test
