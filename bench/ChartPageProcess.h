#pragma once
// What a benchmark process that shows the real chart page needs before its
// QApplication is made: the offscreen platform (unless one is set), the web
// engine's sandbox off (unless set), the page's URL schemes registered and
// one OpenGL context shared by every web view.

#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>

namespace vornbench {

inline void prepareChartPageProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    vorn::charts::registerChartSchemes();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace vornbench
