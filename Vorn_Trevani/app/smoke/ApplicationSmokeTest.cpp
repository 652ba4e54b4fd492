// The real application, started as a user starts it, on a virtual X display
// (run under xvfb-run): it opens a project holding two frames, shows its
// window, and the screen is grabbed to a PNG that must not be blank. Then a
// second launch names a CSV file: it must hand it to the running application
// and end, and a new window must appear. The pictures are kept (argument 2)
// for a person to look at.
//
// Usage: ApplicationSmokeTest <vorn-trevani executable> <folder for the PNG>
// Exit status 0 when the window showed; the reason on standard error otherwise.

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <iostream>

using namespace vorn;

namespace {

int fail(const QString& why)
{
    std::cerr << "ApplicationSmokeTest: " << why.toStdString() << std::endl;
    return 1;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A project with two frames over CSV files next to it, both open in tabs.
bool writeProject(const QString& folder, const QString& path)
{
    if (!writeFile(folder + "/orders.csv", "id,customer,amount\n1,Ada,12.5\n2,Grace,7.25\n3,Linus,3\n")
        || !writeFile(folder + "/customers.csv", "customer,country\nAda,UK\nGrace,US\nLinus,FI\n"))
        return false;
    Document document({}, applicationDocumentFeatures());
    std::vector<DocumentItemPtr> frames;
    for (const char* name : {"orders", "customers"}) {
        const AnyFlowSource source(LocalFlowSource(FileUrl((folder + "/" + name + ".csv").toStdString())));
        frames.push_back(document.itemsManager()->createFrame(source, QRectF(0, 0, 400, 300)));
    }
    document.itemsManager()->insertItem(frames, false);
    DocumentTabBarManager* tabs = tabBarManager(document);
    for (const DocumentItemPtr& frame : frames)
        tabs->addTab(DocumentTabBarItem::forItem(*frame));
    return document.writeToFile(path);
}

// The share of sampled pixels that differ between two pictures of the screen.
double changed(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return 1;
    qsizetype differing = 0;
    qsizetype sampled = 0;
    for (int y = 0; y < before.height(); y += 4)
        for (int x = 0; x < before.width(); x += 4, ++sampled)
            differing += before.pixel(x, y) != after.pixel(x, y);
    return sampled ? double(differing) / double(sampled) : 0;
}

// Not blank: a good part of the screen differs from its corner (the bare
// display), in more than a handful of colours.
bool showsAWindow(const QImage& screen)
{
    if (screen.isNull())
        return false;
    const QRgb background = screen.pixel(0, 0);
    qsizetype differing = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < screen.height(); y += 2)
        for (int x = 0; x < screen.width(); x += 2) {
            const QRgb pixel = screen.pixel(x, y);
            if (pixel != background)
                ++differing;
            if (colours.size() < 64)
                colours.insert(pixel);
        }
    const qsizetype sampled = qsizetype(screen.width() / 2) * (screen.height() / 2);
    return differing * 5 > sampled && colours.size() >= 16;
}

} // namespace

int main(int argc, char** argv)
{
    // This process only reads the screen; it shows nothing.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return fail("usage: ApplicationSmokeTest <vorn-trevani> <picture folder>");
    const QString executable = QString::fromLocal8Bit(argv[1]);
    const QString pictures = QString::fromLocal8Bit(argv[2]);

    QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkpath("runtime") || !QDir(home.path()).mkpath("project"))
        return fail("no private folder");
    QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString project = home.filePath("project/Sales.vornproj");
    if (!writeProject(home.filePath("project"), project))
        return fail("the project could not be written");

    // The application runs with a home of its own: its settings, caches and
    // instance socket touch nothing of the user's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(executable, {project});
    if (!app.waitForStarted(30000))
        return fail("the application did not start: " + app.errorString());

    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return fail("no screen (run under xvfb-run)");
    QImage picture;
    QDeadlineTimer deadline(60000);
    while (!showsAWindow(picture)) {
        if (deadline.hasExpired() || app.state() == QProcess::NotRunning) {
            app.kill();
            return fail(app.state() == QProcess::NotRunning ? "the application ended before it showed a window"
                                                            : "no window showed within a minute");
        }
        QThread::msleep(250);
        picture = screen->grabWindow(0).toImage();
    }
    // Let the window finish laying itself out, then take the picture kept.
    QThread::msleep(1500);
    picture = screen->grabWindow(0).toImage();
    QDir().mkpath(pictures);
    const QString saved = QDir(pictures).filePath("document-window.png");
    picture.save(saved);
    std::cout << "ApplicationSmokeTest: the window is in " << saved.toStdString() << std::endl;

    if (!showsAWindow(picture)) {
        app.kill();
        return fail("the picture taken is blank");
    }

    // A second launch hands its file to the running application and ends.
    if (!writeFile(home.filePath("project/returns.csv"), "id,reason\n1,damaged\n2,late\n")) {
        app.kill();
        return fail("the second file could not be written");
    }
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(executable, {home.filePath("project/returns.csv")});
    const bool secondEnded = second.waitForFinished(30000);
    if (!secondEnded || second.exitStatus() != QProcess::NormalExit || second.exitCode() != 0) {
        second.kill();
        app.kill();
        return fail("the second launch did not hand over its file and end");
    }
    const QImage first = picture;
    deadline.setRemainingTime(30000);
    // The new window lies where the first one was: only its texts differ.
    while (changed(first, picture) < 0.001) {
        if (deadline.hasExpired() || app.state() == QProcess::NotRunning) {
            picture.save(QDir(pictures).filePath("second-launch.png"));
            app.kill();
            return fail("the running application showed nothing for the second launch's file");
        }
        QThread::msleep(250);
        picture = screen->grabWindow(0).toImage();
    }
    QThread::msleep(1500);
    picture = screen->grabWindow(0).toImage();
    picture.save(QDir(pictures).filePath("second-launch.png"));

    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
    return 0;
}
