// The real tray agent in a desktop on a virtual display (xvfb-run), used as a
// person uses it: its icon in a tray (trayer), its menu opened with a click,
// an s3:// link opened from the command line shown in the file manager (the
// desktop's file-manager service is played by this test on a private bus),
// and the sign-in prompt drawn by a real notification service (dunst).
// Pictures of each land in screenshots/ of the build folder.

#include "PrivateKeyring.h"

#include "SignInPrompt.h"

#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// The comma expression calls shared() for its effect during static initialisation, before main
// runs; the true only gives the variable a value.
[[maybe_unused]] const bool keyringRegistered = (vorn::test::PrivateKeyring::shared(), true);
// Copied at load time, while the variable is still set, so SetUp can put it back for this process
// and the children it starts.
const QByteArray display = qgetenv("DISPLAY");

// org.freedesktop.FileManager1, recording what it is asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // The object goes on the bus before the name is claimed, so a caller that sees the name also
    // finds the object. If registering the object fails, the name is not requested; if another
    // process owns the name, the result is false.
    bool registerOnBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots)
            && bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    // Filled by slots that run from this process's event loop, so a test must process events while
    // it waits for an entry.
    QStringList shown;

public slots:
    // The unnamed string has to stay in the signature, because Qt matches a D-Bus call to a slot
    // by its argument types.
    void ShowFolders(const QStringList& uris, const QString&) { shown += uris; }
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
    void ShowItemProperties(const QStringList&, const QString&) {}
};

// Blocks for up to ten seconds without running the event loop. The exit code is not checked: an
// xdotool that can't start gives an empty string, the same as one that printed nothing.
QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// xdotool prints one window id per line, so "101\n102" becomes two entries. No match and a failed
// run both give an empty list, which is why callers poll.
QStringList windowsOfClass(const QString& windowClass, bool visibleOnly)
{
    QStringList arguments{QStringLiteral("search")};
    if (visibleOnly)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--class") << windowClass;
    return xdotool(arguments).split(u'\n', Qt::SkipEmptyParts);
}

void saveScreen(const QString& name)
{
    const QString folder = QStringLiteral(VORN_SCREENSHOTS);
    QDir().mkpath(folder);
    const QImage picture = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // A screen of one flat colour means nothing was drawn. Being an EXPECT, it still lets the
    // picture be saved for inspection.
    EXPECT_GT(vorn::test::distinctColours(picture), 1) << name.toStdString();
    EXPECT_TRUE(picture.save(folder + u'/' + name));
}

class AgentDesktop : public ::testing::Test {
protected:
    // The order matters: display, bus name, HOME and folders must be ready before the agent starts
    // and inherits them. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        // The keyring's set-up clears the display; this test needs it.
        qputenv("DISPLAY", display);
        ASSERT_FALSE(display.isEmpty()) << "run under xvfb-run";
        ASSERT_TRUE(fileManager.registerOnBus());
        qputenv("HOME", QFile::encodeName(home.path()));
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("folder/b/dir"))));
        // Makes s3 in the temporary home a link to folder, so s3/b/dir leads to the folder/b/dir
        // made above.
        ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("folder")), home.filePath(QStringLiteral("s3"))));

        tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
            QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
            QStringLiteral("32"), QStringLiteral("--transparent"), QStringLiteral("false"), QStringLiteral("--tint"), QStringLiteral("0x444444")});
        ASSERT_TRUE(tray.waitForStarted(5000));
        ASSERT_TRUE(vorn::test::processEventsUntil([] { return !windowsOfClass(QStringLiteral("trayer"), false).isEmpty(); }, 10000));

        agent.setProcessChannelMode(QProcess::MergedChannels);
        // Taken after the qputenv calls, so it carries the restored DISPLAY and the temporary
        // HOME. The platform override reaches this agent only, not the test process.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        agent.setProcessEnvironment(environment);
        agent.start(QStringLiteral(VORN_MOUNT_MENU_AGENT), {});
        ASSERT_TRUE(agent.waitForStarted(5000));
        // Each readAll drains the pipe, so the pieces are gathered in output and the message is
        // found even when it arrives split. The log line alone is not enough: the icon's window
        // must be visible too.
        ASSERT_TRUE(vorn::test::processEventsUntil([this] {
            output += agent.readAll();
            return output.contains("MountMenuAgent launched successfully") && !windowsOfClass(QStringLiteral("vorn-mount-menu-agent"), true).isEmpty();
        }, 15000)) << output.toStdString();
        vorn::test::processEventsFor(500);
    }

    void TearDown() override
    {
        agent.terminate();
        agent.waitForFinished(5000);
        output += agent.readAll();
        tray.terminate();
        tray.waitForFinished(5000);
    }

    // Declared first and so destroyed last, after the process objects whose programs use it as
    // their home.
    QTemporaryDir home;
    FakeFileManager fileManager;
    QProcess tray;
    QProcess agent;
    QByteArray output;
};

