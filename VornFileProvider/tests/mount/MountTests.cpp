// The S3 folder as a user uses it: the real file system mounted over the
// fake S3, driven by the usual tools (ls, cat, cp, mkdir, mv, rm), with S3
// checked from the side as another program sees it.

#include "MountedFolder.h"

#include <QDirIterator>

#include <sys/xattr.h>

#include <gmock/gmock.h>

using namespace vorn::fp::test;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The mount is shared by the tests, so objects made in one test can be seen in later ones.
[[maybe_unused]] MountedFolder& folder = MountedFolder::shared();

// Short forms of the helpers bound to the shared folder, plus a temporary directory that is new
// for each test and gone after it.
class S3Folder : public MountTest {
protected:

    [[nodiscard]] static QStringList ls(const QString& relative) { return vorn::fp::test::ls(folder, relative); }

    // A failing cat is recorded as a test failure, yet the output is still returned, so the
    // caller's comparison runs too.
    [[nodiscard]] static QString cat(const QString& relative)
    {
        const Ran ran = runProgram(QStringLiteral("cat"), {folder.inFolder(relative)});
        EXPECT_TRUE(ran.succeeded()) << ran.errors.toStdString();
        return ran.text();
    }

    static void refresh(const QString& relative) { vorn::fp::test::refresh(folder, relative); }

    QTemporaryDir local;
};

TEST_F(S3Folder, ShowsTheBucketsOfTheAccountAsFolders)
{
    // (Other tests of this program add to the buckets: only the seeded objects are checked.)
    EXPECT_THAT(ls({}), ::testing::IsSupersetOf({QStringLiteral("alpha"), QStringLiteral("beta")}));
    EXPECT_THAT(ls(QStringLiteral("alpha")), ::testing::IsSupersetOf({QStringLiteral("b.csv"), QStringLiteral("docs")}));
    EXPECT_THAT(ls(QStringLiteral("alpha/docs")), ::testing::IsSupersetOf({QStringLiteral("a.txt"), QStringLiteral("deep")}));
    EXPECT_TRUE(QFileInfo(folder.inFolder(QStringLiteral("alpha/docs"))).isDir());
    // The size must match the contents: "id,name", "1,ada" and "2,grace" with their newlines are 8
    // + 6 + 8 = 22 bytes.
    EXPECT_EQ(QFileInfo(folder.inFolder(QStringLiteral("alpha/b.csv"))).size(), 22);
}

