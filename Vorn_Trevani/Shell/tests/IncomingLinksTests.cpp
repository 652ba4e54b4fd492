// Links and files from outside: sign-in codes only for a sign-in that waits
// for one, "s3" links only inside their bucket, files opened by kind, other
// links refused.

#include "ShellTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Shell/FileRevealer.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include <QDir>

#include <functional>
#include <vector>

#include <sys/stat.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Answers isSignInPending from a plain public flag, so a row of a test table can switch between
// waiting and not waiting without a real sign-in being started.
class PendingSignIn final : public SignInRequests {
public:
    bool isSignInPending() const override { return pending; }
    bool pending = false;
};

// The fixture turns the effects a link can have into something countable: posted codes, URLs
// passed to Google sign-in, requests for the account settings and paths shown by the revealer.
// Alerts and documents come from the ShellTest base.
class IncomingLinksTest : public ShellTest {
protected:
    IncomingLinksTest()
    {
        // A notification that carries no code is recorded as "?", so it fails the comparison with
        // the expected list instead of passing for silence.
        NotificationCenter::shared().addObserver(NotificationNames::loginWithCode(), &context,
            [this](const Notification& notification) { codes.append(notification.string(NotificationKeys::code()).value_or("?")); });
    }
    // Each call builds a new router, but its services point back at the fixture's members. A
    // change to signIn.pending or mounted therefore takes effect without rebuilding anything, and
    // the recorders keep adding up over several calls until a test clears them.
    IncomingLinks links(bool withSignIn = true)
    {
        IncomingLinks::Services services;
        services.appController = controller.get();
        // A null pointer stands for a build that has no sign-in. In that case even a link with a
        // code has to be refused.
        services.signIn = withSignIn ? &signIn : nullptr;
        services.revealer = &revealer;
        // The flag is read when the location is asked for, not when the router is built. The
        // returned path is not checked for existence, so a test has to create the S3 folder itself
        // if it needs files there.
        services.s3Location = [this]() -> std::optional<QString> {
            if (!mounted)
                return std::nullopt;
            return folder.filePath("S3");
        };
        services.googleSignIn = [this](const QUrl& url) {
            google.append(url.toString());
            return true;
        };
        services.showAccountSettings = [this] { ++settingsShown; };
        return IncomingLinks(services);
    }

    QObject context;
    QStringList codes;
    QStringList google;
    PendingSignIn signIn;
    RecordingRevealer revealer;
    bool mounted = true;
    int settingsShown = 0;
};

} // namespace

