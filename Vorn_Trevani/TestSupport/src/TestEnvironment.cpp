#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

QStringList& ignoredNotices()
{
    static QStringList notices;
    return notices;
}

void failOnQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    for (const QString& notice : ignoredNotices())
        if (message.startsWith(notice))
            return;
    ADD_FAILURE_AT(context.file ? context.file : "Qt", context.line) << message.toStdString();
}

} // namespace

int runAllTestsInApplication(const QStringList& platformNotices)
{
    ignoredNotices() = platformNotices;
    // CTest runs the tests in parallel processes: each process keeps its
    // settings in its own folder, or one test would read another's values.
    const QTemporaryDir settingsHome;
    if (!settingsHome.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    // Frames computed by the tests write the engine's checkpoints and prefetch
    // files into the cache home. Pointed at the user's own, every run would
    // leave its files there for good; a folder of the process's own goes with it.
    const QTemporaryDir cacheHome;
    if (!cacheHome.isValid())
        return 1;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QCoreApplication::setOrganizationName("VornTrevaniTests");
    QCoreApplication::setApplicationName("VornTrevaniTests");
    // The counted texts read as the application shows them ("1 stop"), with
    // the English translation it installs at start-up.
    QTranslator english;
    if (!english.load(QStringLiteral(VORN_ENGLISH_TRANSLATION))) {
        std::fprintf(stderr, "The English translation %s is missing (the build makes it)\n", VORN_ENGLISH_TRANSLATION);
        return 1;
    }
    QCoreApplication::installTranslator(&english);
    qInstallMessageHandler(failOnQtWarning);
    return RUN_ALL_TESTS();
}

} // namespace vorn::test
