// One running application per user: a later launch hands its links to the
// running one over a private socket, and nothing else may talk to it.

#include "VornTrevani/Shell/SingleInstance.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>

using namespace vorn;
using namespace vorn::test;

namespace {

// Runs a blocking forward on another thread while the main loop serves it.
bool forward(const QString& path, const QStringList& urls, QString* error = nullptr)
{
    // The lambda captures the parameters by reference. That holds because get() below waits for
    // the thread to finish before this function returns.
    auto sent = std::async(std::launch::async, [&] { return forwardToRunningInstance(path, urls, error, 5000); });
    // The zero wait only polls, which leaves this thread free to run the server's events. Blocking
    // here instead would keep the server from answering until the forward timed out. EXPECT is
    // used because ASSERT does not compile in a function that returns a value.
    EXPECT_TRUE(processEventsUntil([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    return sent.get();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Members are initialised in the order they are declared, so folder has to stay above path.
    QString path = folder.filePath("instance");
};

} // namespace

TEST_F(SingleInstanceTest, ALaterLaunchHandsItsLinksToTheRunningOne)
{
    InstanceServer server(path);
    ASSERT_TRUE(server.listen());
    SignalRecorder<QStringList> received(&server, &InstanceServer::messageReceived);

    // The space, the query and the accented letters must arrive exactly as they were sent.
    const QStringList urls{"file:///home/u/Sales Q1.csv", "vorntrevani://login?code=1", "s3://b/k/\u00e9t\u00e9.parquet"};
    EXPECT_TRUE(forward(path, urls));
    // An empty list is still a message. It has to be delivered and acknowledged like any other,
    // which is why two are counted below.
    EXPECT_TRUE(forward(path, {}));
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(std::get<0>(received.emissions()[0]), urls);
    EXPECT_TRUE(std::get<0>(received.emissions()[1]).isEmpty()) << "nothing to open: show yourself";

    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask 077 keeps the group and other bits. Any one of them set would let another account
    // reach the socket.
    EXPECT_EQ(status.st_mode & 077, 0u) << "the socket is the user's alone";

    InstanceServer second(path);
    QString error;
    EXPECT_FALSE(second.listen(&error)) << "one instance listens at a time";
    EXPECT_EQ(received.count(), 2) << "the probe sends nothing";
    EXPECT_TRUE(server.ownsInstanceLock());
    EXPECT_FALSE(second.ownsInstanceLock());
}

TEST_F(SingleInstanceTest, TheInstanceLockStaysWithTheLiveOwnerEvenWithoutItsSocketFile)
{
    // Held by pointer so that the owner can be destroyed in the middle of the test while the later
    // servers are still in scope.
    auto first = std::make_unique<InstanceServer>(path);
    ASSERT_TRUE(first->listen());
    ASSERT_TRUE(first->ownsInstanceLock());
    // Someone removes the socket file: a second launch finds nobody to hand
    // over to, but may not become the application (and write its stores).
    ASSERT_TRUE(QFile::remove(path));
    InstanceServer second(path);
    QString error;
    // The socket path is free now, so only the separate lock can stop this server. The error names
    // the ".owner" file, which shows that the lock was the reason.
    EXPECT_FALSE(second.listen(&error));
    EXPECT_FALSE(second.ownsInstanceLock());
    EXPECT_TRUE(error.contains(u".owner")) << error.toStdString();
    // Once the owner is gone, the next launch owns it.
    first.reset();
    // The second server is still alive at this point. It never obtained the lock, so it does not
    // stand in the way of the third.
    InstanceServer third(path);
    EXPECT_TRUE(third.listen(&error)) << error.toStdString();
    EXPECT_TRUE(third.ownsInstanceLock());
}

TEST_F(SingleInstanceTest, ASocketLeftBehindIsReplacedAndNobodyListeningMeansNoForward)
{
    QString error;
    // Called directly rather than through the helper: with no server running, there is no event
    // loop that has to be kept going.
    EXPECT_FALSE(forwardToRunningInstance(path, {"file:///a.csv"}, &error, 1000));
    EXPECT_FALSE(error.isEmpty());

    // A socket file whose listener is gone, as after a crash.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stale, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // bind creates the socket file, and closing the descriptor does not remove it. The path then
    // exists with nobody behind it, which is what listen has to recognise and replace.
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    InstanceServer server(path);
    EXPECT_TRUE(server.listen(&error)) << error.toStdString();
    EXPECT_TRUE(forward(path, {"file:///a.csv"}));
}

TEST_F(SingleInstanceTest, APeerThatFailsTheCheckOrSendsNonsenseIsDroppedUnheard)
{
    bool acceptPeers = false;
    // The flag is captured by reference, so one running server can first refuse every peer and
    // later accept those of the same user.
    InstanceServer server(path, [&](qintptr descriptor) { return acceptPeers && isSameUserPeer(descriptor); });
    ASSERT_TRUE(server.listen());
    SignalRecorder<QStringList> received(&server, &InstanceServer::messageReceived);
    CapturedMessages warnings;

    QString error;
    EXPECT_FALSE(forward(path, {"file:///a.csv"}, &error));
    EXPECT_EQ(received.count(), 0);

    acceptPeers = true;
    // A message is a four-byte length, highest byte first, followed by JSON. The first sample
    // announces 4294967295 bytes and sends none, the second holds an array where an object is
    // expected (4 + 5 = 9 bytes), and the third has a number among its urls (4 + 12 = 16 bytes).
    // The sizes are passed explicitly because QByteArray would otherwise stop at the first zero
    // byte.
    const QList<QByteArray> nonsense{QByteArray("\xff\xff\xff\xff", 4), QByteArray("\0\0\0\x05[1,2]", 9),
        QByteArray("\0\0\0\x0c{\"urls\":[1]}", 16)};
    for (const QByteArray& message : nonsense) {
        QLocalSocket socket;
        socket.connectToServer(path);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.flush();
        // Client and server share this thread, so running the loop serves both. The client closes
        // nothing itself, and reaching the unconnected state means that the server dropped it.
        ASSERT_TRUE(processEventsUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 10000));
        EXPECT_EQ(socket.read(1), QByteArray()) << "no acknowledgement";
    }
    EXPECT_EQ(received.count(), 0);
    EXPECT_EQ(warnings.messages().size(), 4) << "one refused peer and three messages that do not read";
}

TEST(SingleInstancePeer, TheCredentialsOfAConnectedPeerAreItsUser)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of a socketpair belong to this process, so the peer's user must be the effective
    // user of the test.
    EXPECT_EQ(peerUserId(pair[0]), std::optional<unsigned>(unsigned(::geteuid())));
    EXPECT_TRUE(isSameUserPeer(pair[1]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(peerUserId(-1)) << "a descriptor that is no socket tells nothing";
}

TEST(SingleInstancePath, TheSocketFolderMustBePrivateToTheUser)
{
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // The variable is pointed at a temporary folder, so the test neither uses nor changes the real
    // runtime folder of the user who runs it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const std::optional<QString> path = instanceSocketPath();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, runtime.path() + "/vorn-trevani/instance");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(runtime.path() + "/vorn-trevani").constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ::chmod(QFile::encodeName(runtime.path() + "/vorn-trevani").constData(), 0755);
    QString error;
    // The mode is now 0755, which lets others list and enter the folder. The call that created it
    // a moment ago must refuse it, not quietly tighten it again.
    EXPECT_FALSE(instanceSocketPath(&error)) << "a folder others may enter is refused";
    EXPECT_TRUE(error.contains("not a folder private to this user"));
    qputenv("XDG_RUNTIME_DIR", saved);
}