// Looks at the permission bits first and then tries the operations, because the bits alone do not
// stop root.
TEST_F(S3Folder, TheFolderOfBucketsTakesNothingNewAndSaysSo)
{
    // Read only: no new bucket, and no bucket renamed or deleted in it.
    EXPECT_EQ(QFileInfo(folder.mountPoint()).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    EXPECT_TRUE(QFileInfo(folder.inFolder(QStringLiteral("alpha"))).permissions() & QFile::WriteOwner) << "a bucket takes new items";
    EXPECT_TRUE(QFileInfo(folder.inFolder(QStringLiteral("alpha/docs"))).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(QFileInfo(folder.inFolder(QStringLiteral("alpha/b.csv"))).permissions() & QFile::WriteOwner);
    // Root passes the permission check: the folder refuses by itself.
    const Ran made = runProgram(QStringLiteral("mkdir"), {folder.inFolder(QStringLiteral("new-bucket"))});
    EXPECT_NE(made.exitCode, 0);
    const Ran renamed = runProgram(QStringLiteral("mv"), {folder.inFolder(QStringLiteral("alpha")), folder.inFolder(QStringLiteral("omega"))});
    EXPECT_NE(renamed.exitCode, 0);
    // The bucket is still listed under its old name, so the refused rename changed nothing.
    EXPECT_THAT(ls({}), Contains(QStringLiteral("alpha")));
}

// The bucket beta is in eu-west-1, so reading from it works only if the request follows the
// bucket's own region.
TEST_F(S3Folder, CatReadsObjectsAlsoOfABucketInAnotherRegion)
{
    EXPECT_EQ(cat(QStringLiteral("alpha/b.csv")), QStringLiteral("id,name\n1,ada\n2,grace\n"));
    EXPECT_EQ(cat(QStringLiteral("alpha/docs/deep/c.txt")), QStringLiteral("deeper\n"));
    EXPECT_EQ(cat(QStringLiteral("beta/ireland.txt")), QStringLiteral("from eu-west-1\n"));
}

// Checks a copy at both ends: what S3 stored against the local source, and what the folder gives
// back against the known contents.
TEST_F(S3Folder, CopiesInAndOut)
{
    const QString in = local.filePath(QStringLiteral("in.bin"));
    // 3 << 20 is 3145728 bytes, the very number expected in the log line at the end.
    writeRandomFile(in, 3 << 20, 7);
    ASSERT_TRUE(runProgram(QStringLiteral("cp"), {in, folder.inFolder(QStringLiteral("alpha/copied.bin"))}).succeeded());
    const std::optional<std::string> stored = folder.object("alpha", "copied.bin");
    ASSERT_TRUE(stored);
    // Hashes are compared so that a mismatch does not print megabytes of random data.
    EXPECT_EQ(sha256(QByteArray::fromStdString(*stored)), sha256OfFile(in));

    const QString out = local.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(runProgram(QStringLiteral("cp"), {folder.inFolder(QStringLiteral("alpha/b.csv")), out}).succeeded());
    QFile copied(out);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("id,name\n1,ada\n2,grace\n"));
    // What was copied in reads back through the folder too.
    EXPECT_EQ(sha256OfFile(folder.inFolder(QStringLiteral("alpha/copied.bin"))), sha256OfFile(in));
    // The upload went to the analytics (traced in this build) with its size.
    EXPECT_THAT(folder.log().toStdString(), HasSubstr(R"(📈 FileProvider - Upload S3 Object {"fileSize":3145728})"));
}

TEST_F(S3Folder, MkdirMakesAFolderMarker)
{
    ASSERT_TRUE(runProgram(QStringLiteral("mkdir"), {folder.inFolder(QStringLiteral("alpha/made"))}).succeeded());
    // S3 has no directories: the new folder exists as a key that ends in a slash, which also lets
    // it exist while empty.
    EXPECT_THAT(folder.keys("alpha", "made"), Contains(std::string("made/")));
    EXPECT_TRUE(QFileInfo(folder.inFolder(QStringLiteral("alpha/made"))).isDir());
    // Copies from the folder into the folder, so one program reads one object and writes another
    // through the same mount.
    ASSERT_TRUE(runProgram(QStringLiteral("cp"), {folder.inFolder(QStringLiteral("alpha/b.csv")), folder.inFolder(QStringLiteral("alpha/made/inside.csv"))}).succeeded());
    EXPECT_EQ(folder.object("alpha", "made/inside.csv"), std::optional<std::string>("id,name\n1,ada\n2,grace\n"));
}

// Three moves build on each other: a rename within alpha, a file to beta, then the remaining
// folder to beta. Each is checked on both sides, since a move that leaves the source behind is
// only a copy.
TEST_F(S3Folder, MovesWithinABucketAndToAnotherBucket)
{
    folder.put("alpha", "moving/one.txt", "one\n");
    folder.put("alpha", "moving/two.txt", "two\n");
    // The objects were put straight into S3, so the folder has to list the bucket again before mv
    // can find them.
    refresh(QStringLiteral("alpha"));
    ASSERT_TRUE(runProgram(QStringLiteral("mv"), {folder.inFolder(QStringLiteral("alpha/moving/one.txt")),
        folder.inFolder(QStringLiteral("alpha/moving/renamed.txt"))}).succeeded());
    EXPECT_EQ(folder.object("alpha", "moving/renamed.txt"), std::optional<std::string>("one\n"));
    EXPECT_FALSE(folder.object("alpha", "moving/one.txt"));
    // An exact comparison is possible because this test alone fills the moving folder.
    EXPECT_EQ(ls(QStringLiteral("alpha/moving")), (QStringList{"renamed.txt", "two.txt"}));

    const Ran across = runProgram(QStringLiteral("mv"), {folder.inFolder(QStringLiteral("alpha/moving/two.txt")), folder.inFolder(QStringLiteral("beta/two.txt"))});
    ASSERT_TRUE(across.succeeded()) << across.errors.toStdString();
    // The object is looked up in the region of beta, not that of alpha, where it came from.
    EXPECT_EQ(folder.object("beta", "two.txt", "eu-west-1"), std::optional<std::string>("two\n"));
    EXPECT_FALSE(folder.object("alpha", "moving/two.txt"));
    EXPECT_EQ(cat(QStringLiteral("beta/two.txt")), QStringLiteral("two\n"));

    // A folder moves with everything in it.
    ASSERT_TRUE(runProgram(QStringLiteral("mv"), {folder.inFolder(QStringLiteral("alpha/moving")), folder.inFolder(QStringLiteral("beta/moved"))}).succeeded());
    EXPECT_EQ(folder.object("beta", "moved/renamed.txt", "eu-west-1"), std::optional<std::string>("one\n"));
    // No key may remain under the prefix, which covers a folder marker as well as the files.
    EXPECT_TRUE(folder.keys("alpha", "moving/").empty());
    // Only the renamed file is left to move, since two.txt went to beta by itself before.
    EXPECT_EQ(ls(QStringLiteral("beta/moved")), (QStringList{"renamed.txt"}));
}

// One object lies a level deeper, so rm has to empty and remove the inner folder before the outer
// one.
TEST_F(S3Folder, RemovesAFolderWithEverythingInIt)
{
    folder.put("alpha", "gone/x.txt", "x");
    folder.put("alpha", "gone/sub/y.txt", "y");
    refresh(QStringLiteral("alpha"));
    // Without this check the later ones could pass for a folder that was never visible.
    ASSERT_EQ(ls(QStringLiteral("alpha/gone")), (QStringList{"sub", "x.txt"}));
    const Ran removed = runProgram(QStringLiteral("rm"), {QStringLiteral("-r"), folder.inFolder(QStringLiteral("alpha/gone"))});
    ASSERT_TRUE(removed.succeeded()) << removed.errors.toStdString();
    // Looks in S3 itself; the line after it asks the mount, so neither side may keep a trace.
    EXPECT_TRUE(folder.keys("alpha", "gone/").empty());
    EXPECT_FALSE(QFileInfo::exists(folder.inFolder(QStringLiteral("alpha/gone"))));
}

// There is no refresh on purpose: the new object and the changed one have to be found by polling.
TEST_F(S3Folder, AChangeBesideTheFolderAppearsAfterAWatcherPass)
{
    // If the file were there already, its appearance below would prove nothing.
    ASSERT_THAT(ls(QStringLiteral("alpha/docs")), Not(Contains(QStringLiteral("beside.txt"))));
    folder.put("alpha", "docs/beside.txt", "made elsewhere\n");
    // Replaces an existing object, so the pass has to notice changed contents and not only new
    // names.
    folder.put("alpha", "docs/a.txt", "first document, changed elsewhere\n");
    EXPECT_TRUE(vorn::fp::test::eventually([] { return QFileInfo::exists(folder.inFolder(QStringLiteral("alpha/docs/beside.txt"))); }));
    EXPECT_EQ(cat(QStringLiteral("alpha/docs/beside.txt")), QStringLiteral("made elsewhere\n"));
    // Waits on its own, because a pass between the two puts could have seen only the first.
    EXPECT_TRUE(vorn::fp::test::eventually([] { return cat(QStringLiteral("alpha/docs/a.txt")) == u"first document, changed elsewhere\n"; }));
}

// 200 MiB is 209715200 bytes, sent here as 20 parts, so it averages 10485760 bytes a part. The
// copy back is compared byte by byte by cmp through the mount.
TEST_F(S3Folder, AMultipartUploadOf200MegabytesReadsBackByteForByte)
{
    const QString in = local.filePath(QStringLiteral("big.bin"));
    writeRandomFile(in, 200 << 20, 42);
    const Ran copied = runProgram(QStringLiteral("cp"), {in, folder.inFolder(QStringLiteral("alpha/big.bin"))}, 600000);
    ASSERT_TRUE(copied.succeeded()) << copied.errors.toStdString();
    // The ampersand ends the number, so a longer part number that starts with 20 does not match.
    EXPECT_THAT(folder.server().requestsLog(), HasSubstr("partNumber=20&"));
    const cvorn::S3ObjectInfo head = folder.storage().headObject("alpha", "big.bin");
    EXPECT_EQ(head.contentLength, std::optional<uint64_t>(200 << 20));
    // The entity tag of a multipart object ends in its number of parts; the closing quote makes
    // sure that nothing follows the 20.
    EXPECT_THAT(head.etag, HasSubstr("-20\""));
    const Ran back = runProgram(QStringLiteral("cmp"), {in, folder.inFolder(QStringLiteral("alpha/big.bin"))}, 600000);
    EXPECT_TRUE(back.succeeded()) << back.output.toStdString() << back.errors.toStdString();
}

// Other programs can learn an object's address from its path in the folder, without asking the
// daemon by name.
TEST_F(S3Folder, ExtendedAttributeNamesTheObject)
{
    char value[512] = {};
    const ssize_t length = ::getxattr(QFile::encodeName(folder.inFolder(QStringLiteral("alpha/docs/a.txt"))).constData(),
        "user.s3.uri", value, sizeof value);
    // getxattr gives the length and adds no terminating zero, so the strings below are built from
    // that length.
    ASSERT_GT(length, 0) << strerror(errno);
    EXPECT_EQ(std::string(value, size_t(length)), "s3://alpha/docs/a.txt");
    // The buffer is used again: 11 characters overwrite the start of the earlier 21, and the
    // length cuts off the old rest.
    const ssize_t bucket = ::getxattr(QFile::encodeName(folder.inFolder(QStringLiteral("alpha"))).constData(), "user.s3.uri", value, sizeof value);
    ASSERT_GT(bucket, 0);
    EXPECT_EQ(std::string(value, size_t(bucket)), "s3://alpha/");
}

// Runs the actions as separate processes, so the result is judged by output, error text and exit
// code alone.
TEST_F(S3Folder, CustomActionsRunFromTheCommandLine)
{
    const Ran path = runProgram(folder.executable(), {QStringLiteral("action"), QStringLiteral("copy-s3-path"), folder.inFolder(QStringLiteral("alpha/docs/a.txt"))});
    ASSERT_TRUE(path.succeeded()) << path.errors.toStdString();
    EXPECT_EQ(path.text().trimmed(), QStringLiteral("s3://alpha/docs/a.txt"));
    const Ran arn = runProgram(folder.executable(), {QStringLiteral("action"), QStringLiteral("copy-arn"), folder.inFolder(QStringLiteral("alpha"))});
    ASSERT_TRUE(arn.succeeded()) << arn.errors.toStdString();
    // A bucket's ARN carries neither region nor account, hence the three colons in a row.
    EXPECT_EQ(arn.text().trimmed(), QStringLiteral("arn:aws:s3:::alpha"));

    folder.put("alpha", "docs/refreshed.txt", "now\n");
    const Ran refresh = runProgram(folder.executable(), {QStringLiteral("action"), QStringLiteral("refresh"), folder.inFolder(QStringLiteral("alpha/docs"))});
    ASSERT_TRUE(refresh.succeeded()) << refresh.errors.toStdString();
    // Checked at once and without waiting, so the refresh must have taken effect by the time the
    // command ends.
    EXPECT_TRUE(QFileInfo::exists(folder.inFolder(QStringLiteral("alpha/docs/refreshed.txt"))));

    // The directory exists but lies outside the mount, so the refusal is about where it is and not
    // about a missing path.
    const Ran outside = runProgram(folder.executable(), {QStringLiteral("action"), QStringLiteral("refresh"), local.path()});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_THAT(outside.errors.toStdString(), HasSubstr("not an item of the S3 folder"));
}

} // namespace
