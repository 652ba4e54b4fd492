#pragma once
// What every test executable of the application does around its tests, with
// either kind of application object: private settings, Qt warnings turned into
// failures, then the tests.

namespace vorn::test {

// Runs every registered test inside the application object the caller made
// (GoogleTest already initialised); answers the process's exit status.
int runAllTestsInApplication();

} // namespace vorn::test
