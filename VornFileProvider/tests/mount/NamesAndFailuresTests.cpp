// Keys no file system can show, keys whose names would meet, listings
// that never end, bodies shorter than announced, a bucket whose listing fails, a public
// bucket added by name, and secrets that never leave the keyring.

#include "MountedFolder.h"

#include <QDirIterator>

#include <tuple>

#include <gmock/gmock.h>

using namespace vorn::fp::test;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// One folder serves all the tests here, so objects put by one may still stand when another runs.
// Each test that puts keys keeps them under a prefix of its own (odd/, meet/, endless/, short/),
// so exact listings stay predictable.
MountedFolder& folder = MountedFolder::shared();

class Folder : public MountTest {
protected:

    static void refresh(const QString& relative) { vorn::fp::test::refresh(folder, relative); }
    static QStringList ls(const QString& relative) { return vorn::fp::test::ls(folder, relative); }
    // A file that does not open is recorded as a failure and reads as an empty string, so the
    // caller goes on to its own comparison. ASSERT_TRUE cannot stand here, because it returns
    // without a value.
    static std::string read(const QString& relative)
    {
        QFile file(folder.inFolder(relative));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        return file.readAll().toStdString();
    }
};

TEST_F(Folder, KeysAFileSystemCannotShowGetEscapedNamesThatReachTheirOwnKeys)
{
    // 300 bytes in one segment: a legal part of an S3 key, but longer than the 255 bytes a Linux
    // file name can have.
    const std::string longSegment(300, 'l');
    folder.put("alpha", "odd//empty-segment.txt", "under an empty segment");
    folder.put("alpha", "odd/.", "the dot");
    folder.put("alpha", "odd/..", "the dot dot");
    folder.put("alpha", "odd/" + longSegment, "a long name");
    folder.put("alpha", "odd/marked/", "a marker with data");
    folder.put("alpha", "odd/marked/inner.txt", "inner");
    refresh(QStringLiteral("alpha"));
    const QStringList names = ls(QStringLiteral("alpha/odd"));
    // Six keys make five names, because "odd/marked/" and "odd/marked/inner.txt" share the folder
    // "marked".
    ASSERT_EQ(names.size(), 5) << names.join(u' ').toStdString();
    // A file name cannot be empty, so the empty segment between the two slashes is shown as a lone
    // "%".
    EXPECT_THAT(names, Contains(QStringLiteral("%")));
    // "." and ".." already mean the folder itself and its parent, so their dots are shown as the
    // hex escape %2E.
    EXPECT_THAT(names, Contains(QStringLiteral("%2E")));
    EXPECT_THAT(names, Contains(QStringLiteral("%2E%2E")));
    EXPECT_THAT(names, Contains(QStringLiteral("marked")));
    // Only the start of the shortened name is fixed here; the rest is taken from the listing and
    // used below to read the object back.
    const auto shortened = std::find_if(names.begin(), names.end(), [](const QString& name) { return name.startsWith(u"lll"); });
    ASSERT_NE(shortened, names.end());
    // Measured in UTF-8 bytes, since the file system's limit counts bytes and not characters.
    EXPECT_LE(shortened->toUtf8().size(), 255);

    EXPECT_EQ(read(QStringLiteral("alpha/odd/%/empty-segment.txt")), "under an empty segment");
    EXPECT_EQ(read(QStringLiteral("alpha/odd/%2E")), "the dot");
    EXPECT_EQ(read(QStringLiteral("alpha/odd/%2E%2E")), "the dot dot");
    EXPECT_EQ(read(QStringLiteral("alpha/odd/") + *shortened), "a long name");
    // The data of the key that ends in a slash has no name of its own inside the folder, so it
    // appears there as "%2F", beside the real children.
    EXPECT_EQ(ls(QStringLiteral("alpha/odd/marked")), (QStringList{"%2F", "inner.txt"}));
    EXPECT_EQ(read(QStringLiteral("alpha/odd/marked/%2F")), "a marker with data");

    // A file made in the folder shown as "%" goes under its empty segment.
    QFile made(folder.inFolder(QStringLiteral("alpha/odd/%/new.txt")));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("made in the escaped folder");
    made.close();
    EXPECT_EQ(folder.object("alpha", "odd//new.txt"), std::optional<std::string>("made in the escaped folder"));
    // The shown name must not be stored literally, or the file would land under a different key
    // than its neighbours.
    EXPECT_FALSE(folder.object("alpha", "odd/%/new.txt"));
}

