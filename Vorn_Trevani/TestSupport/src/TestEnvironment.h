#pragma once
// What every test executable of the application does around its tests, with
// either kind of application object: private settings, Qt warnings turned into
// failures, then the tests.

#include <QStringList>

namespace vorn::test {

// Runs every registered test inside the application object the caller made
// (GoogleTest already initialised); answers the process's exit status.
// `platformNotices` are the beginnings of messages of the platform plugin
// itself, not of the code under test, that do not fail a test.
int runAllTestsInApplication(const QStringList& platformNotices = {});

} // namespace vorn::test
