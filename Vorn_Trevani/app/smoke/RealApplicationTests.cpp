// The real application on a virtual X display (run under xvfb-run), used as
// a person uses it — keys pressed, windows read by the window system — for
// what only the whole program shows:
//
//   unsaved-work   a project with a file is changed and Ctrl+Q pressed at
//                  once: the change is in the file, and the project opens
//                  with it again (nothing asked, nothing lost); changed
//                  again and ended by SIGTERM (a session that ends without
//                  asking), it keeps that change too;
//   windows        a project, then a data file handed over by a later
//                  launch: two windows titled by their projects, the second
//                  cascaded off the first, both in the Window menu;
//   laptop-screen  on a 1366 × 768 screen framed by a window manager
//                  (openbox) the window opens with its frame on the screen
//                  and may be made as small as 1024 × 640; laptop-screen-2x
//                  the same at twice the scale;
//   chart-pages    once the window shows, the chart pages are being warmed
//                  (the web engine's helper processes run under the
//                  application), and Ctrl+Q still ends it cleanly;
//   ragged-csv     a CSV of 3,000 lines of which three are bad opens in its
//                  three columns (not as one text column): a value typed
//                  into the second column's first cell is a step of the
//                  column "customer";
//   csv-launch     a CSV named on the command line opens as a new project
//                  ("Untitled*": the frame is a change) whose grid shows
//                  the file's rows;
//   settings       Ctrl+, in a project window opens the settings window
//                  (titled Settings, 620 points wide), Ctrl+W closes it and
//                  the project window is still there; a later launch with
//                  the link vorntrevani://settings/accounts (the S3
//                  folder's "Sign In...") opens it again, and Escape
//                  closes it.
//
// Usage: RealApplicationTests <vorn-trevani executable> <folder for the PNGs> <case>
// Exit status 0 when the case holds; the reasons on standard error otherwise.
// The pictures (real-*.png) are kept for a person to look at.

#include "RealApplication.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <cstring>
#include <iostream>
#include <map>
#include <set>

using namespace vorn;
using namespace vorn::smoke;

namespace {

// The application's own name, as the window system shows it after a title.
const QString titleSuffix = QStringLiteral(" \u2014 Vorn Trevani");

class Case {
public:
    Case(const QString& executable, QString pictures)
        : m_app(executable)
        , m_pictures(std::move(pictures))
    {
        QDir().mkpath(m_pictures);
    }

    // Records a failure (the case goes on where it can).
    bool expect(bool holds, const QString& what)
    {
        if (!holds) {
            std::cerr << "RealApplicationTests: " << what.toStdString() << std::endl;
            m_failed = true;
        }
        return holds;
    }
    void picture(const QString& name)
    {
        QThread::msleep(800); // the last paint lands
        grabScreen().save(QDir(m_pictures).filePath(QStringLiteral("real-") + name + QStringLiteral(".png")));
    }
    [[nodiscard]] int status() const { return m_failed ? 1 : 0; }

