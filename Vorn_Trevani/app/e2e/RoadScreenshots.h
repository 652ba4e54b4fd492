#pragma once
// The pictures the roads leave for a person to look at: the screen under a
// window, saved to the folder VORN_SCREENSHOTS names as "<road>-<stage>.png".
// The screen rather than the window, so that open menus and sheets show too.

#include <QDir>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace vorn::test {

// Whether this run keeps pictures at all: a road settles its events for a
// picture only when it does.
inline bool screenshotsWanted() { return !qEnvironmentVariable("VORN_SCREENSHOTS").isEmpty(); }

// The screen within `area` (global coordinates, on `window`'s screen) as
// "<road>-<stage>.png"; nothing when no picture is wanted.
inline void saveScreenshot(const QWidget& window, const QRect& area, const QString& road, const char* stage)
{
    const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QPixmap picture = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = folder + QStringLiteral("/%1-%2.png").arg(road, QString::fromUtf8(stage));
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}

// The screen under `window`'s frame.
inline void saveScreenshot(const QWidget& window, const QString& road, const char* stage)
{
    saveScreenshot(window, window.frameGeometry(), road, stage);
}

} // namespace vorn::test
