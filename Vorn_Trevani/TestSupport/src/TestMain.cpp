// Runs the application-layer tests inside a QCoreApplication (queued signals
// and main-thread dispatch need an event loop). Qt warnings fail the test that
// caused them: a warning here is a broken invariant, not noise.

#include "TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return vorn::test::runAllTestsInApplication();
}
