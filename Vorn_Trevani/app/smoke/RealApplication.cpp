/*
 * Builds project files through the application's own document code, runs the executable as a child
 * process and observes it from outside, through screen pixels, xdotool and xprop. A test writes
 * its files into the private home, starts the process, then polls with waitFor until the screen or
 * the window list shows what it expects. The environment built by the constructor serves the first
 * start and later launches alike, so both see the same home and runtime folder. Failures come back
 * as false, an empty list or no value, and the tests decide what they mean.
 */
#include "RealApplication.h"

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QThread>

namespace vorn::smoke {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // WriteOnly truncates, so a file already there is replaced: the ragged-csv case overwrites the
    // project's orders.csv this way. A short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The folder of `path` must exist already. A CSV that cannot be written ends the call before any
// project file is written.
bool writeProject(const QString& path, const QStringList& frames)
{
    const QDir folder = QFileInfo(path).dir();
    Document document({}, applicationDocumentFeatures());
    std::vector<DocumentItemPtr> items;
    for (const QString& name : frames) {
        const QString csv = folder.filePath(name + QStringLiteral(".csv"));
        if (!writeFile(csv, "id,customer,amount\n1,Ada,12.5\n2,Grace,7.25\n3,Linus,3\n"))
            return false;
        const AnyFlowSource source(LocalFlowSource(FileUrl(csv.toStdString())));
        items.push_back(document.itemsManager()->createFrame(source, QRectF(0, 0, 400, 300)));
    }
    document.itemsManager()->insertItem(items, false);
    DocumentTabBarManager* tabs = tabBarManager(document);
    for (const DocumentItemPtr& item : items)
        tabs->addTab(DocumentTabBarItem::forItem(*item));
    return document.writeToFile(path);
}

QImage grabScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 means the root window, hence the whole screen. Without a screen the image is null,
    // which showsAWindow answers with false.
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

bool showsAWindow(const QImage& screen)
{
    // Not blank: a good part of the screen differs from its corner (the bare
    // display), in more than a handful of colours.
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
            // Only 16 colours are needed below, so the set stops growing at 64 instead of
            // collecting every shade on the screen.
            if (colours.size() < 64)
                colours.insert(pixel);
        }
    const qsizetype sampled = qsizetype(screen.width() / 2) * (screen.height() / 2);
    // More than a fifth of the samples must differ. On 1366 × 768 there are 683 × 384 = 262272
    // samples, so at least 52455 must differ from the corner. The colour count turns down a screen
    // filled with one other plain colour.
    return differing * 5 > sampled && colours.size() >= 16;
}

double changed(const QImage& before, const QImage& after)
{
    // Pictures of different sizes count as wholly changed; this also keeps the loop from reading
    // outside `after`.
    if (before.size() != after.size())
        return 1;
    qsizetype differing = 0;
    qsizetype sampled = 0;
    // Every fourth pixel each way is compared. At 1280 × 1024 that is 320 × 256 = 81920 samples,
    // so a share of 0.001 is reached with 82 differing ones.
    for (int y = 0; y < before.height(); y += 4)
        for (int x = 0; x < before.width(); x += 4, ++sampled)
            differing += before.pixel(x, y) != after.pixel(x, y);
    return sampled ? double(differing) / double(sampled) : 0;
}

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The condition is tested before the deadline, so it runs at least once even with 0
    // milliseconds, and once more after the last sleep. A slow condition can overrun the limit.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // QProcess learns through the event loop that its child has ended; without this,
        // conditions that ask isRunning() or waitForEnd() would go on seeing a running process.
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    return true;
}

bool xdotool(const QStringList& arguments, QString* output)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return false;
    // Filled even when the exit status is not 0; left untouched when the tool did not start,
    // crashed or took over ten seconds.
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitCode() == 0;
}

