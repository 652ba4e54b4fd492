// The chart view's WebEngine tests: the schemes are registered before the
// one QApplication, which every case shares with the pool.

#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    vorn::charts::registerChartSchemes();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // The pool's pages go before the web engine shuts down with the application.
    vorn::charts::chartPagePool().clear();
    return result;
}
