// The real application, started as a user starts it, on a virtual X display
// (run under xvfb-run): it opens a project holding two frames, shows its
// window, and the screen is grabbed to a PNG that must not be blank. Then a
// second launch names a CSV file: it must hand it to the running application
// and end, and a new window must appear. The pictures are kept (argument 2)
// for a person to look at.
//
// Usage: ApplicationSmokeTest <vorn-trevani executable> <folder for the PNG>
// Exit status 0 when the window showed; the reason on standard error otherwise.

#include "RealApplication.h"

#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include <iostream>

using namespace vorn::smoke;

namespace {

int fail(const QString& why)
{
    std::cerr << "ApplicationSmokeTest: " << why.toStdString() << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // This process only reads the screen; it shows nothing.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return fail("usage: ApplicationSmokeTest <vorn-trevani> <picture folder>");
    const QString pictures = QString::fromLocal8Bit(argv[2]);
    if (!QGuiApplication::primaryScreen())
        return fail("no screen (run under xvfb-run)");

    RealApplication app(QString::fromLocal8Bit(argv[1]));
    if (!app.isValid() || !QDir().mkpath(app.path("project")))
        return fail("no private folder");
    const QString project = app.path("project/Sales.vornproj");
    if (!writeProject(project, {"orders", "customers"}))
        return fail("the project could not be written");
    if (!app.start({project}))
        return fail("the application did not start");

    QImage picture;
    if (!waitFor(
            [&] {
                picture = grabScreen();
                return showsAWindow(picture) || !app.isRunning();
            },
            60000)
        || !app.isRunning())
        return fail(app.isRunning() ? "no window showed within a minute" : "the application ended before it showed a window");
    // Let the window finish laying itself out, then take the picture kept.
    QThread::msleep(1500);
    picture = grabScreen();
    QDir().mkpath(pictures);
    const QString saved = QDir(pictures).filePath("document-window.png");
    picture.save(saved);
    std::cout << "ApplicationSmokeTest: the window is in " << saved.toStdString() << std::endl;
    if (!showsAWindow(picture))
        return fail("the picture taken is blank");

    // A second launch hands its file to the running application and ends.
    if (!writeFile(app.path("project/returns.csv"), "id,reason\n1,damaged\n2,late\n"))
        return fail("the second file could not be written");
    if (!app.launchAgain({app.path("project/returns.csv")}))
        return fail("the second launch did not hand over its file and end");
    const QImage first = picture;
    // The new window lies over the first one: only its texts differ.
    const bool shown = waitFor(
        [&] {
            picture = grabScreen();
            return changed(first, picture) >= 0.001 || !app.isRunning();
        },
        30000);
    if (!shown || !app.isRunning()) {
        picture.save(QDir(pictures).filePath("second-launch.png"));
        return fail("the running application showed nothing for the second launch's file");
    }
    QThread::msleep(1500);
    grabScreen().save(QDir(pictures).filePath("second-launch.png"));
    return 0;
}
