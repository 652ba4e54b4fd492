// The tray agent headless: where links lead, the anonymous probe of a bucket
// against the fake S3, the tray's menu, its flash, and the custom actions.

#include "S3URLHandler.h"
#include "TestServers.h"
#include "TrayAgent.h"

#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QMessageBox>
#include <QSemaphore>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>

using namespace vorn::agent;
using ::testing::ElementsAre;

namespace {

// Points HOME at a temporary folder for as long as it lives, so that "~/s3" of the code under test
// falls inside that folder and the user's own home stays untouched. The previous value is read
// before it is replaced.
class Home {
public:
    Home()
        : m_previous(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(m_folder.path()));
    }
    // HOME is put back in the destructor's body, before the members go and QTemporaryDir deletes
    // the folder, so HOME does not name a deleted folder in between.
    ~Home() { qputenv("HOME", m_previous); }
    // Builds the path without creating anything; a test that needs the place to exist makes it
    // with mkpath().
    [[nodiscard]] QString path(const QString& relative) const { return m_folder.filePath(relative); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

struct PathCase {
    const char* link;
    const char* local; // below ~/s3; nullptr: refused
};

// The case's link names its test, the same in every build (the default
// printer would show the pointers' bytes).
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.link; }

class LinkPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(LinkPaths, LeadBelowTheHomeFoldersS3Link)
{
    // Has to exist before localPath() is called, which works out the home folder from HOME.
    Home home;
    const std::optional<QString> local = S3URLHandler::localPath(QUrl(QString::fromUtf8(GetParam().link)));
    // A null `local` marks a link whose scheme is refused: the result must be empty, and there is
    // no path to compare.
    if (!GetParam().local) {
        EXPECT_FALSE(local);
        return;
    }
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, home.path(QStringLiteral("s3/") + QString::fromUtf8(GetParam().local)));
}

// The cases cover a bucket alone, a trailing slash on a bucket and on a folder, and percent
// decoding ("my%20file.csv" becomes "my file.csv"). They also take two of the other accepted
// schemes and two that are refused. QUrl lowers the case of a scheme, so "S3X" is judged as "s3x".
INSTANTIATE_TEST_SUITE_P(Links, LinkPaths,
    ::testing::Values(PathCase{"s3://b", "b"}, PathCase{"s3://b/", "b"}, PathCase{"s3://b/dir/", "b/dir"},
        PathCase{"s3://b/my%20file.csv", "b/my file.csv"}, PathCase{"s3a://b/k", "b/k"}, PathCase{"s3n://b/k", "b/k"},
        PathCase{"https://b/k", nullptr}, PathCase{"S3X://b/k", nullptr}));

TEST(Links, AnAddressOfTheProbeIsMadeForEitherStyleOfS3Address)
{
    // The template has no "{bucket}", so the bucket becomes a step of the path: "data" gives
    // "/data/" after the port. The reveal and addBucket functions stay empty because making an
    // address calls neither.
    S3URLHandler byPath({{}, {}, QStringLiteral("http://127.0.0.1:9000")});
    EXPECT_EQ(byPath.probeAddress(QStringLiteral("data")), QUrl(QStringLiteral("http://127.0.0.1:9000/data/")));
    // Here the bucket goes into the host name and the path is just "/". The region is not passed,
    // so the default argument us-east-1 fills "{region}".
    S3URLHandler byHost({{}, {}, QStringLiteral("https://{bucket}.s3.{region}.amazonaws.com")});
    EXPECT_EQ(byHost.probeAddress(QStringLiteral("data")), QUrl(QStringLiteral("https://data.s3.us-east-1.amazonaws.com/")));
    // An empty bucket would leave a host name that begins with a dot, and a space cannot stand in
    // a host name. Both must give no address rather than a wrong one.
    EXPECT_FALSE(byHost.probeAddress({}));
    EXPECT_FALSE(byHost.probeAddress(QStringLiteral("not a host")));
}

// Handlers that talk to a fake S3 server. The server is started once for the suite, while the home
// folder and the two records are new for each test, so what one test creates or requests does not
// show in the next.
class Probes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // "open-data" is marked public and "closed" is not, which gives a bucket that answers an
        // anonymous listing and one that refuses it. A bucket missing from this list serves as the
        // third case, one that does not exist.
        s_server = std::make_unique<vorntest::AwsFakeServer>(R"({"s3Layout": "keys", "catalogs": {}, "workgroups": [],
            "buckets": [{"name": "open-data", "region": "us-east-1", "public": true}, {"name": "closed", "region": "us-east-1"}]})");
    }
    // Ends the server with the suite; the pointer is static and would otherwise keep it until the
    // program's static objects are destroyed.
    static void TearDownTestSuite() { s_server.reset(); }

    // The functions hold `this`, so a handler made from them must not outlive the fixture. The
    // handlers are locals of the tests and end before it.
    S3URLHandler::Services services()
    {
        S3URLHandler::Services made;
        // Records how the place was shown as well as where, "open" for a folder opened and
        // "select" for an item selected. The notShown function is dropped, as if a file manager
        // had answered.
        made.reveal = [this](const QString& path, bool open, std::function<void()>) {
            revealed.append((open ? QStringLiteral("open ") : QStringLiteral("select ")) + path);
        };
        // Called on the global pool, so a test waits for bucketRequested, which follows the
        // answer, before it looks at what was recorded.
        made.addBucket = [this](const QString& bucket, const QString& url) {
            requested.append(bucket + u' ' + url);
            return true;
        };
        made.endpointTemplate = QString::fromStdString(s_server->url());
        return made;
    }

    static inline std::unique_ptr<vorntest::AwsFakeServer> s_server;
    Home home;
    QStringList revealed;
    QStringList requested;
};