// Each row is routed once and checked three ways: the return value, the codes posted and the URLs
// given to Google. The second row repeats the first with no sign-in waiting, and the same link
// must then be unhandled and post nothing. While a sign-in waits, a link without a usable code
// goes to Google instead, and so does "/login/?code=ABC", whose path differs from "/login" by the
// last slash.
TEST_F(IncomingLinksTest, ASignInCodeIsTakenOnlyWhileOurSignInWaitsForIt)
{
    const struct {
        const char* url;
        bool pending;
        bool handled;
        const char* code;    // posted, or nullptr
        bool toGoogle;
    } cases[] = {
        {"vorntrevani://login?code=123456", true, true, "123456", false},
        {"vorntrevani://login?code=123456", false, false, nullptr, false},
        {"https://vorntrevani.com/login?code=ABC", true, true, "ABC", false},
        {"https://vorntrevani.com/login/?code=ABC", true, true, nullptr, true},
        {"vorntrevani://login", true, true, nullptr, true},
        {"vorntrevani://login?code=", true, true, nullptr, true},
        {"vorntrevani://oauth?state=1", true, true, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // All rows share one fixture, so what the row before recorded has to go first, or a code
        // posted earlier would be counted again here.
        codes.clear();
        google.clear();
        signIn.pending = c.pending;
        EXPECT_EQ(links().routeURL(QUrl(QString::fromUtf8(c.url))), c.handled);
        EXPECT_EQ(codes, c.code ? QStringList{QString::fromUtf8(c.code)} : QStringList());
        EXPECT_EQ(google.size(), c.toGoogle ? 1 : 0);
    }
    codes.clear();
    EXPECT_FALSE(links(false).routeURL(QUrl("vorntrevani://login?code=1"))) << "no sign-in in this build: refused";
    EXPECT_TRUE(codes.isEmpty());
}

TEST_F(IncomingLinksTest, TheAccountSettingsLinkShowsThemAndNothingElseDoes)
{
    links().openURLs({QUrl(QLatin1String(IncomingLinks::accountSettingsLink))});
    EXPECT_EQ(settingsShown, 1);
    // These links differ from the right one in the last part of the path, in having no such part,
    // or in the scheme. Only the counter is checked, since the point is that none of them raises
    // it above 1.
    for (const char* other : {"vorntrevani://settings/other", "vorntrevani://settings", "https://vorntrevani.com/settings/accounts"}) {
        links().routeURL(QUrl(QString::fromLatin1(other)));
        EXPECT_EQ(settingsShown, 1) << other;
    }
    // With no callback set for the settings there is nobody to show them, so the same link must
    // come back as not handled rather than call an empty function.
    IncomingLinks::Services none;
    EXPECT_FALSE(IncomingLinks(none).routeURL(QUrl(QLatin1String(IncomingLinks::accountSettingsLink))));
}

TEST(IncomingLinksS3, APathIsNormalisedAndMustStayInsideItsBucket)
{
    const QString root = QStringLiteral("/mnt/S3");
    const struct {
        const char* url;
        const char* local; // nullptr: refused
    } cases[] = {
        {"s3://sales", "/mnt/S3/sales"},
        {"s3://sales/", "/mnt/S3/sales"},
        {"s3://sales/2024/q1.parquet", "/mnt/S3/sales/2024/q1.parquet"},
        {"s3://sales//2024/./q1.parquet", "/mnt/S3/sales/2024/q1.parquet"},
        {"s3://sales/2024/../q1.parquet", "/mnt/S3/sales/q1.parquet"},
        {"s3://sales/my%20report.csv", "/mnt/S3/sales/my report.csv"},
        {"s3://sales/../costs/secret.csv", nullptr},
        {"s3://sales/%2e%2e/%2e%2e/etc/passwd", nullptr},
        {"s3://sales/a/../../..", nullptr},
        {"s3://sales/a%00b", nullptr},
        {"s3:///no-bucket.csv", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<QString> local = IncomingLinks::s3LocalPath(QUrl(QString::fromUtf8(c.url)), root);
        if (c.local) {
            // This has to be an ASSERT: the next line dereferences the optional, which must not
            // happen when it is empty.
            ASSERT_TRUE(local);
            EXPECT_EQ(*local, QString::fromUtf8(c.local));
        } else {
            // The text after << is evaluated only if the expectation fails, which means local
            // holds a value, so the dereference never meets an empty optional.
            EXPECT_FALSE(local) << local->toStdString();
        }
    }
}

TEST_F(IncomingLinksTest, AnS3ObjectIsShownInTheMountedLocation)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("S3/sales/2024"));
    file("S3/sales/2024/q1.csv");
    const QString bucket = folder.filePath("S3/sales");
    // Four links in one call leave three records, in the order of the links. q1.csv exists and is
    // recorded as a file. q2.csv does not exist on disk, so it is recorded as a folder, with the
    // object's own path. The last link leaves its bucket and adds no record and no alert, yet it
    // does not stop the others from being shown.
    links().openURLs({QUrl("s3://sales"), QUrl("s3://sales/2024/q1.csv"), QUrl("s3://sales/2024/q2.csv"),
        QUrl("s3://sales/../../outside")});
    EXPECT_EQ(revealer.shown, (std::vector<QString>{"folder " + bucket, "file " + bucket + "/2024/q1.csv",
                                  "folder " + bucket + "/2024/q2.csv"}))
        << "an object not fetched yet shows as its folder; a path leaving the bucket shows nothing";

    EXPECT_TRUE(environment.alerts.presented().isEmpty());

    // From here on the s3Location callback returns nullopt, although the folder and its file are
    // still on disk. What counts is the answer of the callback, not whether the path exists.
    mounted = false;
    revealer.shown.clear();
    // The answer has to be scripted before the call, because the alert is presented and answered
    // while openS3URL runs.
    environment.alerts.answer("OK");
    links().openS3URL(QUrl("s3://sales/2024/q1.csv"));
    EXPECT_TRUE(revealer.shown.empty()) << "nothing without the mounted location";
    ASSERT_EQ(environment.alerts.presented().size(), 1) << "but it says so";
    EXPECT_EQ(environment.alerts.presented().front().message, QStringLiteral("\u201cs3://sales/2024/q1.csv\u201d cannot be shown"));
    EXPECT_EQ(environment.alerts.presented().front().informativeText,
        QStringLiteral("The S3 folder is not mounted. It is mounted while an AWS account in Settings \u203a External Accounts "
                       "can sign in."));
}

