#pragma once
// The main() of the road tests whose windows hold the chart page: the web
// engine runs without its sandbox (the tests run as root), the chart page's
// schemes are registered and the web engine's graphics context left for the
// first chart before the application, the translators installed before any
// window, as main() does, and the page pool is emptied before the
// application goes.

#include "VornTrevani/Platform/Translations.h"

#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace vorn::test {

inline int runChartRoadTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    vorn::charts::registerChartSchemes();
    vorn::charts::deferChartGraphicsContext();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    vorn::installTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    const int result = RUN_ALL_TESTS();
    vorn::charts::chartPagePool().clear();
    return result;
}

} // namespace vorn::test