TEST_F(Probes, AnItemAlreadyInTheFolderIsShownWithoutAsking)
{
    // The linked folder exists before the link is handled, which is what makes the handler show it
    // directly.
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("s3/open-data/folder"))));
    S3URLHandler handler(services());
    handler.handle(QUrl(QStringLiteral("s3://open-data/folder/")));
    // Checked straight after handle() with no events processed: an existing item is shown within
    // the call itself.
    EXPECT_THAT(revealed, ElementsAre(QStringLiteral("select ") + home.path(QStringLiteral("s3/open-data/folder"))))
        << "the folder is shown selected in its own, as a file is";
    EXPECT_TRUE(requested.isEmpty());
    // The request for the bucket would stand in the server's log as a GET of its path; finding
    // none shows that no probe was answered.
    EXPECT_EQ(s_server->requestsLog().find("GET /open-data/"), std::string::npos);
}

TEST_F(Probes, APublicBucketIsAddedAndAPrivateOneIsNot)
{
    S3URLHandler handler(services());
    // The recorders are connected before the first link is handled, so no signal can be missed.
    // They keep counting over the three links of this test, which is why the later waits ask for 2
    // and 3.
    vorn::test::SignalRecorder<QString, bool> probed(&handler, &S3URLHandler::probed);
    vorn::test::SignalRecorder<QString, bool> added(&handler, &S3URLHandler::bucketRequested);
    handler.handle(QUrl(QStringLiteral("s3://open-data/readme.txt")));
    // bucketRequested is the later of the two signals: once it has come, the probe has been
    // answered too and both records can be checked without further waiting.
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return added.count() == 1; }, 10000));
    EXPECT_EQ(probed.last(), std::make_tuple(QStringLiteral("open-data"), true));
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.first(), QStringLiteral("open-data ") + QUrl::fromLocalFile(home.path(QStringLiteral("s3/open-data/readme.txt"))).toString());

    handler.handle(QUrl(QStringLiteral("s3://closed/secret.txt")));
    // For a bucket that is not public nothing follows the probe, so the probe's own signal is the
    // one to wait for.
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return probed.count() == 2; }, 10000));
    EXPECT_EQ(probed.last(), std::make_tuple(QStringLiteral("closed"), false));
    handler.handle(QUrl(QStringLiteral("s3://no-such-bucket/x")));
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return probed.count() == 3; }, 10000));
    // A wrong request would come after the probe's signal, so events run a little longer before
    // the count is checked. It must still be 1, the request for "open-data".
    vorn::test::processEventsFor(100);
    EXPECT_EQ(requested.size(), 1);
}

// An HTTP server that answers each GET path as a table says (a status and
// headers, no body), for the answers the fake S3 does not give: S3's
// answers to a bucket asked at another region's address, and redirects.
class ScriptedServer {
public:
    // The default status is what a path outside the table gets, so a test lists just the addresses
    // that should answer otherwise.
    struct Answer {
        int status = 404;
        QByteArray headers; // "Name: value\r\n" lines
    };

