// The chart view's WebEngine tests: the schemes are registered before the
// one QApplication, which every case shares with the pool. As in the
// application, the web engine's shared graphics context is left for the
// first chart, so every case draws on that road.

#include "WebEngineTestMain.h"

#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QOpenGLContext>

#include <gtest/gtest.h>

// The process's shared context as Qt keeps it (exported by QtGui; readable
// before the QApplication exists, unlike QOpenGLContext::globalShareContext).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

bool contextMadeWithTheApplication = true;
QStringList attributeWarnings;
QtMessageHandler previousHandler = nullptr;

// Qt's word that an attribute came too late (after the QApplication) is
// kept for the cases, and passed on.
void keepAttributeWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("must be set before QCoreApplication")))
        attributeWarnings.append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool vorn::charts::test::graphicsContextMadeWithTheApplication() { return contextMadeWithTheApplication; }

QStringList vorn::charts::test::lateAttributeWarnings() { return attributeWarnings; }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    previousHandler = qInstallMessageHandler(keepAttributeWarnings);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    vorn::charts::registerChartSchemes();
    vorn::charts::deferChartGraphicsContext();
    const QOpenGLContext* leftForLater = qt_gl_global_share_context();
    QApplication app(argc, argv);
    // Another context than the one left for later, or that one made: the
    // web engine (or Qt) made it while the application started.
    const QOpenGLContext* shared = qt_gl_global_share_context();
    contextMadeWithTheApplication = !leftForLater || shared != leftForLater || shared->isValid();
    const int result = RUN_ALL_TESTS();
    // The pool's pages go before the web engine shuts down with the application.
    vorn::charts::chartPagePool().clear();
    return result;
}
