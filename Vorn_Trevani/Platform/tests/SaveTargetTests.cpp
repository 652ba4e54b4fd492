// What a save built on QSaveFile may replace: nothing, or a regular file
// (through a link too); a folder, a FIFO, a socket or a device node would
// become a regular file by the rename, and is refused in words.

#include "VornTrevani/Platform/SaveTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vorn;

namespace {

// One row of the table: how to make a kind of target, and the answer expected for it.
struct Target {
    const char* name;
    // Makes the target at the path; false when this machine cannot (the test skips).
    std::function<bool(const QString& path, const QTemporaryDir& folder)> make;
    // Empty when the save may go ahead, otherwise the exact words of the refusal.
    std::optional<QString> refusal;
};

bool fifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

bool file(const QString& path)
{
    QFile made(path);
    // The file counts as made only if it opened and its one byte was accepted.
    return made.open(QIODevice::WriteOnly) && made.write("x") == 1;
}

const std::vector<Target>& targets()
{
    // The first row makes nothing and reports success, since an absent target is the case itself.
    static const std::vector<Target> all = {
        {"Missing", [](const QString&, const QTemporaryDir&) { return true; }, std::nullopt},
        {"RegularFile", [](const QString& path, const QTemporaryDir&) { return file(path); }, std::nullopt},
        {"LinkToARegularFile",
            [](const QString& path, const QTemporaryDir& folder) {
                return file(folder.filePath(QStringLiteral("real"))) && QFile::link(folder.filePath(QStringLiteral("real")), path);
            },
            std::nullopt},
        {"Folder", [](const QString& path, const QTemporaryDir&) { return QDir().mkdir(path); }, QStringLiteral("it is a folder")},
        {"Fifo", [](const QString& path, const QTemporaryDir&) { return fifo(path); }, QStringLiteral("it is not a regular file")},
        {"LinkToAFifo",
            [](const QString& path, const QTemporaryDir& folder) {
                // The link is made only once the FIFO exists; the expected refusal is about what
                // the link leads to, not the link.
                return fifo(folder.filePath(QStringLiteral("pipe"))) && QFile::link(folder.filePath(QStringLiteral("pipe")), path);
            },
            QStringLiteral("it is not a regular file")},
        {"Socket",
            [](const QString& path, const QTemporaryDir&) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address {};
                // The address was zeroed above, so the path copied in below stays zero-terminated.
                address.sun_family = AF_UNIX;
                const QByteArray name = QFile::encodeName(path);
                // sun_path needs one byte for the final zero, so a name that fills it is too long:
                // with 108 bytes, 107 fit and 108 do not.
                if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
                    return false;
                std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
                // Binding is what creates the socket node at the path; closing the descriptor
                // afterwards leaves the node there for the test.
                const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
                ::close(fd);
                return bound;
            },
            QStringLiteral("it is not a regular file")},
        // The null device's numbers; only root may make the node.
        {"CharacterDevice",
            [](const QString& path, const QTemporaryDir&) {
                return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
            },
            QStringLiteral("it is not a regular file")},
    };
    return all;
}

class SaveTarget : public ::testing::TestWithParam<Target> {};

TEST_P(SaveTarget, IsRefusedOnlyWhenTheRenameWouldPutARegularFileInThePlaceOfSomethingElse)
{
    // Each case has a folder of its own, removed with its contents at the end, so no target meets
    // another's leftovers.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("target"));
    // A target that cannot be made skips its case instead of failing it, as the device node does
    // without root.
    if (!GetParam().make(path, folder))
        GTEST_SKIP() << GetParam().name << " cannot be made here: " << strerror(errno);
    // Compares the whole optional, so an unexpected refusal fails the test just as a missing or
    // differently worded one does.
    EXPECT_EQ(saveTargetRefusal(path), GetParam().refusal);
}

// The row's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Targets, SaveTarget, ::testing::ValuesIn(targets()),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