    ScriptedServer()
    {
        // Without a port the system picks a free one, which url() reads back. EXPECT is used
        // because an ASSERT returns from its function and cannot stand in a constructor.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One newConnection signal may stand for several waiting connections, so they are
            // taken until none is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    QMap<QByteArray, Answer> answers;
    // The paths in the order they were asked, repeats included, so that a test can count how often
    // an address was tried.
    QList<QByteArray> asked;

private:
    void serve(QTcpSocket* socket)
    {
        // A request may arrive in pieces. What has come so far is kept as a property of its
        // socket, so parallel connections do not mix, and the answer waits for the blank line that
        // ends the headers.
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n"))
            return;
        // The second word of the request line: "GET /us-east-1/eu-data/ HTTP/1.1" gives
        // "/us-east-1/eu-data/".
        const QByteArray path = request.split(' ').value(1);
        asked.append(path);
        const Answer answer = answers.value(path);
        // The length of 0 tells the client that no body follows. Each scripted header brings its
        // own line end, so the last "\r\n" makes the blank line that closes the headers; a header
        // given without its line end would swallow it.
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\nContent-Length: 0\r\nConnection: close\r\n"
            + answer.headers + "\r\n");
        // disconnectFromHost() still sends what was written before it closes, and the socket
        // deletes itself once it is closed.
        socket->disconnectFromHost();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
};

TEST(LinkProbes, FollowRedirectsAndAskABucketOfAnotherRegionThere)
{
    Home home;
    ScriptedServer server;
    // A Location header needs the full address, and the port is known only after the server has
    // started.
    const QByteArray self = server.url().toLatin1();
    server.answers = {
        // Asked at us-east-1's address, S3 names the bucket's own region.
        {"/us-east-1/eu-data/", {301, "x-amz-bucket-region: eu-west-1\r\n"}},
        {"/eu-west-1/eu-data/", {200, {}}},
        // A bucket S3 sends elsewhere for a while (a new bucket).
        {"/us-east-1/moved/", {307, "Location: " + self + "/eu-west-1/moved/\r\n"}},
        {"/eu-west-1/moved/", {200, {}}},
        // A region that is no region code is not put in an address.
        {"/us-east-1/odd/", {301, "x-amz-bucket-region: example.com/x\r\n"}},
        // Asked once more, never back and forth.
        {"/us-east-1/loop/", {301, "x-amz-bucket-region: eu-west-1\r\n"}},
        {"/eu-west-1/loop/", {301, "x-amz-bucket-region: us-east-1\r\n"}},
        {"/us-east-1/private/", {301, "x-amz-bucket-region: eu-west-1\r\n"}},
        {"/eu-west-1/private/", {403, "x-amz-bucket-region: eu-west-1\r\n"}},
    };
    // The bucket is recorded and the request refused, so the handler has no added bucket to wait
    // for and show. What matters here is which buckets get as far as being requested.
    QStringList requested;
    S3URLHandler handler({[](const QString&, bool, std::function<void()>) {},
        [&requested](const QString& bucket, const QString&) {
            requested.append(bucket);
            return false;
        },
        server.url() + QStringLiteral("/{region}")});
    // The region is a step of the path in this template, so one local server can play the address
    // of any region: "eu-data" is asked first at "/us-east-1/eu-data/", then at
    // "/eu-west-1/eu-data/".
    vorn::test::SignalRecorder<QString, bool> probed(&handler, &S3URLHandler::probed);
    // "eu-data" and "moved" end at a 200 and are public. "odd" stops at its first answer, whose
    // region cannot go into an address. "loop" gets a second 301 from eu-west-1 and is given up,
    // and "private" is refused there with 403.
    const std::vector<std::pair<const char*, bool>> buckets
        = {{"eu-data", true}, {"moved", true}, {"odd", false}, {"loop", false}, {"private", false}};
    for (const auto& [bucket, isPublic] : buckets) {
        // Emptied for each bucket, so that a count of 1 means this bucket's probe and not an
        // earlier one's.
        probed.clear();
        handler.handle(QUrl(QStringLiteral("s3://%1/readme.txt").arg(QLatin1String(bucket))));
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return probed.count() == 1; }, 10000)) << bucket;
        EXPECT_EQ(probed.last(), std::make_tuple(QString::fromLatin1(bucket), isPublic)) << bucket;
    }
    // The request to add a bucket runs on another thread after the probe's signal, so it needs a
    // wait of its own. Two requests may finish in either order, hence the unordered comparison.
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return requested.size() == 2; }, 10000));
    EXPECT_THAT(requested, ::testing::UnorderedElementsAre(QStringLiteral("eu-data"), QStringLiteral("moved")));
    // One request at each of the two regions: the answer that points back to us-east-1 is not
    // followed.
    EXPECT_EQ(server.asked.count("/eu-west-1/loop/"), 1);
    EXPECT_EQ(server.asked.count("/us-east-1/loop/"), 1);
}

// The tray agent with its services replaced by functions that record their calls. The members
// below act as switches: the functions read them at the time of the call, so a test may change
// them after the agent is made.
class Tray : public ::testing::Test {
protected:
    // A left click on the tray's icon: true once its menu shows.
    static bool openMenu(TrayAgent& agent)
    {
        // The signal is emitted by hand because the offscreen platform has no tray to click. It
        // takes the same path as a left click, through the slot that pops up the menu.
        emit agent.trayIcon()->activated(QSystemTrayIcon::Trigger);
        return vorn::test::processEventsUntil([&] { return agent.menu()->isVisible(); }, 2000);
    }
    // The S3 folder mounted, as the folder's link in the home folder shows.
    void linkTheMountedFolder()
    {
        // A real folder with a link to it, as opposed to a plain folder named "s3": deleting the
        // target later leaves a dangling link, which is how an ended mount looks to the agent.
        ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("mounted"))));
        ASSERT_TRUE(QFile::link(home.path(QStringLiteral("mounted")), home.path(QStringLiteral("s3"))));
    }
    TrayAgent::Services services()
    {
        TrayAgent::Services made;
        // Runs notShown inside the call when no file manager is meant to answer, so the message
        // that follows is there as soon as the link has been handled.
        made.links.reveal = [this](const QString& path, bool, std::function<void()> notShown) {
            revealed.append(path);
            if (!fileManagerAnswers)
                notShown();
        };
        made.links.addBucket = [](const QString&, const QString&) { return false; };
        // The links these tests handle exist below ~/s3, so they are shown without a probe and
        // this address is not needed.
        made.links.endpointTemplate = QStringLiteral("http://127.0.0.1:9");
        // The agent calls this on a pool thread. The recorded actions are therefore read after
        // actionFinished, which is emitted on the main thread once the run is over.
        made.runAction = [this](const QString& name, const QString& path) -> std::pair<bool, QString> {
            actions.append(name + u' ' + path);
            if (actionsFail)
                return {false, QStringLiteral("the S3 folder did not answer")};
            const QString key = path.mid(path.indexOf(QStringLiteral("/b/")) + 3);
            return {true, (name == u"copy-arn" ? QStringLiteral("arn:aws:s3:::b/") : QStringLiteral("s3://b/")) + key};
        };
        made.chooseItems = [this](const QString&, bool folder) { return folder ? QStringList{chosenFolder} : chosenFiles; };
        // Marks a warning in the recorded text, so that a failure and a confirmation with the same
        // title can be told apart.
        made.showMessage = [this](const QString& title, const QString& body, QSystemTrayIcon::MessageIcon icon) {
            messages.append((icon == QSystemTrayIcon::Warning ? QStringLiteral("warning ") : QString()) + title + QStringLiteral(": ") + body);
        };
        return made;
    }

    // The offscreen platform has no tray: Qt's tray icon warns about it.
    vorn::test::CapturedMessages noTray;
    Home home;
    QStringList revealed;
    QStringList actions;
    QStringList messages;
    bool actionsFail = false;
    bool fileManagerAnswers = true;
    // These paths need not exist: the agent passes them on as text, and the replaced action merely
    // records them.
    QStringList chosenFiles = {QStringLiteral("/home/user/s3/b/chosen.txt")};
    QString chosenFolder = QStringLiteral("/home/user/s3/b");
};

