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

#include <csignal>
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
