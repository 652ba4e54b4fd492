// The main of widget tests: the tests run inside a QApplication (offscreen
// unless a display is asked for), with the locale English (United States),
// and Qt warnings fail the test that caused them. Library VornWidgetTestMain;
// the editor's widget tests and the application's widget tests link it.

#include <QApplication>
#include <QLocale>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

void failOnQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // The offscreen platform cannot raise windows or pass size hints to a
    // window system, and says so for every secondary window (panels, menus,
    // popovers); that is the test platform's limit, not a fault of ours.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    ADD_FAILURE_AT(context.file ? context.file : "Qt", context.line) << message.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Offscreen unless a display is asked for: CTest lists the tests without
    // the tests' environment, and a test needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qInstallMessageHandler(failOnQtWarning);
    return RUN_ALL_TESTS();
}