TEST_F(Tray, TheMenuSaysTheAgentIsActiveAndOffersTheFoldersActions)
{
    TrayAgent agent(services());
    agent.start();
    ASSERT_TRUE(agent.menu());
    QStringList entries;
    // The letters that the agent gives its entries are part of their texts, so they are taken off
    // before the comparison. Disabled entries are listed too, which is why the whole menu appears
    // here without a ~/s3.
    for (QAction* action : agent.menu()->actions())
        if (!action->isSeparator())
            entries.append(vorn::withoutAcceleratorLetter(action->text()));
    EXPECT_THAT(entries, ElementsAre(QStringLiteral("S3 Handler \u2713 Active"), QStringLiteral("Open S3 Folder"),
                             QStringLiteral("Refresh a Folder\u2026"), QStringLiteral("Cancel a Download\u2026"),
                             QStringLiteral("Copy ARN\u2026"), QStringLiteral("Copy S3 Path\u2026"),
                             QStringLiteral("Open s3:// Link from Clipboard")));
    // The first entry is a statement and not a command, so it stays disabled even where the folder
    // is there.
    EXPECT_FALSE(agent.menu()->actions().first()->isEnabled());
    EXPECT_EQ(agent.trayIcon()->toolTip(), QStringLiteral("S3 URL Handler - Ready to intercept s3:// links"));
    EXPECT_EQ(vorn::test::entriesWithoutTheirOwnLetter(*agent.menu()), QStringList()) << "every entry shows a letter of its own";
}

// With the menu open, an entry's letter chooses it, as in every menu.
TEST_F(Tray, AnEntrysLetterChoosesItInTheOpenMenu)
{
    // The link must exist before the menu opens, or the folder's entries would be disabled and
    // their letters would choose nothing. The macro is needed because an ASSERT inside the helper
    // leaves just the helper.
    ASSERT_NO_FATAL_FAILURE(linkTheMountedFolder());
    TrayAgent agent(services());
    agent.start();
    ASSERT_TRUE(openMenu(agent));
    QAction* copy = nullptr;
    for (QAction* action : agent.menu()->actions())
        if (vorn::withoutAcceleratorLetter(action->text()) == QStringLiteral("Copy S3 Path\u2026"))
            copy = action;
    ASSERT_TRUE(copy);
    // The letter is read from the entry and not written here, so the test holds when the letters
    // are dealt out differently.
    const QChar letter = vorn::acceleratorLetter(copy->text());
    ASSERT_FALSE(letter.isNull());
    vorn::test::SignalRecorder<QString, bool> finished(&agent, &TrayAgent::actionFinished);
    // Qt's key codes for A to Z are the codes of the capital letters, so an "s" is raised to "S"
    // and used as Qt::Key_S.
    QTest::keyClick(agent.menu(), Qt::Key(letter.toUpper().unicode()));
    // The action runs on the pool, so its end is awaited; the menu, by contrast, closes with the
    // key itself.
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return finished.count() == 1; }, 5000)) << "the letter ran no entry";
    EXPECT_EQ(finished.last(), std::make_tuple(QStringLiteral("copy-s3-path"), true));
    EXPECT_FALSE(agent.menu()->isVisible());
}

// With the menu open, the arrows go along the entries it offers and
// Return chooses the one they are on, as in every menu.
TEST_F(Tray, TheArrowsAndReturnChooseAnEntryInTheOpenMenu)
{
    ASSERT_NO_FATAL_FAILURE(linkTheMountedFolder());
    TrayAgent agent(services());
    agent.start();
    ASSERT_TRUE(openMenu(agent));
    // No entry is active when the menu has just opened, so the pointer is tested before its text
    // is read.
    const auto onCopyPath = [&] {
        return agent.menu()->activeAction()
            && vorn::withoutAcceleratorLetter(agent.menu()->activeAction()->text()) == QStringLiteral("Copy S3 Path\u2026");
    };
    // Ten steps are more than the menu's seven entries, so a Down key that never arrives ends the
    // loop, and the next check fails instead of the test hanging.
    for (int step = 0; step < 10 && !onCopyPath(); ++step)
        QTest::keyClick(agent.menu(), Qt::Key_Down);
    ASSERT_TRUE(onCopyPath()) << "Down never reaches Copy S3 Path";
    vorn::test::SignalRecorder<QString, bool> finished(&agent, &TrayAgent::actionFinished);
    QTest::keyClick(agent.menu(), Qt::Key_Return);
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return finished.count() == 1; }, 5000)) << "Return ran no entry";
    EXPECT_EQ(finished.last(), std::make_tuple(QStringLiteral("copy-s3-path"), true));
}

