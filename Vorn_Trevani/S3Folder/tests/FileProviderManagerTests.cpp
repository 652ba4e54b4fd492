// The application's side of the S3 folder: when the folder starts, stops or
// is told of changes, the home folder's link, and the links between files
// of the folder and s3:// addresses.

#include "VornTrevani/S3Folder/FileProviderManager.h"
#include "VornTrevani/S3Folder/S3FolderClient.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace vorn;
using ::testing::ElementsAre;

namespace {

class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_previous(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_previous;
    bool m_had;
};

class S3FolderManager : public ::testing::Test {
protected:
    S3FolderManager()
        : data("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))))
        , home("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))))
    {
        QDir().mkpath(folder.filePath(QStringLiteral("home")));
    }

    FileProviderManager::Services services()
    {
        FileProviderManager::Services made;
        made.usableAwsAccounts = [this] { return accounts; };
        made.fileProviderProgram = QStringLiteral("/opt/vorn/vorn-file-provider");
        made.menuAgentProgram = QStringLiteral("/opt/vorn/vorn-mount-menu-agent");
        made.applicationProgram = QStringLiteral("/opt/vorn/vorn-trevani");
        made.postNotification = [this](const QString& body) { notified.append(body); };
        made.startDetached = [this](const QString& program, const QStringList& arguments) {
            started.append(program + u' ' + arguments.join(u' '));
            return true;
        };
        made.isFolderRunning = [this] { return running; };
        made.mountTimeoutMs = 300;
        return made;
    }

    QTemporaryDir folder;
    EnvironmentVariable data;
    EnvironmentVariable home;
    int accounts = 0;
    bool running = false;
    QStringList started;
    QStringList notified;
};

TEST_F(S3FolderManager, WithoutAUsableAccountNothingStarts)
{
    FileProviderManager manager(services());
    manager.refresh();
    vorn::test::processEventsFor(50);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(notified.isEmpty());
}

TEST_F(S3FolderManager, AnAccountStartsTheFolderAndItsAgentAndAFolderNeverMountedIsReported)
{
    accounts = 1;
    vorn::test::CapturedMessages warnings;
    FileProviderManager manager(services());
    vorn::test::SignalRecorder<> failed(&manager, &FileProviderManager::mountFailed);
    manager.refresh();
    EXPECT_THAT(started, ElementsAre(QStringLiteral("/opt/vorn/vorn-file-provider --application /opt/vorn/vorn-trevani"),
                             QStringLiteral("/opt/vorn/vorn-mount-menu-agent ")));
    manager.refresh(); // while it waits for the mount: nothing twice
    EXPECT_EQ(started.size(), 2);
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return failed.count() == 1; }, 3000));
    EXPECT_THAT(notified, ElementsAre(QStringLiteral("Failed to mount S3 File Provider")));
}

TEST_F(S3FolderManager, ARunningFolderIsToldOfChangesAndStoppedWhenTheLastAccountGoes)
{
    accounts = 1;
    running = true;
    FileProviderManager manager(services());
    manager.refresh();
    EXPECT_TRUE(started.isEmpty()) << "a running folder is not started again";
    EXPECT_TRUE(notified.isEmpty());
    accounts = 0;
    manager.refresh(); // asks the (absent) socket to stop: no effect here, no failure
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(S3FolderManager, TheHomeLinkReplacesALinkButNeverAFolder)
{
    const QString mountPoint = s3folder::mountPoint();
    EXPECT_EQ(mountPoint, folder.filePath(QStringLiteral("data/vorn-trevani/S3")));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QString link = folder.filePath(QStringLiteral("home/s3"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("elsewhere")), link)) << "a dangling link";
    EXPECT_TRUE(FileProviderManager::createHomeSymlink(mountPoint));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), mountPoint);
    EXPECT_TRUE(FileProviderManager::createHomeSymlink(mountPoint)) << "made again over its own link";
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QDir().mkpath(link));
    EXPECT_FALSE(FileProviderManager::createHomeSymlink(mountPoint));
    EXPECT_TRUE(QFileInfo(link).isDir() && !QFileInfo(link).isSymLink()) << "the user's folder stays";
}

TEST_F(S3FolderManager, FilesOfTheFolderAndS3LinksMapBothWays)
{
    const QString root = s3folder::mountPoint();
    EXPECT_FALSE(FileProviderManager::isInsideS3Domain(QUrl::fromLocalFile(root + QStringLiteral("/b/x")))) << "no folder yet";
    ASSERT_TRUE(QDir().mkpath(root));
    EXPECT_EQ(FileProviderManager::s3URL(QUrl::fromLocalFile(root + QStringLiteral("/b/dir/f.csv"))), QUrl(QStringLiteral("s3://b/dir/f.csv")));
    EXPECT_EQ(FileProviderManager::s3URL(QUrl::fromLocalFile(root + QStringLiteral("/b"))), QUrl(QStringLiteral("s3://b")));
    EXPECT_EQ(FileProviderManager::s3URL(QUrl::fromLocalFile(root)), QUrl(QStringLiteral("s3://")));
    EXPECT_FALSE(FileProviderManager::s3URL(QUrl::fromLocalFile(root + QStringLiteral("-sibling/b"))));
    EXPECT_FALSE(FileProviderManager::s3URL(QUrl::fromLocalFile(folder.filePath(QStringLiteral("home/file")))));

    EXPECT_EQ(FileProviderManager::s3DomainFileURL(QUrl(QStringLiteral("s3://b/dir/f.csv"))), QUrl::fromLocalFile(root + QStringLiteral("/b/dir/f.csv")));
    EXPECT_EQ(FileProviderManager::s3DomainFileURL(QUrl(QStringLiteral("s3://b"))), QUrl::fromLocalFile(root + QStringLiteral("/b")));
    // (Qt writes schemes in lower case, so "S3://" is read as "s3://".)
    for (const char* refused : {"https://b/x", "s3:///x", "s3://b/../../etc"})
        EXPECT_FALSE(FileProviderManager::s3DomainFileURL(QUrl(QString::fromLatin1(refused)))) << refused;

    EXPECT_THAT(FileProviderManager::s3PathBreadcrumb(QUrl::fromLocalFile(root + QStringLiteral("/b/k/f.csv"))),
        ElementsAre("S3", "b", "k", "f.csv"));
    EXPECT_THAT(FileProviderManager::s3PathBreadcrumb(QUrl::fromLocalFile(QStringLiteral("/tmp/a b/c"))), ElementsAre("tmp", "a b", "c"));
}

TEST(S3FolderPaths, TheControlSocketLivesInAFolderOnlyTheUserEnters)
{
    QTemporaryDir runtime;
    EnvironmentVariable variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QString error;
    const std::optional<QString> socket = s3folder::controlSocketPath(&error);
    ASSERT_TRUE(socket) << error.toStdString();
    EXPECT_EQ(*socket, runtime.filePath(QStringLiteral("vorn-trevani/file-provider")));
    EXPECT_EQ(QFileInfo(runtime.filePath(QStringLiteral("vorn-trevani"))).permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup),
        QFile::Permissions());
    ASSERT_TRUE(QFile::setPermissions(runtime.filePath(QStringLiteral("vorn-trevani")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    EXPECT_FALSE(s3folder::controlSocketPath(&error)) << "a folder others may enter is refused";
    EXPECT_FALSE(s3folder::isFileSystemRunning(100));
}

} // namespace