    RealApplication& app() { return m_app; }
    QString project(const QStringList& frames)
    {
        QDir().mkpath(m_app.path(QStringLiteral("project")));
        const QString path = m_app.path(QStringLiteral("project/Sales.vornproj"));
        expect(writeProject(path, frames), QStringLiteral("the project could not be written"));
        return path;
    }
    // Starts the application with `arguments`, waits for its project window
    // and expects it titled `title`. The title may come a moment after the
    // window (a launch's data file joins its new project once read), so the
    // wait is for that title; the window last seen says what showed instead.
    std::optional<ScreenWindow> startWith(const QStringList& arguments, const QString& title)
    {
        if (!expect(m_app.start(arguments), QStringLiteral("the application did not start")))
            return std::nullopt;
        std::optional<ScreenWindow> window;
        waitFor(
            [&] {
                for (const ScreenWindow& shown : screenWindows())
                    if (shown.title.endsWith(titleSuffix) && shown.geometry.width() >= 900)
                        window = shown;
                return window && window->title == title + titleSuffix;
            },
            60000);
        if (expect(window.has_value(), QStringLiteral("no project window showed")))
            expect(window->title == title + titleSuffix,
                QStringLiteral("the window is titled \u201C%1\u201D, not \u201C%2\u201D").arg(window->title, title + titleSuffix));
        return window;
    }

private:
    RealApplication m_app;
    QString m_pictures;
    bool m_failed = false;
};

// The steps of the only frame of the project at `path`, as the file holds them.
std::optional<size_t> savedSteps(const QString& path)
{
    try {
        Document document({}, applicationDocumentFeatures());
        document.readURL(path, QString::fromLatin1(Document::projectTypeName));
        if (document.frames().size() != 1)
            return std::nullopt;
        return document.frames().front()->flowDataFrame()->transforms().size();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The only frame of the project at `path` as the file holds it (its record's
// JSON text); empty when it cannot be read.
std::string savedFrame(const QString& path)
{
    try {
        Document document({}, applicationDocumentFeatures());
        document.readURL(path, QString::fromLatin1(Document::projectTypeName));
        if (document.frames().size() != 1)
            return {};
        return document.frames().front()->toJson().dump();
    } catch (const std::exception&) {
        return {};
    }
}

int unsavedWork(Case& test)
{
    const QString project = test.project({QStringLiteral("orders")});
    std::optional<ScreenWindow> window = test.startWith({project}, QStringLiteral("Sales"));
    if (!window)
        return test.status();
    test.picture(QStringLiteral("unsaved-work-opened"));

    // The first column is selected: Down takes its first cell, Return opens
    // it, the typed value and Return change it (a step of the frame).
    test.expect(pressKeys(*window, {QStringLiteral("Down"), QStringLiteral("Return")}), QStringLiteral("keys not pressed"));
    QThread::msleep(500);
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("42")});
    test.expect(pressKeys(*window, {QStringLiteral("Return")}), QStringLiteral("keys not pressed"));
    test.expect(waitForWindow(QStringLiteral("Sales*") + titleSuffix, 10000).has_value(),
        QStringLiteral("the title does not mark the change"));
    test.picture(QStringLiteral("unsaved-work-changed"));

    // Quit at once, long before the autosave's delay.
    test.expect(pressKeys(*window, {QStringLiteral("ctrl+q")}), QStringLiteral("Ctrl+Q not pressed"));
    if (!test.expect(test.app().waitForEnd(20000), QStringLiteral("Ctrl+Q did not end the application"))) {
        test.picture(QStringLiteral("unsaved-work-not-quit"));
        return test.status();
    }
    test.expect(savedSteps(project) == size_t(1), QStringLiteral("the change is not in the project's file"));

    // Opened again, the project shows the change and nothing unsaved.
    window = test.startWith({project}, QStringLiteral("Sales"));
    if (!window)
        return test.status();
    test.picture(QStringLiteral("unsaved-work-reopened"));

    // The session ends without asking (SIGTERM): a second change, of the
    // second cell, is kept as well.
    test.expect(pressKeys(*window, {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}),
        QStringLiteral("keys not pressed"));
    QThread::msleep(500);
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("7")});
    test.expect(pressKeys(*window, {QStringLiteral("Return")}), QStringLiteral("keys not pressed"));
    test.expect(waitForWindow(QStringLiteral("Sales*") + titleSuffix, 10000).has_value(),
        QStringLiteral("the title does not mark the second change"));
    test.app().stop();
    test.expect(savedSteps(project) == size_t(2), QStringLiteral("the second change did not survive the termination signal"));
    return test.status();
}

// Where the title of the menu `title` of a document window's bar lies, from
// the window's top left: measured on a bar of the same titles laid out by
// the same Qt, style and fonts.
std::optional<QPoint> menuTitleCentre(const QString& title)
{
    QMenuBar bar;
    for (const char* menu : {"Vorn Trevani", "File", "Edit", "View", "Frame", "Column", "Visualize", "Window", "Help"})
        bar.addMenu(QString::fromUtf8(menu));
    bar.resize(1000, bar.sizeHint().height());
    for (QAction* action : bar.actions())
        if (action->text() == title)
            return bar.actionGeometry(action).center();
    return std::nullopt;
}