TEST_F(IncomingLinksTest, AnS3LinkThatComesBeforeTheFolderIsMountedWaitsForIt)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("S3/sales/2024"));
    file("S3/sales/2024/q1.csv");
    IncomingLinks::Services services;
    services.appController = controller.get();
    services.revealer = &revealer;
    std::vector<std::function<void(std::optional<QString>)>> waiting;
    // Instead of answering, the service keeps each continuation in a list. The test thus decides
    // when the folder appears, and for which link.
    services.awaitS3Location = [&waiting](std::function<void(std::optional<QString>)> then) { waiting.push_back(std::move(then)); };
    {
        // The link is handled as the application starts, the folder mounted later.
        IncomingLinks links(services);
        // The router is destroyed at the end of this block, before a continuation has run. What is
        // passed to awaitS3Location must therefore carry all it needs by itself and may not refer
        // back to the IncomingLinks object.
        links.openURLs({QUrl("s3://sales/2024/q1.csv"), QUrl("s3://sales/2024/q2.csv")});
    }
    EXPECT_TRUE(revealer.shown.empty()) << "nothing is shown before the folder is there";
    ASSERT_EQ(waiting.size(), 2u);
    // Each link waits with its own continuation. Running the first one shows q1.csv alone, while
    // q2.csv stays silent until its own answer comes.
    waiting[0](folder.filePath("S3"));
    EXPECT_EQ(revealer.shown, (std::vector<QString>{"file " + folder.filePath("S3/sales/2024/q1.csv")}))
        << "the file is selected in its folder once the folder is mounted";

    // The folder that never came: said so.
    environment.alerts.answer("OK");
    waiting[1](std::nullopt);
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    EXPECT_EQ(environment.alerts.presented().front().message, QStringLiteral("\u201cs3://sales/2024/q2.csv\u201d cannot be shown"));
}