TEST_F(Folder, KeysWhoseNamesWouldMeetAreShownApartAndEachReachesItsOwnKey)
{
    // Each row is a key, the name it is shown under and its body. A "%" that would read as an
    // escape is itself escaped: the key "%2E%2E" becomes "%252E%252E", which leaves "%2E%2E" to
    // "..". "50%.csv" keeps its name because ".c" is not a pair of hex digits. The object "same"
    // gives way to the folder "same" and takes a trailing "%2F".
    const std::vector<std::tuple<std::string, QString, std::string>> objects = {
        {"meet/%2E%2E", "%252E%252E", "percent, 2E, percent, 2E"},
        {"meet/..", "%2E%2E", "dot dot"},
        {"meet/%", "%25", "a percent sign"},
        {"meet//under-empty.txt", "%/under-empty.txt", "under the empty segment"},
        {"meet/same", "same%2F", "the object"},
        {"meet/same/inner.txt", "same/inner.txt", "inside the folder"},
        {"meet/%2F", "%252F", "percent, 2F"},
        {"meet/50%.csv", "50%.csv", "fifty percent"},
    };
    for (const auto& [key, name, body] : objects)
        folder.put("alpha", key, body);
    refresh(QStringLiteral("alpha"));
    // Eight keys must give exactly eight names; a missing, merged or extra name fails the match.
    EXPECT_THAT(ls(QStringLiteral("alpha/meet")), ::testing::UnorderedElementsAre(QStringLiteral("%252E%252E"),
        QStringLiteral("%2E%2E"), QStringLiteral("%25"), QStringLiteral("%"), QStringLiteral("same%2F"),
        QStringLiteral("same"), QStringLiteral("%252F"), QStringLiteral("50%.csv")));
    for (const auto& [key, name, body] : objects)
        EXPECT_EQ(read(QStringLiteral("alpha/meet/") + name), body) << key;

    // rm removes the one key shown, never the folder of its name nor a key
    // it would have met.
    ASSERT_TRUE(runProgram(QStringLiteral("rm"), {folder.inFolder(QStringLiteral("alpha/meet/same%2F"))}).succeeded());
    ASSERT_TRUE(runProgram(QStringLiteral("rm"), {folder.inFolder(QStringLiteral("alpha/meet/%2E%2E"))}).succeeded());
    EXPECT_THAT(folder.keys("alpha", "meet/"), ::testing::UnorderedElementsAre("meet/%2E%2E", "meet/%", "meet//under-empty.txt",
        "meet/same/inner.txt", "meet/%2F", "meet/50%.csv"));

    // A name only the folder gives cannot be given; any other is the segment it reads as.
    QFile refused(folder.inFolder(QStringLiteral("alpha/meet/new%2F")));
    EXPECT_FALSE(refused.open(QIODevice::WriteOnly));
    // The name is decoded once: "%25" gives "%" and the "25 off" after it stays as it is, so the
    // key is "%25 off". Decoding twice would give "% off".
    QFile made(folder.inFolder(QStringLiteral("alpha/meet/%2525 off")));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("twenty-five percent off");
    made.close();
    EXPECT_EQ(folder.object("alpha", "meet/%25 off"), std::optional<std::string>("twenty-five percent off"));
}

TEST_F(Folder, AFailingListingOfOneBucketEmptiesNoBucket)
{
    // The bucket must show its contents before the failure starts, otherwise there would be
    // nothing for a failed listing to empty.
    ASSERT_THAT(ls(QStringLiteral("alpha")), Contains(QStringLiteral("b.csv")));
    folder.setControl(R"({"failListing": ["alpha"]})");
    refresh(QStringLiteral("alpha"));
    refresh({});
    QThread::msleep(3500); // a root pass and two container passes
    EXPECT_THAT(ls(QStringLiteral("alpha")), Contains(QStringLiteral("b.csv")));
    EXPECT_THAT(ls({}), Contains(QStringLiteral("alpha")));
    EXPECT_THAT(ls(QStringLiteral("beta")), Contains(QStringLiteral("ireland.txt")));
    // Shows that the failing listing was really met; without this the checks above could pass with
    // no failure at all.
    EXPECT_THAT(folder.log().toStdString(), HasSubstr("❌ Sync error for alpha"));
}

TEST_F(Folder, AListingThatNeverEndsIsCutAndSaysSo)
{
    // Put and refreshed before the endless listing is switched on, so the folder is already known
    // when its own listing is asked for.
    folder.put("alpha", "endless/first.txt", "the listing of this folder never ends");
    refresh(QStringLiteral("alpha"));
    folder.setControl(R"({"endlessListing": {"bucket": "alpha", "prefix": "endless/"}})");
    const QStringList names = ls(QStringLiteral("alpha/endless"));
    EXPECT_GE(names.size(), MountedFolder::listingLimit);
    // S3 returns at most 1000 keys a page, so the bound allows for one page beyond the limit.
    EXPECT_LE(names.size(), MountedFolder::listingLimit + 1000);
    EXPECT_THAT(folder.log().toStdString(), HasSubstr("was cut after"));
    // The folder and the other buckets keep answering.
    EXPECT_THAT(ls(QStringLiteral("beta")), Contains(QStringLiteral("ireland.txt")));
    EXPECT_EQ(read(QStringLiteral("alpha/b.csv")), "id,name\n1,ada\n2,grace\n");

    // A folder's move needs its whole listing: refused, nothing moved.
    const Ran moved = runProgram(QStringLiteral("mv"), {folder.inFolder(QStringLiteral("alpha/endless")), folder.inFolder(QStringLiteral("alpha/moved"))});
    EXPECT_NE(moved.exitCode, 0);
    folder.setControl("{}");
    EXPECT_EQ(folder.object("alpha", "endless/first.txt"), std::optional<std::string>("the listing of this folder never ends"));
}