int windows(Case& test)
{
    const QString project = test.project({QStringLiteral("orders")});
    const std::optional<ScreenWindow> first = test.startWith({project}, QStringLiteral("Sales"));
    if (!first)
        return test.status();
    const QString data = test.app().path(QStringLiteral("project/returns.csv"));
    test.expect(writeFile(data, "id,reason\n1,damaged\n2,late\n"), QStringLiteral("the data file could not be written"));
    test.expect(test.app().launchAgain({data}), QStringLiteral("the later launch did not hand over its file and end"));
    // A data file becomes a new untitled project, changed (it gained a frame).
    const std::optional<ScreenWindow> second = waitForWindow(QStringLiteral("Untitled*") + titleSuffix, 30000);
    if (!test.expect(second.has_value(), QStringLiteral("no window titled \u201CUntitled*\u201D for the handed-over file")))
        return test.status();
    test.expect(second->geometry.topLeft() != first->geometry.topLeft(),
        QStringLiteral("the second window lies exactly over the first"));
    test.expect(second->geometry.left() > first->geometry.left() && second->geometry.top() > first->geometry.top(),
        QStringLiteral("the second window is not cascaded down and to the right"));
    std::cout << "RealApplicationTests: \"" << first->title.toStdString() << "\" at " << first->geometry.x() << ","
              << first->geometry.y() << ", \"" << second->title.toStdString() << "\" at " << second->geometry.x() << ","
              << second->geometry.y() << std::endl;

    // The Window menu of the active (second) window lists both.
    const std::optional<QPoint> title = menuTitleCentre(QStringLiteral("Window"));
    if (!test.expect(title.has_value(), QStringLiteral("no Window menu to measure")))
        return test.status();
    const QPoint at = second->geometry.topLeft() + *title;
    const QImage before = grabScreen();
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    test.expect(waitFor([&] { return changed(before, grabScreen()) > 0.002; }, 5000), QStringLiteral("the Window menu did not open"));
    test.picture(QStringLiteral("window-menu"));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    return test.status();
}

// The output of a command of the X tools; empty when it fails.
QString xOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) ? QString::fromLocal8Bit(process.readAllStandardOutput()) : QString();
}

// The window as the screen shows it with the frame the window manager draws
// around it (its title bar and borders, _NET_FRAME_EXTENTS); the window's
// own rectangle (xwininfo's, which counts the frame's offset once) without
// a frame.
QRect framed(const ScreenWindow& window)
{
    const QString info = xOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window.id});
    const auto field = [&info](const char* name) {
        const qsizetype at = info.indexOf(QLatin1String(name));
        return at < 0 ? -1 : info.mid(at + qsizetype(strlen(name))).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    const QRect own(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList extents = xOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), window.id, QStringLiteral("_NET_FRAME_EXTENTS")})
                                    .section(QLatin1Char('='), 1)
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (extents.size() != 4)
        return own;
    return own.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(), extents[1].trimmed().toInt(),
        extents[3].trimmed().toInt());
}

// `scale`: the application's QT_SCALE_FACTOR ("1", "2").
int laptopScreen(Case& test, const QString& scale)
{
    // A window manager frames the window as a desktop does: its title bar
    // and borders come only once the window has shown.
    QProcess manager;
    manager.start(QStringLiteral("openbox"), {});
    if (!test.expect(manager.waitForStarted(10000), QStringLiteral("no window manager (openbox) to frame the window")))
        return test.status();
    waitFor([] { return xOutput(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                            .contains(QLatin1String("window id")); },
        10000);
    test.app().setEnvironmentValue(QStringLiteral("QT_SCALE_FACTOR"), scale);
    const QString project = test.project({QStringLiteral("orders")});
    const std::optional<ScreenWindow> window = test.startWith({project}, QStringLiteral("Sales"));
    if (!window) {
        manager.terminate();
        manager.waitForFinished(5000);
        return test.status();
    }
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // The frame arrives a moment after the window: what the window is then.
    std::optional<ScreenWindow> shown = window;
    waitFor(
        [&] {
            for (const ScreenWindow& each : screenWindows())
                if (each.id == window->id)
                    shown = each;
            const QRect frame = framed(*shown);
            return frame.size() != shown->geometry.size() && screen.contains(frame);
        },
        10000);
    test.expect(framed(*shown).size() != shown->geometry.size(), QStringLiteral("the window manager drew no frame"));
    test.expect(screen.contains(framed(*shown)),
        QStringLiteral("the window's frame %1,%2 %3 × %4 does not lie on the screen (at scale %5)")
            .arg(framed(*shown).x())
            .arg(framed(*shown).y())
            .arg(framed(*shown).width())
            .arg(framed(*shown).height())
            .arg(scale));
    test.picture(QStringLiteral("laptop-screen-") + scale + QStringLiteral("x"));
    if (scale == u"1") {
        const std::optional<QSize> minimum = minimumSizeHint(*shown);
        test.expect(minimum && minimum->width() <= 1024 && minimum->height() <= 640,
            QStringLiteral("the window cannot be made as small as 1024 × 640 (it asks for %1 × %2)")
                .arg(minimum ? minimum->width() : -1)
                .arg(minimum ? minimum->height() : -1));
        // Made as small as it lets itself be, the whole window stays usable.
        xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), shown->id, QStringLiteral("1024"), QStringLiteral("640")});
        test.picture(QStringLiteral("laptop-screen-smallest"));
    }
    test.app().stop();
    manager.terminate();
    manager.waitForFinished(5000);
    return test.status();
}