TEST_F(AgentDesktop, TheTrayIconsMenuOpensWithAClickOfEitherButton)
{
    saveScreen(QStringLiteral("agent-tray.png"));
    const QStringList icons = windowsOfClass(QStringLiteral("vorn-mount-menu-agent"), true);
    // One window of this class is the baseline; the checks below tell an open menu from a closed
    // one by the count alone.
    ASSERT_EQ(icons.size(), 1);
    // X button numbers: 3 is the right button, 1 the left.
    for (const char* button : {"3", "1"}) {
        SCOPED_TRACE(button);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), icons.first(), QStringLiteral("10"), QStringLiteral("14")});
        xdotool({QStringLiteral("click"), QLatin1String(button)});
        EXPECT_TRUE(vorn::test::processEventsUntil([] { return windowsOfClass(QStringLiteral("vorn-mount-menu-agent"), true).size() > 1; }, 5000))
            << "the menu did not open";
        vorn::test::processEventsFor(300);
        saveScreen(QLatin1String(button[0] == '1' ? "agent-tray-menu-left-click.png" : "agent-tray-menu.png"));
        // The menu must be gone before the next round, or the count would already be above one and
        // the second click would prove nothing.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(vorn::test::processEventsUntil([] { return windowsOfClass(QStringLiteral("vorn-mount-menu-agent"), true).size() == 1; }, 5000))
            << "the menu did not close";
    }
}

TEST_F(AgentDesktop, AnS3LinkOpenedFromTheDesktopShowsItsFolder)
{
    QProcess second;
    // A second process of the same program, started while the fixture's agent is running; it must
    // hand over the link and exit by itself.
    second.start(QStringLiteral(VORN_MOUNT_MENU_AGENT), {QStringLiteral("s3://b/dir/")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(vorn::test::processEventsUntil([this] { return !fileManager.shown.isEmpty(); }, 10000)) << output.toStdString();
    EXPECT_EQ(fileManager.shown.first(), QUrl::fromLocalFile(home.filePath(QStringLiteral("s3/b/dir"))).toString());
    vorn::test::processEventsFor(200);
    saveScreen(QStringLiteral("agent-link-flash.png"));
    output += agent.readAll();
    // output comes from the fixture's agent alone, so this shows that the running agent got the
    // link, not just the second process.
    EXPECT_THAT(output.toStdString(), HasSubstr("Received S3 URL: s3://b/dir/"));
}

TEST_F(AgentDesktop, FailingCredentialsShowTheSignInPrompt)
{
    QProcess notifications;
    notifications.start(QStringLiteral("dunst"), {});
    ASSERT_TRUE(notifications.waitForStarted(5000));
    // The notification name must be on the bus before the prompt is shown, so that there is a
    // service to receive it.
    ASSERT_TRUE(vorn::test::processEventsUntil([] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));
    }, 10000));
    // The prompt lives in this process, not in the agent, and its callback does nothing because
    // the test never acts on it.
    vorn::fp::SignInPrompt prompt([] {});
    prompt.show(vorn::fp::ProviderError::fileProvider(vorn::fp::fpcode::notAuthenticated, "SignatureDoesNotMatch"));
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return prompt.isShown(); }, 5000));
    // isShown is the prompt's own account; a visible Dunst window shows that the service really
    // drew something.
    EXPECT_TRUE(vorn::test::processEventsUntil([] { return !windowsOfClass(QStringLiteral("Dunst"), true).isEmpty(); }, 5000));
    vorn::test::processEventsFor(500);
    saveScreen(QStringLiteral("sign-in-notification.png"));
    notifications.terminate();
    notifications.waitForFinished(5000);
}

} // namespace

#include "AgentDesktopTests.moc"