// The windows the agent shows, each opened from the menu by its entry's
// letter: the chooser of the items an action runs on (files, a folder) and
// the alert of a clipboard without a link. Each shows with the keyboard in
// it, its default button drawn focused when Tab is on it, and Escape closes
// it, running nothing; the alert's Tab chain is walked (every control
// reached, in reading order, none keeping Tab). The choosers are the
// toolkit's own file dialog, whose chain is the toolkit's: their places
// list and List View button show the focus.
TEST_F(Tray, EveryWindowItShowsTakesTheKeysAndEscapeClosesIt)
{
    // The choosers start at ~/s3, so the link has to lead to a real folder, here with one bucket
    // in it.
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("mounted/b"))));
    ASSERT_TRUE(QFile::link(home.path(QStringLiteral("mounted")), home.path(QStringLiteral("s3"))));
    TrayAgent::Services real = services();
    // An empty function makes the agent's constructor put in its own file dialogs. The action
    // stays the recorded one, so nothing reaches a real folder.
    real.chooseItems = {}; // the agent's own choosers
    TrayAgent agent(std::move(real));
    agent.start();
    // `walked` chooses the check for a window: true walks its whole Tab chain, false looks at the
    // two controls of the toolkit's file dialog.
    struct Shown {
        QString entry;
        QString window;
        bool walked;
    };
    const std::vector<Shown> windows{{QStringLiteral("Copy S3 Path\u2026"), QStringLiteral("the files' chooser"), false},
        {QStringLiteral("Refresh a Folder\u2026"), QStringLiteral("the folder's chooser"), false},
        {QStringLiteral("Open s3:// Link from Clipboard"), QStringLiteral("the Invalid URL alert"), true}};
    // Without a link on the clipboard the third entry has to bring the alert.
    QGuiApplication::clipboard()->setText(QStringLiteral("not a link"));
    // The window's default button with the keyboard, as Tab leaves it there,
    // looks otherwise than with the keyboard elsewhere.
    const auto defaultButtonShowsFocus = [](QWidget& modal) -> QString {
        QPushButton* button = nullptr;
        for (QPushButton* each : modal.findChildren<QPushButton*>())
            if (each->isDefault() && each->isVisible() && each->isEnabled())
                button = each;
        // (The files' chooser offers its Open only once a file is chosen.)
        QWidget* other = nullptr;
        for (QWidget* each : modal.findChildren<QWidget*>())
            if (!other && !qobject_cast<QPushButton*>(each) && each->isVisible() && each->isEnabled() && (each->focusPolicy() & Qt::TabFocus))
                other = each;
        // Nothing to compare when there is no usable default button, or no other control to move
        // the keyboard to; an empty text means no fault.
        if (!button || !other)
            return {};
        // The focus is given for the reason Tab would give, since a control may draw itself
        // differently when a click gave it the focus. The events are drained before the picture is
        // taken so that the change has been handled.
        button->setFocus(Qt::TabFocusReason);
        vorn::test::drainEvents();
        const QImage focused = button->grab().toImage();
        other->setFocus(Qt::TabFocusReason);
        vorn::test::drainEvents();
        // Two equal pictures mean that the focus cannot be seen on the button, and that is
        // returned as the fault.
        return button->grab().toImage() != focused ? QString() : QStringLiteral("its default button %1 shows no focus").arg(vorn::withoutAcceleratorLetter(button->text()));
    };
    // A chooser's places list and its List View button, each given the
    // keyboard as Tab gives it, look clearly otherwise than without it (the
    // style's ring: at least the length of the control's sides).
    const auto placesAndListViewShowFocus = [](QWidget& modal) -> QStringList {
        QStringList blank;
        // The place where the keyboard waits while a control is pictured without it. The names
        // looked up here are those the toolkit's own dialog gives its parts.
        QWidget* other = modal.findChild<QWidget*>(QStringLiteral("fileNameEdit"));
        for (const char* name : {"sidebar", "listModeButton"}) {
            QWidget* stop = modal.findChild<QWidget*>(QString::fromLatin1(name));
            if (!stop || !stop->isVisible() || !other) {
                blank << QStringLiteral("no %1 shows").arg(QString::fromLatin1(name));
                continue;
            }
            other->setFocus(Qt::TabFocusReason);
            vorn::test::drainEvents();
            const QImage before = stop->grab().toImage();
            stop->setFocus(Qt::TabFocusReason);
            vorn::test::drainEvents();
            const QImage after = stop->grab().toImage();
            int changed = 0;
            for (int y = 0; y < std::min(before.height(), after.height()); ++y)
                for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
                    const QRgb one = before.pixel(x, y), two = after.pixel(x, y);
                    // A pixel counts as changed when its red, green or blue moves by more than 64:
                    // from 200 to 120 counts, from 200 to 180 does not. Slight shading is thereby
                    // left out.
                    changed += std::max({std::abs(qRed(one) - qRed(two)), std::abs(qGreen(one) - qGreen(two)), std::abs(qBlue(one) - qBlue(two))}) > 64;
                }
            // The limit is the width plus the height. A button of 30 by 30 needs 60 changed
            // pixels, and a ring one pixel wide around it has 116, so a full ring passes while a
            // few stray pixels do not.
            if (changed < stop->width() + stop->height())
                blank << QStringLiteral("%1 shows no focus").arg(stop->accessibleName().isEmpty() ? QString::fromLatin1(name) : stop->accessibleName());
        }
        // Leaves the keyboard in the file name field, so that the Escape sent next starts from an
        // ordinary place in the dialog.
        other->setFocus(Qt::TabFocusReason);
        return blank;
    };
    // Faults are gathered over the three windows and compared at the end, so one run names them
    // all and not just the first.
    QStringList faults;
    for (const Shown& shown : windows) {
        // Opened again for each window, because choosing an entry closes the menu.
        ASSERT_TRUE(openMenu(agent));
        QAction* entry = nullptr;
        for (QAction* action : agent.menu()->actions())
            if (vorn::withoutAcceleratorLetter(action->text()) == shown.entry)
                entry = action;
        ASSERT_TRUE(entry && entry->isEnabled()) << shown.entry.toStdString();
        // The window runs a loop of its own: answered from a timer once it
        // shows with the keyboard in it.
        bool answered = false;
        // Set by the timer once the window holds the keyboard, and checked after it has closed: a
        // window that closed without ever having it is a failure too.
        bool withTheKeyboard = false;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QWidget* focus = QApplication::focusWidget();
            // Waits for a visible modal window with the focus on one of its own controls. Until
            // then the tick does nothing and the next one looks again; after the answer later
            // ticks are ignored.
            if (answered || !modal || !modal->isVisible() || !focus || !modal->isAncestorOf(focus))
                return;
            withTheKeyboard = true;
            if (const QString fault = defaultButtonShowsFocus(*modal); !fault.isEmpty())
                faults << QStringLiteral("%1: %2").arg(shown.window, fault);
            if (shown.walked)
                for (const QString& fault : vorn::test::tabChainFaults(modal))
                    faults << QStringLiteral("%1: %2").arg(shown.window, fault);
            else
                for (const QString& fault : placesAndListViewShowFocus(*modal))
                    faults << QStringLiteral("%1: %2").arg(shown.window, fault);
            // Sent to the control that has the focus, as a real key press would be; the window has
            // to close from there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            answered = true;
        });
        watch.start();
        // A window that never takes the keyboard is closed after a while.
        QTimer::singleShot(8000, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !answered)
                modal->close();
        });
        vorn::test::SignalRecorder<QString, bool> finished(&agent, &TrayAgent::actionFinished);
        // This call can last as long as the window is open, because the entry runs the window's
        // own loop inside the key press. The timer therefore has to be running before it.
        QTest::keyClick(agent.menu(), Qt::Key(vorn::acceleratorLetter(entry->text()).toUpper().unicode()));
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return !QApplication::activeModalWidget(); }, 10000))
            << shown.window.toStdString() << ": Escape left it open";
        EXPECT_TRUE(withTheKeyboard) << shown.window.toStdString() << " shows without the keyboard";
        vorn::test::drainEvents();
        // A cancelled chooser gives an empty list, and runAction() returns before it starts
        // anything, so no actionFinished may come.
        EXPECT_EQ(finished.count(), 0) << shown.window.toStdString() << ": Escape ran the action";
    }
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
}