std::vector<ScreenWindow> screenWindows()
{
    std::vector<ScreenWindow> windows;
    QString ids;
    // No match is an exit status of 1: an empty list.
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")}, &ids);
    static const QRegularExpression position(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    static const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    for (const QString& id : ids.split(u'\n', Qt::SkipEmptyParts)) {
        QString title;
        QString geometry;
        // A window may close between the search and these queries; it is then left out and the
        // others are still listed.
        if (!xdotool({QStringLiteral("getwindowname"), id}, &title)
            || !xdotool({QStringLiteral("getwindowgeometry"), id}, &geometry))
            continue;
        const QRegularExpressionMatch at = position.match(geometry);
        const QRegularExpressionMatch extent = size.match(geometry);
        if (!at.hasMatch() || !extent.hasMatch())
            continue;
        // Trimming drops the line end xdotool prints, which the exact title comparison in
        // waitForWindow needs. "Position: 40,30" with "Geometry: 1280x800" becomes QRect(40, 30,
        // 1280, 800).
        windows.push_back({id, title.trimmed(),
            QRect(at.captured(1).toInt(), at.captured(2).toInt(), extent.captured(1).toInt(), extent.captured(2).toInt())});
    }
    return windows;
}

std::optional<ScreenWindow> waitForWindow(const QString& title, int milliseconds)
{
    std::optional<ScreenWindow> found;
    waitFor(
        [&] {
            // If several windows share the title, the last one listed is returned.
            for (const ScreenWindow& window : screenWindows())
                if (window.title == title)
                    found = window;
            return found.has_value();
        },
        milliseconds);
    return found;
}

bool pressKeys(const ScreenWindow& window, const QStringList& keys)
{
    // Without a window manager the keyboard goes where the pointer is and
    // where the input focus was set: both are put on the window.
    const QPoint centre = window.geometry.center();
    // --sync waits until the focus has really moved; otherwise the first key could reach another
    // window.
    if (!xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())})
        || !xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id}))
        return false;
    for (const QString& key : keys) {
        if (!xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}))
            return false;
        QThread::msleep(150); // one key after the other, as a person types
    }
    return true;
}

std::optional<QSize> minimumSizeHint(const ScreenWindow& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window.id, QStringLiteral("WM_NORMAL_HINTS")});
    if (!xprop.waitForFinished(10000))
        return std::nullopt;
    // A line ending in "minimum size: 640 by 480" gives QSize(640, 480). A failed xprop gives no
    // value, just like a window without the hint.
    static const QRegularExpression minimum(QStringLiteral("minimum size: (\\d+) by (\\d+)"));
    const QRegularExpressionMatch match = minimum.match(QString::fromLocal8Bit(xprop.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

RealApplication::RealApplication(QString executable)
    : m_executable(std::move(executable))
{
    if (!m_home.isValid() || !QDir(m_home.path()).mkpath(QStringLiteral("runtime")))
        return;
    // The XDG base directory specification asks for a runtime folder only its owner can use.
    QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Starting from the test's own environment passes on DISPLAY, which names the virtual screen
    // of xvfb-run.
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("HOME"), m_home.path());
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_process.setProcessEnvironment(m_environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

RealApplication::~RealApplication()
{
    // Stopping here ends the process before the members go, and with them the temporary home it
    // works in.
    stop();
}

bool RealApplication::start(const QStringList& arguments)
{
    m_process.start(m_executable, arguments);
    // True means only that the process exists; its window comes later and has to be waited for.
    return m_process.waitForStarted(30000);
}

bool RealApplication::launchAgain(const QStringList& arguments)
{
    QProcess later;
    // The same environment leads this launch to the same private folders as the running
    // application, so it can find that one.
    later.setProcessEnvironment(m_environment);
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start(m_executable, arguments);
    const bool ended = later.waitForFinished(30000);
    // A launch still running after 30 seconds handed nothing over and became no short-lived
    // helper; it is killed and the answer is false.
    if (!ended)
        later.kill();
    return ended && later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0;
}

bool RealApplication::waitForEnd(int milliseconds)
{
    return waitFor([this] { return m_process.state() == QProcess::NotRunning; }, milliseconds);
}

void RealApplication::setEnvironmentValue(const QString& name, const QString& value)
{
    m_environment.insert(name, value);
    // QProcess holds its own copy, so both are updated: this one for start(), m_environment for
    // launchAgain(). A process already running keeps its old values.
    m_process.setProcessEnvironment(m_environment);
}

void RealApplication::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // On Unix this sends SIGTERM, which leaves the application up to ten seconds to save and end;
    // the unsaved-work case reads the project's file right after.
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}

} // namespace vorn::smoke
