// Runs the widget tests of the application's views inside a QApplication on
// the offscreen platform (no display needed; the screenshot runs choose a
// real one through QT_QPA_PLATFORM). As with the QtCore test main, every Qt
// warning fails the test that caused it.

#include "TestEnvironment.h"

#include <QApplication>
#include <QLocale>
#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Widgets format and read numbers and dates in the user's locale; the
    // tests pin one so their expected texts hold on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The offscreen platform says "This plugin does not support …" of what a
    // window system would do (size hints, raising popups, grabbing the
    // keyboard); it is about the plugin, not about the views under test.
    return vorn::test::runAllTestsInApplication({QStringLiteral("This plugin does not support ")});
}
