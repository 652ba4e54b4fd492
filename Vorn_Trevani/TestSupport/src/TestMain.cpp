// Runs the application-layer tests inside a QCoreApplication (queued signals
// and main-thread dispatch need an event loop). Qt warnings fail the test that
// caused them: a warning here is a broken invariant, not noise.

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

void failOnQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    ADD_FAILURE_AT(context.file ? context.file : "Qt", context.line) << message.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // CTest runs the tests in parallel processes: each process keeps its
    // settings in its own folder, or one test would read another's values.
    const QTemporaryDir settingsHome;
    if (!settingsHome.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    QCoreApplication::setOrganizationName("VornTrevaniTests");
    QCoreApplication::setApplicationName("VornTrevaniTests");
    qInstallMessageHandler(failOnQtWarning);
    return RUN_ALL_TESTS();
}