TEST_F(IncomingLinksTest, AnS3ItemNoFileManagerCanShowIsSaidSoAndAFileCanBeOpenedInstead)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("S3/sales/2024"));
    const QString csv = file("S3/sales/2024/q1.csv");
    // The revealer still records what it was asked to show but reports that no file manager
    // answered. This is why both requests appear in the list at the end, even though neither was
    // really shown.
    revealer.fileManagerAnswers = false;

    environment.alerts.answer("OK");
    links().openS3URL(QUrl("s3://sales/2024"));
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    const Alert folderAlert = environment.alerts.presented().back();
    EXPECT_EQ(folderAlert.message, QStringLiteral("\u201cs3://sales/2024\u201d cannot be shown"));
    EXPECT_EQ(folderAlert.informativeText, "No file manager answered, and no application opens its folder. It is at "
            + folder.filePath("S3/sales/2024") + ".");
    EXPECT_EQ(folderAlert.buttons, QStringList{"OK"}) << "a folder is nothing to open here";

    // The second link names a data file, so its alert has one more button, and the scripted answer
    // presses it. The alerts add up over the test, hence two are expected below and the newest is
    // read with back().
    environment.alerts.answer("Open in Vorn Trevani");
    links().openS3URL(QUrl("s3://sales/2024/q1.csv"));
    ASSERT_EQ(environment.alerts.presented().size(), 2);
    EXPECT_EQ(environment.alerts.presented().back().buttons, (QStringList{"OK", "Open in Vorn Trevani"}));
    ASSERT_EQ(controller->documents().size(), 1u) << "the data file opens as a frame of a new project";
    // The project exists as soon as the call returns, but its frame arrives later through the
    // event loop, so the test has to wait for it.
    ASSERT_TRUE(processEventsUntil([&] { return controller->documents().front()->frames().size() == 1; }));
    EXPECT_EQ(revealer.shown, (std::vector<QString>{"folder " + folder.filePath("S3/sales/2024"), "file " + csv}));
}

TEST_F(IncomingLinksTest, ArgumentsBecomeLinksOfOursOrAbsolutePaths)
{
    const QString cwd = folder.path();
    // Eight arguments give seven links, because the empty one is dropped. A relative name is
    // resolved against the folder passed in, not the process's own working directory. Only file,
    // s3 and vorntrevani count as schemes here. QUrl alone would read "report:2024.csv" as a link
    // with the scheme "report", and a file of that name could then not be opened.
    const QList<QUrl> urls = IncomingLinks::urlsOfArguments(
        {"data.csv", "/abs/p.vornproj", "file:///x/y.csv", "s3://b/k", "vorntrevani://login?code=1", "report:2024.csv",
            "https://example.com/a.csv", ""},
        cwd);
    ASSERT_EQ(urls.size(), 7);
    EXPECT_EQ(urls[0], QUrl::fromLocalFile(cwd + "/data.csv"));
    EXPECT_EQ(urls[1], QUrl::fromLocalFile("/abs/p.vornproj"));
    EXPECT_EQ(urls[2], QUrl("file:///x/y.csv"));
    EXPECT_EQ(urls[3], QUrl("s3://b/k"));
    EXPECT_EQ(urls[4], QUrl("vorntrevani://login?code=1"));
    EXPECT_EQ(urls[5], QUrl::fromLocalFile(cwd + "/report:2024.csv")) << "a scheme not ours is part of a file name";
    EXPECT_EQ(urls[6], QUrl::fromLocalFile(cwd + "/https://example.com/a.csv"));
}

TEST_F(IncomingLinksTest, AProjectAndTwoDataFilesOpenTheProjectAndOneNewProjectWithTwoFrames)
{
    const QString saved = project("saved.vornproj");
    // The files are sorted by kind before anything opens: the project opens on its own, and both
    // data files go into one new project, although a web link stands between them.
    links().openURLs({QUrl::fromLocalFile(saved), QUrl::fromLocalFile(file("a.csv")), QUrl("https://example.com/b.csv"),
        QUrl::fromLocalFile(file("b.tsv", "x\ty\n1\t2\n"))});
    ASSERT_EQ(controller->documents().size(), 2u);
    Document* project = controller->documents()[0];
    Document* fresh = controller->documents()[1];
    EXPECT_EQ(project->fileName(), saved);
    EXPECT_TRUE(fresh->fileName().isEmpty());
    // Both documents are there at once, but the frames are loaded later. Only their number is
    // awaited, as nothing here fixes which of the two is ready first.
    ASSERT_TRUE(processEventsUntil([&] { return fresh->frames().size() == 2; }));
    EXPECT_TRUE(environment.alerts.presented().isEmpty()) << "a web link is refused without a word";
    // One "Create New Project" for two data files proves that they were collected first, and the
    // order shows the saved project opening before the new one is made.
    EXPECT_EQ(environment.events, (std::vector<QString>{"Open Existing Project", "Create New Project"}));
}

