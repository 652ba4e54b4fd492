// Runs the editor model's tests inside a QCoreApplication. Qt warnings fail
// the test that caused them: a warning here is a broken invariant.

#include <QCoreApplication>
#include <QLocale>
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
    // Compact counts and other locale-dependent texts are checked in English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qInstallMessageHandler(failOnQtWarning);
    return RUN_ALL_TESTS();
}