TEST_F(Tray, TheFoldersEntriesAreOfferedOnlyWhileTheFolderIsThere)
{
    TrayAgent agent(services());
    agent.start();
    // Reads the menu anew at each call, so the same question can be asked before the folder
    // exists, while it does and after it has gone.
    const auto enabledEntries = [&] {
        QStringList enabled;
        for (QAction* action : agent.menu()->actions())
            if (!action->isSeparator() && action->isEnabled())
                enabled.append(vorn::withoutAcceleratorLetter(action->text()));
        return enabled;
    };
    EXPECT_THAT(enabledEntries(), ElementsAre(QStringLiteral("Open s3:// Link from Clipboard"))) << "no ~/s3: no door into it";

    // The application mounts the folder and makes the link; the menu opens again.
    ASSERT_NO_FATAL_FAILURE(linkTheMountedFolder());
    // Emitting the signal stands for opening the menu: it is what makes the agent look at ~/s3
    // again. Without it the entries would keep the state they got in start().
    emit agent.menu()->aboutToShow();
    EXPECT_THAT(enabledEntries(), ElementsAre(QStringLiteral("Open S3 Folder"), QStringLiteral("Refresh a Folder\u2026"),
                                      QStringLiteral("Cancel a Download\u2026"), QStringLiteral("Copy ARN\u2026"),
                                      QStringLiteral("Copy S3 Path\u2026"), QStringLiteral("Open s3:// Link from Clipboard")));

    // The folder ends (its mount point is gone): the link dangles.
    ASSERT_TRUE(QDir(home.path(QStringLiteral("mounted"))).removeRecursively());
    emit agent.menu()->aboutToShow();
    EXPECT_THAT(enabledEntries(), ElementsAre(QStringLiteral("Open s3:// Link from Clipboard")));
}

// Runs the action and waits for the folder's answer.
void runAndWait(TrayAgent& agent, const QString& name, const QString& title, bool folder)
{
    // Connected before the action starts, so that even a quick answer is counted.
    vorn::test::SignalRecorder<QString, bool> finished(&agent, &TrayAgent::actionFinished);
    agent.runAction(name, title, folder);
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return finished.count() == 1; }, 5000)) << name.toStdString();
}

