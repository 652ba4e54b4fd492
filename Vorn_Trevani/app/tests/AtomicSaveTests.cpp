// A save killed at any instant leaves the old file or the new one: a child
// process saves in a loop and is killed at random points; every time, the file
// on disk must open as one of the projects it was saving.

#include "DocumentTestSupport.h"

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Document/AtomicFileWriter.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/Document.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDir>

#include <sched.h>
#include <sys/mount.h>

#include <csignal>
#include <functional>
#include <string>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A project large enough that writing it takes a while: one big asset.
std::unique_ptr<Document> bigProject(const std::string& folderName)
{
    auto document = std::make_unique<Document>(DocumentServices{}, applicationDocumentFeatures());
    document->setItems({DataFolder::make(document.get(), folderName)});
    QByteArray payload(6 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < payload.size(); i += 4) {
        const quint32 word = QRandomGenerator::global()->generate();
        std::memcpy(payload.data() + i, &word, 4);
    }
    assetStore(*document)->store(DocumentAsset{DocumentAsset::sha256Hex(payload), payload, "image/png", 1, 1});
    return document;
}

// Saves in turn until killed, telling the parent through `marks` when each
// save starts ('s') and ends ('e').
[[noreturn]] void saveUntilKilled(const QString& path, const QByteArray& a, const QByteArray& b, int marks)
{
    for (unsigned n = 0;; ++n) {
        (void)!::write(marks, "s", 1);
        (void)writeFileAtomically(path, n % 2 ? a : b);
        (void)!::write(marks, "e", 1);
    }
}

} // namespace

TEST(AtomicSave, KilledSavesNeverLeaveABrokenFile)
{
    RecordingEnvironment environment;
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Killed.vornproj"));

    auto first = bigProject("first");
    auto second = bigProject("second");
    const QByteArray firstData = first->projectData();
    const QByteArray secondData = second->projectData();
    ASSERT_TRUE(writeFileAtomically(path, firstData));
    const std::set<Uuid> expected{first->id(), second->id()};

    constexpr int rounds = 30;
    int killedInsideASave = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        int marks[2];
        ASSERT_EQ(::pipe2(marks, O_CLOEXEC | O_NONBLOCK), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(marks[0]);
            saveUntilKilled(path, firstData, secondData, marks[1]);
        }
        ::close(marks[1]);
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(2000, 60000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        char last = 0, buffer[4096];
        for (ssize_t n; (n = ::read(marks[0], buffer, sizeof buffer)) > 0;)
            last = buffer[n - 1];
        ::close(marks[0]);
        if (last == 's')
            ++killedInsideASave;

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Document reopened(environment.services(), applicationDocumentFeatures());
        ASSERT_NO_THROW(reopened.readProject(file.readAll()));
        EXPECT_TRUE(expected.count(reopened.id()));
        ASSERT_EQ(reopened.items().size(), 1u);
        EXPECT_EQ(assetStore(reopened)->assets.size(), 1u);
    }
    // The kills must have landed inside saves for the test to mean anything.
    EXPECT_GE(killedInsideASave, rounds / 2);
}

namespace {

// Runs `body` in a forked child inside a mount namespace of its own, where
// `folder` is a file system of `bytes` bytes (tmpfs), and returns the text
// the child hands back. The mount goes with the child. Root (as CI runs the
// tests) mounts directly; another user through a user namespace of its own.
std::string onASmallFileSystem(const QString& folder, size_t bytes, const std::function<std::string()>& body)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string answer;
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        const auto writeFile = [](const char* path, const std::string& text) {
            const int fd = ::open(path, O_WRONLY);
            const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0)
                ::close(fd);
            return written;
        };
        if (uid == 0 ? ::unshare(CLONE_NEWNS) != 0
                     : (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeFile("/proc/self/setgroups", "deny")
                           || !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
                           || !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")))
            answer = std::string("no mount namespace: ") + std::strerror(errno);
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) != 0)
            answer = std::string("no small file system: ") + std::strerror(errno);
        else
            answer = body();
        (void)!::write(pipe[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "the child did not end normally";
    return answer;
}

} // namespace

TEST(AtomicSave, SavingOntoAFullDiskKeepsTheFileAndSaysTheDiskIsFull)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Full.vornproj"));
    const QByteArray small = QByteArray(16 * 1024, 'a');
    const QByteArray large = QByteArray(256 * 1024, 'b');

    const std::string answer = onASmallFileSystem(directory.path(), 64 * 1024, [&] {
        if (!writeFileAtomically(path, small))
            return std::string("the first save failed");
        QString error;
        if (writeFileAtomically(path, large, &error))
            return std::string("a save larger than the disk succeeded");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != small)
            return std::string("the file changed");
        if (QDir(directory.path()).entryList(QDir::Files | QDir::Hidden).size() != 1)
            return std::string("a temporary file was left behind");
        return error.toStdString();
    });
    EXPECT_NE(answer.find("the disk is full"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("Unknown error"), std::string::npos) << answer;
}
