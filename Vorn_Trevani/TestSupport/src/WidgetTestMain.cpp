// Runs the widget tests of the application's views inside a QApplication on
// the offscreen platform (no display needed; the screenshot runs choose a
// real one through QT_QPA_PLATFORM). As with the QtCore test main, every Qt
// warning fails the test that caused it.

#include "TestEnvironment.h"

#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform says this of every top-level window it shows;
    // it is about the plugin, not about the views under test.
    return vorn::test::runAllTestsInApplication({QStringLiteral("This plugin does not support propagateSizeHints()")});
}