TEST_F(Tray, ActionsRunOnTheChosenItemAndCopiesReachTheClipboardAndSaySo)
{
    TrayAgent agent(services());
    agent.start();
    runAndWait(agent, QStringLiteral("copy-s3-path"), QStringLiteral("Copy S3 Path"), false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("s3://b/chosen.txt"));
    // The second copy follows within the two seconds of the first one's flash, so two flashes are
    // under way from here on.
    runAndWait(agent, QStringLiteral("copy-arn"), QStringLiteral("Copy ARN"), false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("arn:aws:s3:::b/chosen.txt"));
    runAndWait(agent, QStringLiteral("refresh"), QStringLiteral("Refresh"), true);
    // Read after the three actions have finished, in the order in which they ran. The refresh goes
    // to the chosen folder, the copies to the chosen file.
    EXPECT_THAT(actions, ElementsAre(QStringLiteral("copy-s3-path /home/user/s3/b/chosen.txt"),
                             QStringLiteral("copy-arn /home/user/s3/b/chosen.txt"), QStringLiteral("refresh /home/user/s3/b")));
    EXPECT_THAT(messages, ElementsAre(QStringLiteral("S3 Path Copied: s3://b/chosen.txt"),
                              QStringLiteral("ARN Copied: arn:aws:s3:::b/chosen.txt")))
        << "each copy says what went to the clipboard; a refresh shows for itself";
    // The icon says so too, whether the desktop shows messages or not.
    EXPECT_EQ(agent.trayIcon()->icon().pixmap(64, 64).toImage(), TrayAgent::titleIcon(QStringLiteral("S3 \u2713")).pixmap(64, 64).toImage());
    // The refresh in between neither flashes nor changes the tool tip, so the last copy is still
    // the one named.
    EXPECT_EQ(agent.trayIcon()->toolTip(), QStringLiteral("ARN Copied: arn:aws:s3:::b/chosen.txt"));
    // The first copy's timer finds 1 where the count is 2 and leaves the icon alone. The second
    // finds its own number, sets the count to 0 and puts the icon and the tool tip back.
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return !agent.isFlashing(); }, 4000));
    EXPECT_EQ(agent.trayIcon()->toolTip(), QStringLiteral("S3 URL Handler - Ready to intercept s3:// links"));
    EXPECT_EQ(agent.trayIcon()->icon().pixmap(64, 64).toImage(), TrayAgent::titleIcon(QStringLiteral("S3")).pixmap(64, 64).toImage());

    messages.clear();
    actionsFail = true;
    // A known text on the clipboard shows afterwards that a failed copy did not overwrite it.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    runAndWait(agent, QStringLiteral("copy-s3-path"), QStringLiteral("Copy S3 Path"), false);
    EXPECT_THAT(messages, ElementsAre(QStringLiteral("warning Copy S3 Path: the S3 folder did not answer")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    // An empty choice is what a cancelled chooser returns.
    chosenFiles.clear();
    agent.runAction(QStringLiteral("copy-arn"), QStringLiteral("Copy ARN"), false);
    vorn::test::processEventsFor(100);
    // The four are the three actions that succeeded and the one that failed; the cancelled one
    // adds none.
    EXPECT_EQ(actions.size(), 4) << "a cancelled choice runs nothing";
}

TEST_F(Tray, ACopyOfSeveralItemsPutsOneLinePerItemOnTheClipboard)
{
    TrayAgent agent(services());
    agent.start();
    // The files lie at different depths, so the order of the lines and the whole key of each can
    // be checked.
    chosenFiles = {QStringLiteral("/home/user/s3/b/x/y.txt"), QStringLiteral("/home/user/s3/b/z.csv")};
    runAndWait(agent, QStringLiteral("copy-s3-path"), QStringLiteral("Copy S3 Path"), false);
    // The lines are joined with a line feed between them, so two items have exactly one.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("s3://b/x/y.txt\ns3://b/z.csv")) << "no line feed after the last";
    EXPECT_THAT(messages, ElementsAre(QStringLiteral("S3 Path Copied: s3://b/x/y.txt\ns3://b/z.csv")));

    // The first item the folder refuses ends the copy, and the clipboard keeps what it held.
    messages.clear();
    actions.clear();
    actionsFail = true;
    runAndWait(agent, QStringLiteral("copy-arn"), QStringLiteral("Copy ARN"), false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("s3://b/x/y.txt\ns3://b/z.csv"));
    // Two files are still chosen, but the run stops at the first failure, so the second is not
    // tried.
    EXPECT_EQ(actions.size(), 1);
    EXPECT_THAT(messages, ElementsAre(QStringLiteral("warning Copy ARN: the S3 folder did not answer")));
}

TEST_F(Tray, TheMenuOpensWhileTheFolderIsStillRefreshing)
{
    // The folder answers a refresh once it has listed the folder again.
    QSemaphore listed;
    TrayAgent::Services slow = services();
    // Holds the pool thread until the test releases it, which keeps the refresh unfinished for as
    // long as the test needs. The limit of five seconds lets the thread end even if the release
    // never comes.
    slow.runAction = [&listed](const QString&, const QString&) -> std::pair<bool, QString> {
        (void)listed.tryAcquire(1, 5000);
        return {true, {}};
    };
    TrayAgent agent(slow);
    agent.start();
    vorn::test::SignalRecorder<QString, bool> finished(&agent, &TrayAgent::actionFinished);
    QElapsedTimer clock;
    clock.start();
    agent.runAction(QStringLiteral("refresh"), QStringLiteral("Refresh a Folder"), true);
    // If the action ran on the main thread, the call would wait out the five seconds of the
    // semaphore; staying below one second shows that it did not.
    EXPECT_LT(clock.elapsed(), 1000) << "the tray waited for the folder";
    EXPECT_TRUE(openMenu(agent)) << "the menu did not open";
    // The menu came up while the action was still running, and not because it had already ended.
    EXPECT_EQ(finished.count(), 0);
    agent.menu()->hide();
    // Lets the held action return, after which its answer comes back to the main thread as usual.
    // Waiting for it also keeps the semaphore alive until the thread is done with it.
    listed.release();
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return finished.count() == 1; }, 5000));
    EXPECT_EQ(finished.last(), std::make_tuple(QStringLiteral("refresh"), true));
}