// The names of the processes below `pid` (its children, theirs, …).
QStringList processesBelow(qint64 pid)
{
    std::map<qint64, std::pair<qint64, QString>> all; // pid → (parent, name)
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('(');
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (open >= 0 && close > open && fields.size() > 1)
            all[id] = {fields[1].toLongLong(), QString::fromUtf8(text.mid(open + 1, close - open - 1))};
    }
    QStringList names;
    std::set<qint64> tree {pid};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [id, process] : all)
            if (tree.count(process.first) && tree.insert(id).second) {
                names.append(process.second);
                grew = true;
            }
    }
    return names;
}

int chartPages(Case& test)
{
    // As root the web engine runs only with its sandbox turned off.
    test.app().setEnvironmentValue(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    const QString project = test.project({QStringLiteral("orders")});
    std::optional<ScreenWindow> window = test.startWith({project}, QStringLiteral("Sales"));
    if (!window)
        return test.status();
    const qint64 pid = test.app().processId();
    test.expect(waitFor([&] { return processesBelow(pid).filter(QStringLiteral("QtWebEngine")).size() > 0; }, 60000),
        QStringLiteral("no chart page is warmed after launch (no web engine process under the application)"));
    test.picture(QStringLiteral("chart-pages-warmed"));
    test.expect(pressKeys(*window, {QStringLiteral("ctrl+q")}), QStringLiteral("Ctrl+Q not pressed"));
    test.expect(test.app().waitForEnd(30000), QStringLiteral("Ctrl+Q did not end the application"));
    test.expect(test.app().endedCleanly(), QStringLiteral("the application did not end cleanly with its chart pages"));
    return test.status();
}

// A CSV named on the command line becomes a new project whose grid shows
// the file's rows (read while the application starts).
int csvLaunch(Case& test)
{
    QByteArray csv = "id,city,amount\n";
    for (int line = 1; line <= 5000; ++line)
        csv += QByteArray::number(line) + ",City " + QByteArray::number(line % 31) + "," + QByteArray::number(line * 1.5) + "\n";
    const QString path = test.app().path(QStringLiteral("launch.csv"));
    test.expect(writeFile(path, csv), QStringLiteral("the CSV could not be written"));
    const std::optional<ScreenWindow> window = test.startWith({path}, QStringLiteral("Untitled*"));
    if (!window)
        return test.status();
    QThread::msleep(1500); // the rows arrive
    test.picture(QStringLiteral("csv-launch"));
    test.expect(test.app().isRunning(), QStringLiteral("the application ended"));
    return test.status();
}

int raggedCsv(Case& test)
{
    const QString project = test.project({QStringLiteral("orders")});
    // Three lines of 3,000 do not fit the header: one with a field too many,
    // one too short, one with a quote that never closes on its line.
    QByteArray csv = "id,customer,amount\n";
    for (int line = 1; line <= 3000; ++line) {
        if (line == 700)
            csv += "700,Ada,1,extra\n";
        else if (line == 1400)
            csv += "1400\n";
        else if (line == 2100)
            csv += "2100,\"Grace,3\n";
        else
            csv += QByteArray::number(line) + ",Customer " + QByteArray::number(line % 97) + "," + QByteArray::number(line * 0.25) + "\n";
    }
    test.expect(writeFile(test.app().path(QStringLiteral("project/orders.csv")), csv), QStringLiteral("the CSV could not be written"));
    std::optional<ScreenWindow> window = test.startWith({project}, QStringLiteral("Sales"));
    if (!window)
        return test.status();
    QThread::msleep(1500); // the rows and the advisory of the lines left out arrive
    test.picture(QStringLiteral("ragged-csv-opened"));

    // The second column's first cell takes a typed value (a step of that column).
    test.expect(pressKeys(*window, {QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Return")}),
        QStringLiteral("keys not pressed"));
    QThread::msleep(500);
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Zed")});
    test.expect(pressKeys(*window, {QStringLiteral("Return")}), QStringLiteral("keys not pressed"));
    test.expect(waitForWindow(QStringLiteral("Sales*") + titleSuffix, 10000).has_value(),
        QStringLiteral("the typed value made no change"));
    test.picture(QStringLiteral("ragged-csv-changed"));
    test.expect(pressKeys(*window, {QStringLiteral("ctrl+q")}), QStringLiteral("Ctrl+Q not pressed"));
    test.expect(test.app().waitForEnd(20000), QStringLiteral("Ctrl+Q did not end the application"));

    const std::string frame = savedFrame(project);
    test.expect(frame.find("\"customer\"") != std::string::npos && frame.find("Zed") != std::string::npos,
        QStringLiteral("the typed value is not a step of the column \u201Ccustomer\u201D"));
    test.expect(frame.find("id,customer") == std::string::npos,
        QStringLiteral("the file was read as one column \u201Cid,customer,amount\u201D"));
    return test.status();
}

int settingsWindow(Case& test)
{
    const QString project = test.project({QStringLiteral("orders")});
    const std::optional<ScreenWindow> window = test.startWith({project}, QStringLiteral("Sales"));
    if (!window)
        return test.status();
    test.expect(pressKeys(*window, {QStringLiteral("ctrl+comma")}), QStringLiteral("Ctrl+, not pressed"));
    const std::optional<ScreenWindow> settings = waitForWindow(QStringLiteral("Settings") + titleSuffix, 20000);
    if (!test.expect(settings.has_value(), QStringLiteral("Ctrl+, opened no window titled Settings")))
        return test.status();
    test.expect(settings->geometry.width() == 620,
        QStringLiteral("the settings window is %1 wide, not 620").arg(settings->geometry.width()));
    test.picture(QStringLiteral("settings"));
    const auto settingsClosed = [] {
        return waitFor(
            [] {
                for (const ScreenWindow& shown : screenWindows())
                    if (shown.title.startsWith(QStringLiteral("Settings")))
                        return false;
                return true;
            },
            10000);
    };
    test.expect(pressKeys(*settings, {QStringLiteral("ctrl+w")}), QStringLiteral("Ctrl+W not pressed"));
    test.expect(settingsClosed(), QStringLiteral("Ctrl+W did not close the settings window"));
    test.expect(waitForWindow(QStringLiteral("Sales") + titleSuffix, 5000).has_value(),
        QStringLiteral("the project window went with the settings window"));
    test.expect(test.app().launchAgain({QStringLiteral("vorntrevani://settings/accounts")}),
        QStringLiteral("the launch with the accounts' settings link did not hand it over and end"));
    const std::optional<ScreenWindow> reopened = waitForWindow(QStringLiteral("Settings") + titleSuffix, 20000);
    test.expect(reopened.has_value(), QStringLiteral("the link vorntrevani://settings/accounts opened no settings window"));
    test.picture(QStringLiteral("settings-accounts"));
    // Escape closes it too, as it closes the application's other windows.
    if (reopened) {
        test.expect(pressKeys(*reopened, {QStringLiteral("Escape")}), QStringLiteral("Escape not pressed"));
        test.expect(settingsClosed(), QStringLiteral("Escape did not close the settings window"));
    }
    return test.status();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    // A QApplication: the Window menu's place is measured on a real menu bar.
    QApplication application(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: RealApplicationTests <vorn-trevani> <picture folder> unsaved-work|windows|laptop-screen|laptop-screen-2x|ragged-csv|csv-launch|settings|chart-pages\n";
        return 2;
    }
    if (!QApplication::primaryScreen()) {
        std::cerr << "RealApplicationTests: no screen (run under xvfb-run)\n";
        return 1;
    }
    Case test(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const QString which = QString::fromLocal8Bit(argv[3]);
    if (which == u"unsaved-work")
        return unsavedWork(test);
    if (which == u"windows")
        return windows(test);
    if (which == u"laptop-screen")
        return laptopScreen(test, QStringLiteral("1"));
    if (which == u"laptop-screen-2x")
        return laptopScreen(test, QStringLiteral("2"));
    if (which == u"ragged-csv")
        return raggedCsv(test);
    if (which == u"csv-launch")
        return csvLaunch(test);
    if (which == u"settings")
        return settingsWindow(test);
    if (which == u"chart-pages")
        return chartPages(test);
    std::cerr << "RealApplicationTests: no case " << which.toStdString() << "\n";
    return 2;
}
