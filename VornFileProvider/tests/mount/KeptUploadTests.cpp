// No data lost: an object is replaced whole or not at all. A failed upload
// leaves the old object and keeps the local file for a retry; a kill of the
// file system during an upload publishes nothing partial, and the next run
// uploads what was kept.

#include "MountedFolder.h"

#include "VornFileProvider/Log.h"
#include "VornFileProvider/S3Connector.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <future>

using namespace vorn::fp::test;

namespace {

MountedFolder& folder = MountedFolder::shared();

// Helpers that look at waiting uploads from two sides: the count the daemon reports and the files
// in its cache directory.
class KeptUploads : public MountTest {
protected:

    static void refresh(const QString& relative) { vorn::fp::test::refresh(folder, relative); }
    // Gives -1 when the output is no JSON object or lacks the field, so a daemon that does not
    // answer is not mistaken for one with nothing pending.
    static int pendingUploads()
    {
        const Ran status = runProgram(folder.executable(), {QStringLiteral("status")});
        const auto parsed = nlohmann::json::parse(status.output.toStdString(), nullptr, false);
        return parsed.is_object() ? parsed.value("pendingUploads", -1) : -1;
    }
    // Reads the directory itself, so it also works while the daemon is dead.
    static QStringList keptFiles() { return QDir(folder.path(QStringLiteral("cache/uploads"))).entryList(QDir::Files); }
    QTemporaryDir local;
};

// The refusal must reach cp as an error, and the file must stay pending until a restarted daemon
// uploads it.
TEST_F(KeptUploads, ARefusedUploadFailsTheCloseAndLeavesTheOldObject)
{
    folder.put("alpha", "keep.txt", "the old contents\n");
    // Makes the folder see the object just put beside it, so that cp replaces a known file.
    refresh(QStringLiteral("alpha"));
    const QString edited = local.filePath(QStringLiteral("edited.txt"));
    QFile file(edited);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the new contents\n");
    file.close();
    // Refuses writes to the bucket only, by either method.
    folder.setControl(R"({"denied": {"alpha": ["PUT", "POST"]}})");
    const Ran copied = runProgram(QStringLiteral("cp"), {edited, folder.inFolder(QStringLiteral("alpha/keep.txt"))});
    EXPECT_NE(copied.exitCode, 0);
    EXPECT_THAT(copied.errors.toStdString(), ::testing::HasSubstr("Permission denied"));
    EXPECT_EQ(folder.object("alpha", "keep.txt"), std::optional<std::string>("the old contents\n"));
    EXPECT_EQ(pendingUploads(), 1);
    EXPECT_THAT(folder.log().toStdString(), ::testing::HasSubstr("the file is kept for a retry"));

    // The next run tries again, and this time S3 takes it.
    folder.setControl("{}");
    // The refusal is lifted before the restart, so the retry at startup can succeed.
    folder.stop();
    folder.start();
    EXPECT_TRUE(eventually([] { return folder.object("alpha", "keep.txt") == std::optional<std::string>("the new contents\n"); }));
    EXPECT_TRUE(eventually([] { return pendingUploads() == 0; }));
}

// The old object is 1 MiB and the new file 40 MiB, so a mix of the two or a partial upload would
// show in size or contents.
TEST_F(KeptUploads, AKillDuringAnUploadLeavesTheOldObjectAndTheNextRunUploadsTheKeptFile)
{
    const std::string old(1 << 20, 'o');
    folder.put("alpha", "replaced.bin", old);
    refresh(QStringLiteral("alpha"));
    const QString fresh = local.filePath(QStringLiteral("fresh.bin"));
    writeRandomFile(fresh, 40 << 20, 9);
    // Slows the parts down so that the kill lands while the upload is still running.
    folder.setControl(R"({"slowParts": 500})");
    QProcess cp;
    cp.start(QStringLiteral("cp"), {fresh, folder.inFolder(QStringLiteral("alpha/replaced.bin"))});
    ASSERT_TRUE(cp.waitForStarted());
    // A request for part 2 proves that a multipart upload is under way. Killing earlier could hit
    // the time before anything was sent.
    ASSERT_TRUE(eventually([] {
        const std::string log = folder.server().requestsLog();
        return log.find("/alpha/replaced.bin?partNumber=2&") != std::string::npos;
    })) << folder.server().requestsLog();
    folder.kill();
    cp.waitForFinished(30000);
    EXPECT_NE(cp.exitCode(), 0);

    // Nothing partial was published: the object is the old one, whole.
    EXPECT_EQ(folder.object("alpha", "replaced.bin"), std::optional<std::string>(old));
    // Exactly one file must be kept, as it is now the only copy inside the folder's cache for the
    // next run to send.
    ASSERT_EQ(keptFiles().size(), 1) << keptFiles().join(u' ').toStdString();

    // The next run cleans the stale mount, mounts again and uploads what was kept.
    folder.setControl("{}");
    folder.start();
    // Polling compares sizes only, 41943040 against the old 1048576 bytes; the contents are hashed
    // once afterwards.
    EXPECT_TRUE(eventually([&] {
        const std::optional<std::string> now = folder.object("alpha", "replaced.bin");
        return now && now->size() == size_t(40 << 20);
    }, 60000));
    const std::optional<std::string> now = folder.object("alpha", "replaced.bin");
    ASSERT_TRUE(now);
    EXPECT_EQ(sha256(QByteArray::fromStdString(*now)), sha256OfFile(fresh));
    // The kept file may go only after the upload, so its removal is awaited separately.
    EXPECT_TRUE(eventually([] { return keptFiles().isEmpty(); }));
}

TEST_F(KeptUploads, AFileThatBecomesShorterDuringAMultipartUploadPublishesNothing)
{
    using vorntest::AwsFakeServer;
    const std::string old(1 << 20, 'o');
    folder.put("alpha", "shrinks.bin", old);
    const QString path = local.filePath(QStringLiteral("shrinks.bin"));
    writeRandomFile(path, 40 << 20, 11);
    folder.setControl(R"({"slowParts": 300})");
    // The connector is used directly, without the mount, so the test can change the very file
    // being uploaded.
    const vorn::fp::S3Connector connector(AwsFakeServer::account, AwsFakeServer::accessKeyId, AwsFakeServer::secretKey,
        std::nullopt, vorn::fp::AWSRegion::usEast1, folder.server().url());
    vorn::fp::Bucket bucket;
    bucket.accountId = AwsFakeServer::account;
    bucket.name = "alpha";
    // The task refers to locals declared before the future. They outlive it, because the future is
    // destroyed first and its destructor waits for the task.
    std::future<void> uploading = std::async(std::launch::async, [&] {
        (void)connector.uploadItem(bucket, "shrinks.bin", path.toStdString(), nullptr);
    });
    ASSERT_TRUE(eventually([] {
        return folder.server().requestsLog().find("/alpha/shrinks.bin?partNumber=2&") != std::string::npos;
    })) << folder.server().requestsLog();
    // From 40 MiB down to 15 MiB: the bytes planned for the later parts no longer exist.
    ASSERT_TRUE(QFile::resize(path, 15 << 20));
    // The connector logs the failure it then throws.
    QLoggingCategory::setFilterRules(QString::fromLatin1(vorn::fp::lcExtension().categoryName()) + QStringLiteral(".warning=false"));
    // get() throws again here what the upload threw in its own thread.
    EXPECT_THROW(uploading.get(), std::exception);
    QLoggingCategory::setFilterRules({});
    folder.setControl("{}");
    const std::optional<std::string> now = folder.object("alpha", "shrinks.bin");
    ASSERT_TRUE(now);
    // Compared as a plain condition, so a failure prints the size and not a megabyte of data.
    EXPECT_TRUE(*now == old) << "a partial object of " << now->size() << " bytes was published";
}

} // namespace
