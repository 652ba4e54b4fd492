#pragma once
// The pictures the roads leave for a person to look at: the screen under a
// window, saved to the folder VORN_SCREENSHOTS names as "<road>-<stage>.png".
// The screen rather than the window, so that open menus and sheets show too.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace vorn::test {

// Whether this run keeps pictures at all: a road settles its events for a
// picture only when it does.
inline bool screenshotsWanted() { return !qEnvironmentVariable("VORN_SCREENSHOTS").isEmpty(); }

// The windows on screen that nothing a person opened explains: a top-level
// window of the window system with no title (a dialog, a tool window, a
// popup or a tool tip says what it is by its kind; a window must say it by
// its title), or one no widget owns (a surface left behind by a drag or a
// detached view), larger than a drag's cursor image. One line each.
inline QStringList strayWindows()
{
    QStringList stray;
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
        if (!shown->isVisible() || shown->width() <= 16 || shown->height() <= 16)
            continue;
        const Qt::WindowType type = shown->type();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool
            || type == Qt::SplashScreen || type == Qt::Drawer)
            continue;
        const bool ownedByAWidget = shown->inherits("QWidgetWindow");
        // The welcome window is untitled by design (its title hidden).
        if (ownedByAWidget && (!shown->title().isEmpty() || shown->objectName() == u"welcomeWindow"))
            continue;
        stray << QStringLiteral("%1 \"%2\" %3×%4 at %5,%6 (%7)")
                     .arg(QString::fromLatin1(shown->metaObject()->className()), shown->title())
                     .arg(shown->width())
                     .arg(shown->height())
                     .arg(shown->x())
                     .arg(shown->y())
                     .arg(shown->objectName());
    }
    return stray;
}

// The screen within `area` (global coordinates, on `window`'s screen) as
// "<road>-<stage>.png"; nothing when no picture is wanted. No picture may
// show a stray window.
inline void saveScreenshot(const QWidget& window, const QRect& area, const QString& road, const char* stage)
{
    EXPECT_EQ(strayWindows().join(QLatin1Char('\n')).toStdString(), "") << road.toStdString() << "-" << stage;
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