TEST_F(IncomingLinksTest, DroppedFilesThatCannotBeReadAreListedOnceAndMakeNoProject)
{
    const QString pipe = folder.filePath("live.csv");
    // The pipe has a name that ends in .csv, so the extension alone would let it in. Opening a
    // named pipe for reading blocks until somebody writes to it, so the kind of file must be
    // checked before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    environment.alerts.answer("OK");
    // No target project is given, so a readable file would have led to a new one. All three fail
    // for different reasons, and the single alert lists them in the order they were dropped.
    openDroppedURLs({QUrl::fromLocalFile(pipe), QUrl::fromLocalFile(file("notes.txt")),
                        QUrl::fromLocalFile(folder.filePath("gone.csv"))},
        nullptr, *controller);
    EXPECT_TRUE(controller->documents().empty());
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    const Alert& alert = environment.alerts.presented().front();
    EXPECT_EQ(alert.message, QStringLiteral("3 files could not be added."));
    EXPECT_EQ(alert.informativeText,
        QStringLiteral("live.csv: It is not a regular file.\nnotes.txt: Vorn Trevani cannot open files of this kind.\n"
                       "gone.csv: The file does not exist."));
}

TEST_F(IncomingLinksTest, ALinkThatIsNoFileLinkIsNeverReadAsALocalPath)
{
    const QString path = file("a.csv");
    // Its path names a file that exists here: read as a local path, it would open.
    openDroppedURLs({QUrl("https://example.com" + path), QUrl("ftp://host" + path)}, nullptr, *controller);
    // Frames load through the event loop, so a file opened by mistake might show up only after the
    // call. The short wait gives it that chance before the test concludes that nothing opened.
    processEventsFor(50);
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_TRUE(environment.alerts.presented().isEmpty());
}

TEST_F(IncomingLinksTest, DataFilesGoToTheTargetProjectWhenThereIsOne)
{
    Document* target = controller->newDocument();
    // The same call as with a null target, but the frame must land in the given document, and the
    // count of documents stays at one because no new project is made.
    openDroppedURLs({QUrl::fromLocalFile(file("a.csv"))}, target, *controller);
    ASSERT_TRUE(processEventsUntil([&] { return target->frames().size() == 1; }));
    EXPECT_EQ(controller->documents().size(), 1u);
}

// Every "Show in File Manager" of a project (the sidebar's, the jump bar's)
// goes to the file manager, or says why nothing shows the file.
TEST(RevealFileOrSaySo, TheFileManagerShowsTheFileOrTheUserIsTold)
{
    RecordingRevealer revealer;
    ScriptedAlertPresenter alerts;
    revealFileOrSaySo(revealer, alerts, QStringLiteral("/home/ann/data/sales.csv"));
    EXPECT_EQ(revealer.shown, std::vector<QString>{"file /home/ann/data/sales.csv"});
    EXPECT_TRUE(alerts.presented().isEmpty()) << "shown: nothing to say";

    // The same helper now meets a file manager that does not answer. The title of the alert names
    // just the file, while the text below gives the full path, so the user can still find it by
    // hand.
    revealer.fileManagerAnswers = false;
    alerts.answer("OK");
    revealFileOrSaySo(revealer, alerts, QStringLiteral("/home/ann/data/2024.parquet"));
    ASSERT_EQ(alerts.presented().size(), 1);
    EXPECT_EQ(alerts.presented().front().message, QStringLiteral("\u201c2024.parquet\u201d cannot be shown"));
    EXPECT_EQ(alerts.presented().front().informativeText,
        QStringLiteral("No file manager answered, and no application opens its folder. It is at /home/ann/data/2024.parquet."));
}