TEST_F(Tray, ALeftClickOnTheIconOpensItsMenu)
{
    TrayAgent agent(services());
    agent.start();
    ASSERT_FALSE(agent.menu()->isVisible());
    ASSERT_TRUE(openMenu(agent)) << "the menu did not open";
    // A menu narrower than its hint would cut off its entries.
    EXPECT_GE(agent.menu()->width(), agent.menu()->sizeHint().width());
    EXPECT_FALSE(agent.menu()->actions().first()->isEnabled());
    agent.menu()->hide();

    // Choosing an entry of the menu so opened runs it.
    ASSERT_NO_FATAL_FAILURE(linkTheMountedFolder());
    // The link was made between the two openings. The second one has to notice it, as the check of
    // the copy entry below shows.
    ASSERT_TRUE(openMenu(agent));
    QAction* copy = nullptr;
    for (QAction* action : agent.menu()->actions())
        if (vorn::withoutAcceleratorLetter(action->text()) == QStringLiteral("Copy S3 Path\u2026"))
            copy = action;
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEnabled()) << "the entries were checked as the menu opened";
    vorn::test::SignalRecorder<QString, bool> finished(&agent, &TrayAgent::actionFinished);
    // trigger() does nothing on a disabled entry, so the check that it is enabled comes first.
    copy->trigger();
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return finished.count() == 1; }, 5000));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("s3://b/chosen.txt"));
    EXPECT_THAT(messages, ElementsAre(QStringLiteral("S3 Path Copied: s3://b/chosen.txt")));
    // Hidden by hand, so that a menu still open cannot be taken for the effect of the middle click
    // that follows.
    agent.menu()->hide();

    emit agent.trayIcon()->activated(QSystemTrayIcon::MiddleClick);
    // Nothing is expected to happen, so there is no event to wait for; a short wait gives a wrong
    // opening the time to show.
    vorn::test::processEventsFor(100);
    EXPECT_FALSE(agent.menu()->isVisible()) << "only the left click is taken";
}

TEST_F(Tray, ALinkFlashesTheIconForTwoSeconds)
{
    // The bucket exists in the folder, so the link is shown at once and no probe is involved.
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("s3/b"))));
    TrayAgent agent(services());
    agent.start();
    // Compares what is painted, since the icon is drawn anew from its title each time and two
    // icons cannot be compared as objects.
    const auto shown = [&] { return agent.trayIcon()->icon().pixmap(64, 64).toImage(); };
    const QImage resting = shown();
    EXPECT_EQ(resting, TrayAgent::titleIcon(QStringLiteral("S3")).pixmap(64, 64).toImage());
    // The flash is set within this call, so the checks below need no wait.
    agent.handleS3URL(QUrl(QStringLiteral("s3://b")));
    EXPECT_TRUE(agent.isFlashing());
    EXPECT_EQ(shown(), TrayAgent::titleIcon(QStringLiteral("S3 \u26A1")).pixmap(64, 64).toImage()) << "the title with its flash";
    EXPECT_NE(shown(), resting);
    EXPECT_EQ(agent.trayIcon()->toolTip(), QStringLiteral("S3 URL Handler - Ready to intercept s3:// links"))
        << "the tool tip says what the agent does, flash or not";
    EXPECT_THAT(revealed, ElementsAre(home.path(QStringLiteral("s3/b"))));
    // The flash lasts two seconds and the wait allows four, which leaves room for a slow machine.
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return !agent.isFlashing(); }, 4000));
    EXPECT_EQ(shown(), resting);
    EXPECT_EQ(agent.trayIcon()->toolTip(), QStringLiteral("S3 URL Handler - Ready to intercept s3:// links"));
}

TEST_F(Tray, ALinkNothingCanShowSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("s3/b/dir"))));
    TrayAgent agent(services());
    agent.start();
    // Set after the agent was made; the reveal function reads it when the link is handled.
    fileManagerAnswers = false;
    agent.handleS3URL(QUrl(QStringLiteral("s3://b/dir/")));
    EXPECT_THAT(revealed, ElementsAre(home.path(QStringLiteral("s3/b/dir"))));
    // The refusal runs from the reveal function through couldNotShow() to the message within the
    // one call. The message names the path without the link's trailing slash.
    EXPECT_THAT(messages, ElementsAre(QStringLiteral("warning Cannot Show the Item: No file manager answered, and no "
                                                     "application opens its folder. It is at ")
        + home.path(QStringLiteral("s3/b/dir")) + u'.'));
}

TEST_F(Tray, AClipboardWithoutAnS3LinkBringsTheInvalidUrlAlert)
{
    TrayAgent agent(services());
    agent.start();
    QString alertText;
    // Each text is refused for a reason of its own: a leading space, no s3 scheme, and "s3a",
    // which is accepted on the command line but not from the clipboard, where the scheme must be
    // "s3" exactly.
    for (const QString& text : {QStringLiteral(" s3://b/x"), QStringLiteral("not a url"), QStringLiteral("s3a://b/x")}) {
        QGuiApplication::clipboard()->setText(text);
        // The alert blocks handleClipboardURL() until it is answered, so the answer is arranged
        // beforehand and runs in the alert's own loop.
        QTimer::singleShot(50, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    // The text is taken before accept(), because the alert is a local of the agent
                    // and is gone once the call returns.
                    alertText = box->informativeText();
                    box->accept();
                }
        });
        agent.handleClipboardURL();
        EXPECT_EQ(alertText, QStringLiteral("No valid s3:// URL found in clipboard")) << text.toStdString();
        // Emptied so that the next text has to bring an alert of its own and cannot pass on the
        // words of the last one.
        alertText.clear();
    }
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("s3/b/x"))));
    // The counterpart: a proper link for an item that exists is shown at once, with no alert and
    // so no timer to answer one.
    QGuiApplication::clipboard()->setText(QStringLiteral("s3://b/x"));
    agent.handleClipboardURL();
    EXPECT_THAT(revealed, ElementsAre(home.path(QStringLiteral("s3/b/x"))));
}

} // namespace
