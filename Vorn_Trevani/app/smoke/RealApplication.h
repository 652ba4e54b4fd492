#pragma once
// What the tests of the real executable share: the application started as a
// user starts it, in a home of its own (its settings, caches and instance
// socket touch nothing of the user's), on the virtual X display the test
// runs under (xvfb-run); projects written for it; the screen read back; and
// the user's hands — keys pressed and windows found through xdotool, which
// speaks to the X server as a person's keyboard and mouse do.
//
// Main thread of a QGuiApplication (or QApplication) on the xcb platform.

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

namespace vorn::smoke {

bool writeFile(const QString& path, const QByteArray& content);

// A project at `path` with one frame over a CSV file of the same folder per
// name of `frames` (three rows each), every frame open in a tab.
bool writeProject(const QString& path, const QStringList& frames);

// The whole screen; not blank when a window shows on it.
[[nodiscard]] QImage grabScreen();
[[nodiscard]] bool showsAWindow(const QImage& screen);
// The share of sampled pixels that differ between two pictures of the screen.
[[nodiscard]] double changed(const QImage& before, const QImage& after);
// Waits up to `milliseconds` (the event loop runs meanwhile).
bool waitFor(const std::function<bool()>& condition, int milliseconds);

// A top-level window of the display as the window system sees it.
struct ScreenWindow {
    QString id;    // the X window id, as xdotool writes it
    QString title; // as the window manager would show it
    QRect geometry;
};
// The named, mapped windows of the display.
[[nodiscard]] std::vector<ScreenWindow> screenWindows();
// The window titled exactly `title`, once it shows (within `milliseconds`).
[[nodiscard]] std::optional<ScreenWindow> waitForWindow(const QString& title, int milliseconds);
// Runs xdotool with `arguments`; false when it fails.
bool xdotool(const QStringList& arguments, QString* output = nullptr);
// Gives `window` the keyboard and presses `keys` there ("ctrl+q", "Down").
bool pressKeys(const ScreenWindow& window, const QStringList& keys);
// The smallest size the window asks the window system for (its
// WM_NORMAL_HINTS); none when it asks for none.
[[nodiscard]] std::optional<QSize> minimumSizeHint(const ScreenWindow& window);

class RealApplication {
public:
    // `executable`: the application built in this tree.
    explicit RealApplication(QString executable);
    ~RealApplication();

    [[nodiscard]] bool isValid() const { return m_home.isValid(); }
    // A path in the application's private home.
    [[nodiscard]] QString path(const QString& name) const { return m_home.filePath(name); }

    // Starts the application naming `arguments` (files, links).
    bool start(const QStringList& arguments);
    // A later launch naming `arguments`: it hands them over and ends.
    bool launchAgain(const QStringList& arguments);
    [[nodiscard]] bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the application to end by itself; false when it did not.
    bool waitForEnd(int milliseconds);
    // Ends it if it still runs.
    void stop();
    // What the application's environment holds besides its private home
    // (before start).
    void setEnvironmentValue(const QString& name, const QString& value);
    [[nodiscard]] qint64 processId() const { return m_process.processId(); }
    // Whether it ended on its own with exit status 0.
    [[nodiscard]] bool endedCleanly() const
    {
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QString m_executable;
    QProcess m_process;
};

} // namespace vorn::smoke