TEST_F(Folder, ABodyShorterThanAnnouncedFailsTheReadAtOnce)
{
    const std::string small(4096, 's');
    std::string large(3 << 20, '\0');
    // The period of 26 does not divide a power of two, so a block put in the wrong place shows up:
    // offset 4096 holds 'o', not 'a'.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = char('a' + i % 26);
    folder.put("alpha", "short/small.bin", small);
    folder.put("alpha", "short/large.bin", large);
    refresh(QStringLiteral("alpha"));
    folder.setControl(R"({"shortBodies": ["short/small.bin", "short/large.bin"]})");
    for (const QString& name : {QStringLiteral("small.bin"), QStringLiteral("large.bin")}) {
        // A read that waits for bytes that never come is a hang: cut off.
        const Ran read = runProgram(QStringLiteral("cat"), {folder.inFolder(QStringLiteral("alpha/short/") + name)}, 20000);
        EXPECT_NE(read.errors, "timed out") << name.toStdString() << " stalled:\n" << folder.log().right(3000).toStdString();
        EXPECT_NE(read.exitCode, 0) << name.toStdString() << " read whole from half a body";
    }
    // With whole bodies served again, both files must read in full, so nothing of the half bodies
    // may have been kept as their contents.
    folder.setControl("{}");
    EXPECT_EQ(read(QStringLiteral("alpha/short/small.bin")), small);
    EXPECT_EQ(read(QStringLiteral("alpha/short/large.bin")), large);
}

TEST_F(Folder, APublicBucketIsAddedByNameAndStays)
{
    const Ran added = runProgram(folder.executable(), {QStringLiteral("add-bucket"), QStringLiteral("open-data")});
    ASSERT_TRUE(added.succeeded()) << added.errors.toStdString();
    // No refresh comes between the command and this listing: the bucket must be there once the
    // command has returned.
    EXPECT_THAT(ls({}), Contains(QStringLiteral("open-data")));
    EXPECT_EQ(read(QStringLiteral("open-data/readme.txt")), "public\n");
    QThread::msleep(3500); // a root pass: no account lists it, and it stays
    EXPECT_THAT(ls({}), Contains(QStringLiteral("open-data")));

    const Ran unknown = runProgram(folder.executable(), {QStringLiteral("add-bucket"), QStringLiteral("no-such-bucket")});
    // The command also succeeds for a bucket that does not exist, so its exit code says nothing
    // about whether one was added; the listing below does.
    EXPECT_TRUE(unknown.succeeded());
    EXPECT_THAT(ls({}), ::testing::Not(Contains(QStringLiteral("no-such-bucket"))));
}

TEST_F(Folder, NoSecretReachesTheLogTheArgumentsTheAttributesOrTheCache)
{
    const QByteArray secret(vorntest::AwsFakeServer::secretKey);
    const QByteArray keyId(vorntest::AwsFakeServer::accessKeyId);
    EXPECT_FALSE(folder.log().toUtf8().contains(secret));
    EXPECT_FALSE(folder.log().toUtf8().contains(keyId));
    QFile arguments(QStringLiteral("/proc/%1/cmdline").arg(folder.pid()));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QByteArray commandLine = arguments.readAll();
    EXPECT_FALSE(commandLine.contains(secret));
    EXPECT_FALSE(commandLine.contains(keyId));
    // The folder that holds the cache store is searched rather than the store alone, which takes
    // in files written beside it.
    for (const QString& root : {folder.cacheFolder(), QFileInfo(folder.cacheStore()).absolutePath()}) {
        // Hidden files are left out of the walk unless asked for.
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A file that cannot be opened would read as empty and pass the checks below, so it
            // ends the test instead.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QByteArray bytes = file.readAll();
            EXPECT_FALSE(bytes.contains(secret)) << file.fileName().toStdString();
            EXPECT_FALSE(bytes.contains(keyId)) << file.fileName().toStdString();
        }
    }
    QFileInfo cacheFolder(folder.cacheFolder());
    EXPECT_EQ(cacheFolder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther), QFile::Permissions());
}

} // namespace
