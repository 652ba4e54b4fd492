// The daemon's control socket and its mount as outside programs meet them:
// lines of every wrong shape are answered and the folder stays up; a path
// through the ~/s3 link (or any other link) names the folder's item; a
// daemon that dies leaves no dead mount behind, and a dead mount another
// session left is found and removed.

#include "MountedFolder.h"

#include "VornTrevani/S3Folder/S3FolderClient.h"

#include <QLocalSocket>

#include <fuse_lowlevel.h>

#include <sys/wait.h>

#include <gmock/gmock.h>

using namespace vorn::fp::test;
using ::testing::HasSubstr;

namespace {

// One mounted folder serves the tests here, so a test that stops or kills the daemon has to start
// it again.
MountedFolder& folder = MountedFolder::shared();

// One raw line to the control socket and the answer line, parsed.
nlohmann::json answerTo(const QByteArray& line)
{
    const std::optional<QString> socketPath = vorn::s3folder::controlSocketPath();
    EXPECT_TRUE(socketPath);
    QLocalSocket socket;
    socket.connectToServer(*socketPath);
    EXPECT_TRUE(socket.waitForConnected(5000)) << socket.errorString().toStdString();
    // The newline ends the request, and the loop below looks for the same mark at the end of the
    // answer.
    socket.write(line + '\n');
    socket.flush();
    QByteArray answer;
    // Reading goes on in slices of 100 ms until a newline arrives, ten seconds pass or the daemon
    // disconnects.
    QDeadlineTimer deadline(10000);
    while (!answer.endsWith('\n') && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
        if (socket.waitForReadyRead(100))
            answer += socket.readAll();
    // Picks up bytes still buffered when the loop ended because the connection closed.
    answer += socket.readAll();
    try {
        return nlohmann::json::parse(answer.toStdString());
    } catch (const nlohmann::json::exception&) {
        ADD_FAILURE() << "no JSON answer to " << line.toStdString() << ": \"" << answer.toStdString() << "\"";
        return {};
    }
}

using ControlSocket = MountTest;

// Sends each malformed request over its own connection, then checks that a proper request and the
// mount still work.
TEST_F(ControlSocket, LinesOfAnyOtherShapeAreAnsweredAndTheFolderStaysUp)
{
    // Each request is paired with a piece of the error it must get: fields of the wrong type, a
    // missing command, JSON that is no object, an unknown command and JSON that breaks off.
    const std::vector<std::pair<QByteArray, std::string>> lines = {
        {R"({"command":5})", "\"command\" is not a string"},
        {R"({"command":null})", "\"command\" is not a string"},
        {R"({"command":["status"]})", "\"command\" is not a string"},
        {R"({"command":{"status":1}})", "\"command\" is not a string"},
        {R"({})", "no command"},
        {R"([{"command":"status"}])", "not an object"},
        {R"("status")", "not an object"},
        {R"({"command":"action","name":5,"path":"/"})", "\"name\" is not a string"},
        {R"({"command":"action","name":"copy-s3-path","path":{"p":1}})", "\"path\" is not a string"},
        {R"({"command":"addBucket","bucket":7})", "\"bucket\" is not a string"},
        {R"({"command":"addBucket","bucket":"open-data","url":false})", "\"url\" is not a string"},
        {R"({"command":"stop","path":3})", "\"path\" is not a string"},
        {R"({"command":"no such command"})", "unknown command"},
        {R"({"command":)", "not JSON"},
    };
    for (const auto& [line, why] : lines) {
        const nlohmann::json answer = answerTo(line);
        // The default is true, so an answer without "ok" fails here instead of passing for a
        // refusal.
        EXPECT_EQ(answer.value("ok", true), false) << line.toStdString();
        EXPECT_THAT(answer.value("error", std::string()), HasSubstr(why)) << line.toStdString();
        // Checked after each line and fatal, so a crash is reported with the request that caused
        // it.
        ASSERT_TRUE(folder.running()) << "after " << line.toStdString() << ":\n" << folder.log().toStdString();
    }
    // Here the default is false for the same reason: a missing "ok" must not count as success.
    EXPECT_EQ(answerTo(R"({"command":"status"})").value("ok", false), true);
    EXPECT_TRUE(vorn::s3folder::isMounted(folder.mountPoint()));
    EXPECT_THAT(ls(folder, QStringLiteral("alpha")), ::testing::Contains(QStringLiteral("b.csv")));
}

TEST_F(ControlSocket, TheDaemonSaysWhenItListensForMessages)
{
    // An answered request proves that the daemon is already listening before its log is searched
    // for the message.
    EXPECT_EQ(answerTo(R"({"command":"status"})").value("ok", false), true);
    EXPECT_THAT(folder.log().toStdString(), HasSubstr("[Vorn] 🎧 Started listening for notifications in File Provider Extension"));
}

// The same item is named directly, through links to the mount point, a bucket and a subfolder, and
// with dots and doubled slashes in the path. Whatever the spelling, the answer must be the item's
// S3 address.
TEST_F(ControlSocket, AnyPathThatReachesTheFolderNamesItsItem)
{
    QTemporaryDir links;
    const QString home = links.filePath(QStringLiteral("s3"));
    ASSERT_TRUE(QFile::link(folder.mountPoint(), home));
    const QString toBucket = links.filePath(QStringLiteral("alpha-link"));
    ASSERT_TRUE(QFile::link(folder.inFolder(QStringLiteral("alpha")), toBucket));
    QDir().mkpath(links.filePath(QStringLiteral("relative")));
    // A relative target is resolved from the link's own directory: relative/docs leads to
    // s3/alpha/docs beside it, and s3 is itself a link, so two links are followed in a row.
    ASSERT_EQ(::symlink("../s3/alpha/docs", QFile::encodeName(links.filePath(QStringLiteral("relative/docs"))).constData()), 0);
    const std::vector<std::pair<QString, std::string>> paths = {
        {folder.inFolder(QStringLiteral("alpha/b.csv")), "s3://alpha/b.csv"},
        {home + QStringLiteral("/alpha/b.csv"), "s3://alpha/b.csv"},
        {home + QStringLiteral("/alpha/docs/../b.csv"), "s3://alpha/b.csv"},
        {home + QStringLiteral("/./alpha//docs/a.txt"), "s3://alpha/docs/a.txt"},
        {toBucket + QStringLiteral("/docs/a.txt"), "s3://alpha/docs/a.txt"},
        {links.filePath(QStringLiteral("relative/docs/a.txt")), "s3://alpha/docs/a.txt"},
        {home + QStringLiteral("/alpha"), "s3://alpha/"},
    };
    for (const auto& [path, expected] : paths) {
        // Goes through the program's command line, so both the client side and the daemon take
        // part in resolving the path.
        const Ran ran = runProgram(folder.executable(), {QStringLiteral("action"), QStringLiteral("copy-s3-path"), path});
        EXPECT_TRUE(ran.succeeded()) << path.toStdString() << ": " << ran.errors.toStdString();
        EXPECT_EQ(ran.text().trimmed().toStdString(), expected) << path.toStdString();
    }
    // These lie outside whether ".." is taken from the link's directory or from the mount point's
    // parent. The second and third begin inside the folder, so comparing only the start of the
    // path would accept them.
    for (const QString& outside : {links.filePath(QStringLiteral("elsewhere.txt")), home + QStringLiteral("/.."),
             home + QStringLiteral("/alpha/../../s3-other")}) {
        const nlohmann::json answer = answerTo(QByteArray::fromStdString(
            nlohmann::json{{"command", "action"}, {"name", "copy-s3-path"}, {"path", outside.toStdString()}}.dump()));
        EXPECT_EQ(answer.value("ok", true), false) << outside.toStdString();
        EXPECT_THAT(answer.value("error", std::string()), HasSubstr("not an item of the S3 folder")) << outside.toStdString();
    }
}

// A FUSE session mounted at `path` by a child process that then ends
// without unmounting: the mount stays, dead. Needs root (no fusermount3
// in between to clean up).
bool leaveDeadMount(const QString& path)
{
    const pid_t child = ::fork();
    // The child must not return into the test program. It leaves through _exit, which skips the
    // exit handlers and static destructors it inherited from the parent.
    if (child == 0) {
        std::vector<std::string> arguments = {"dead-mount", "-o", "fsname=vorn-dead"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        fuse_args args = FUSE_ARGS_INIT(int(argv.size()), argv.data());
        // No operation is filled in, because the session never serves a request; it only has to be
        // mounted.
        const fuse_lowlevel_ops operations {};
        fuse_session* session = fuse_session_new(&args, &operations, sizeof(operations), nullptr);
        ::_exit(session && fuse_session_mount(session, QFile::encodeName(path).constData()) == 0 ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child ensures that its end of the FUSE connection is closed before the
    // caller looks at the mount. A failed fork gives -1 and is reported as false.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using Mounts = MountTest;

TEST_F(Mounts, ADaemonThatDiesLeavesNoDeadMount)
{
    folder.kill();
    // The mount dies with the daemon, and for a moment it is dead (a stat of
    // it fails "not connected", which isMounted() also answers false to)
    // until fusermount3 notices and takes it away: what must not stay is
    // either state.
    const auto gone = [] {
        // Both checks are needed: isMounted() is false for a dead mount too, so alone it would
        // pass too early.
        return !vorn::s3folder::isMounted(folder.mountPoint()) && !vorn::s3folder::isDeadMount(folder.mountPoint());
    };
    EXPECT_TRUE(eventually(gone, 10000)) << (vorn::s3folder::isDeadMount(folder.mountPoint()) ? "a dead mount stayed"
                                                                                               : "the mount stayed");
    // The plain directory must survive, since it is what the next start mounts on.
    EXPECT_TRUE(QFileInfo(folder.mountPoint()).isDir());
    // Brings the shared folder back for the tests that follow.
    folder.start();
}

TEST_F(Mounts, ADeadMountIsFoundAndRemoved)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a dead mount is made only as root here (fusermount3 would clean it up)";
    QTemporaryDir place;
    const QString path = place.filePath(QStringLiteral("S3"));
    ASSERT_TRUE(QDir().mkpath(path));
    // If no dead mount was made, the checks below would prove nothing, so this and the next line
    // are fatal.
    ASSERT_TRUE(leaveDeadMount(path));
    ASSERT_TRUE(vorn::s3folder::isDeadMount(path));
    // Two counterexamples, a live mount and a plain folder, rule out a check that answers true to
    // everything.
    EXPECT_FALSE(vorn::s3folder::isDeadMount(folder.mountPoint())) << "a live mount is not dead";
    EXPECT_FALSE(vorn::s3folder::isDeadMount(place.path())) << "nor is a plain folder";
    EXPECT_TRUE(vorn::s3folder::unmountFolder(path));
    EXPECT_FALSE(vorn::s3folder::isDeadMount(path));
    // Unmounting takes away the mount alone; the directory under it remains usable.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
