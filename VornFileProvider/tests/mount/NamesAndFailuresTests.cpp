// Keys no file system can show, a bucket whose listing fails, a public
// bucket added by name, and secrets that never leave the keyring.

#include "MountedFolder.h"

#include <QDirIterator>

#include <gmock/gmock.h>

using namespace vorn::fp::test;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

MountedFolder& folder = MountedFolder::shared();

class Folder : public MountTest {
protected:

    static void refresh(const QString& relative) { vorn::fp::test::refresh(folder, relative); }
    static QStringList ls(const QString& relative) { return vorn::fp::test::ls(folder, relative); }
    static std::string read(const QString& relative)
    {
        QFile file(folder.inFolder(relative));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        return file.readAll().toStdString();
    }
};

TEST_F(Folder, KeysAFileSystemCannotShowGetEscapedNamesThatReachTheirOwnKeys)
{
    const std::string longSegment(300, 'l');
    folder.put("alpha", "odd//empty-segment.txt", "under an empty segment");
    folder.put("alpha", "odd/.", "the dot");
    folder.put("alpha", "odd/..", "the dot dot");
    folder.put("alpha", "odd/" + longSegment, "a long name");
    folder.put("alpha", "odd/marked/", "a marker with data");
    folder.put("alpha", "odd/marked/inner.txt", "inner");
    refresh(QStringLiteral("alpha"));
    const QStringList names = ls(QStringLiteral("alpha/odd"));
    ASSERT_EQ(names.size(), 5) << names.join(u' ').toStdString();
    EXPECT_THAT(names, Contains(QStringLiteral("%")));
    EXPECT_THAT(names, Contains(QStringLiteral("%2E")));
    EXPECT_THAT(names, Contains(QStringLiteral("%2E%2E")));
    EXPECT_THAT(names, Contains(QStringLiteral("marked")));
    const auto shortened = std::find_if(names.begin(), names.end(), [](const QString& name) { return name.startsWith(u"lll"); });
    ASSERT_NE(shortened, names.end());
    EXPECT_LE(shortened->toUtf8().size(), 255);

    EXPECT_EQ(read(QStringLiteral("alpha/odd/%/empty-segment.txt")), "under an empty segment");
    EXPECT_EQ(read(QStringLiteral("alpha/odd/%2E")), "the dot");
    EXPECT_EQ(read(QStringLiteral("alpha/odd/%2E%2E")), "the dot dot");
    EXPECT_EQ(read(QStringLiteral("alpha/odd/") + *shortened), "a long name");
    EXPECT_EQ(ls(QStringLiteral("alpha/odd/marked")), (QStringList{"%2F", "inner.txt"}));
    EXPECT_EQ(read(QStringLiteral("alpha/odd/marked/%2F")), "a marker with data");

    // A file made in the folder shown as "%" goes under its empty segment.
    QFile made(folder.inFolder(QStringLiteral("alpha/odd/%/new.txt")));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("made in the escaped folder");
    made.close();
    EXPECT_EQ(folder.object("alpha", "odd//new.txt"), std::optional<std::string>("made in the escaped folder"));
    EXPECT_FALSE(folder.object("alpha", "odd/%/new.txt"));
}

TEST_F(Folder, AFailingListingOfOneBucketEmptiesNoBucket)
{
    ASSERT_THAT(ls(QStringLiteral("alpha")), Contains(QStringLiteral("b.csv")));
    folder.setControl(R"({"failListing": ["alpha"]})");
    refresh(QStringLiteral("alpha"));
    refresh({});
    QThread::msleep(3500); // a root pass and two container passes
    EXPECT_THAT(ls(QStringLiteral("alpha")), Contains(QStringLiteral("b.csv")));
    EXPECT_THAT(ls({}), Contains(QStringLiteral("alpha")));
    EXPECT_THAT(ls(QStringLiteral("beta")), Contains(QStringLiteral("ireland.txt")));
    EXPECT_THAT(folder.log().toStdString(), HasSubstr("❌ Sync error for alpha"));
}

TEST_F(Folder, APublicBucketIsAddedByNameAndStays)
{
    const Ran added = runProgram(folder.executable(), {QStringLiteral("add-bucket"), QStringLiteral("open-data")});
    ASSERT_TRUE(added.succeeded()) << added.errors.toStdString();
    EXPECT_THAT(ls({}), Contains(QStringLiteral("open-data")));
    EXPECT_EQ(read(QStringLiteral("open-data/readme.txt")), "public\n");
    QThread::msleep(3500); // a root pass: no account lists it, and it stays
    EXPECT_THAT(ls({}), Contains(QStringLiteral("open-data")));

    const Ran unknown = runProgram(folder.executable(), {QStringLiteral("add-bucket"), QStringLiteral("no-such-bucket")});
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
    for (const QString& root : {folder.cacheFolder(), QFileInfo(folder.cacheStore()).absolutePath()}) {
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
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
