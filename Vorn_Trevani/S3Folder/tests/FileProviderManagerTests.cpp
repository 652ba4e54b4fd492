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

#include <atomic>
#include <optional>
#include <vector>
#include <tuple>

#include <signal.h>

using namespace vorn;
using ::testing::ElementsAre;

namespace {

// Sets a variable for its own lifetime and then restores the earlier state. The name is kept as a
// pointer, so pass a literal. m_had is needed because qgetenv() gives an empty value for an unset
// variable as well as for an empty one.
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

// A stand-in for a program the manager starts: it writes its arguments and
// its process id to `<name>.started`, then waits (or ends with `exitCode`).
QString writeStandIn(const QTemporaryDir& folder, const QString& name, int exitCode = -1)
{
    const QString path = folder.filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    const QString record = folder.filePath(name + QStringLiteral(".started"));
    // exec keeps the process id: the sleep runs under the id just written, so that is the process
    // the manager ends and processRuns() checks. With >> each start adds a line, which lets the
    // tests count starts. Both values go into one arg() call, so a percent sign in the path is not
    // taken for a place marker.
    script.write(QStringLiteral("#!/bin/sh\necho \"$$ $*\" >> '%1'\n%2\n")
                     .arg(record, exitCode >= 0 ? QStringLiteral("exit %1").arg(exitCode) : QStringLiteral("exec sleep 60"))
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The lines a stand-in wrote: "<pid> <arguments>".
QStringList startsOf(const QTemporaryDir& folder, const QString& name)
{
    QFile record(folder.filePath(name + QStringLiteral(".started")));
    // No record means that the program was not started or has not yet come to write its line.
    if (!record.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool processRuns(const QString& startLine)
{
    // Signal 0 only tests whether the process exists. A line without a number gives 0, and kill(0,
    // 0) would succeed on the caller's own process group, hence the check for pid > 0. A process
    // that ended but was not yet waited for still counts as running.
    const pid_t pid = startLine.section(u' ', 0, 0).toInt();
    return pid > 0 && ::kill(pid, 0) == 0;
}

// Points the data and home folders into a temporary folder, which keeps the mount point and the
// home link away from the user's own. Members are built in the order declared, so folder must
// stand before data and home, whose values come from it. No file system is mounted; the two flags
// play its part.
class S3FolderManager : public ::testing::Test {
protected:
    S3FolderManager()
        : data("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))))
        , home("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))))
    {
        QDir().mkpath(folder.filePath(QStringLiteral("home")));
    }

    FileProviderManager::Services services(int fileSystemExitCode = -1)
    {
        FileProviderManager::Services made;
        made.usableAwsAccounts = [this] { return accounts; };
        made.fileProviderProgram = writeStandIn(programs, QStringLiteral("vorn-file-provider"), fileSystemExitCode);
        made.menuAgentProgram = writeStandIn(programs, QStringLiteral("vorn-mount-menu-agent"));
        made.applicationProgram = QStringLiteral("/opt/vorn/vorn-trevani");
        made.postNotification = [this](const QString& body) { notified.append(body); };
        made.isFolderRunning = [this] { return running.load(); };
        made.isFolderMounted = [this] { return mounted.load(); };
        made.logFolder = folder.filePath(QStringLiteral("logs"));
        // Keeps the failure tests short, yet leaves room for a few polls at 100 ms.
        made.mountTimeoutMs = 300;
        return made;
    }

    QStringList fileSystemStarts() const { return startsOf(programs, QStringLiteral("vorn-file-provider")); }
    QStringList agentStarts() const { return startsOf(programs, QStringLiteral("vorn-mount-menu-agent")); }

    QTemporaryDir folder;
    QTemporaryDir programs;
    EnvironmentVariable data;
    EnvironmentVariable home;
    int accounts = 0;
    // Atomic because the manager reads both flags on its worker thread; accounts is read on the
    // test's own thread and can be a plain int.
    std::atomic<bool> running = false;
    std::atomic<bool> mounted = false;
    QStringList notified;
};

TEST_F(S3FolderManager, WithoutAUsableAccountNothingStarts)
{
    FileProviderManager manager(services());
    manager.refresh();
    // Gives the worker's answer time to come back; without this the checks would pass before
    // anything was decided.
    vorn::test::processEventsFor(100);
    EXPECT_TRUE(fileSystemStarts().isEmpty());
    EXPECT_TRUE(agentStarts().isEmpty());
    EXPECT_TRUE(notified.isEmpty());
}

TEST_F(S3FolderManager, ADeadMountIsLookedForOnceAtTheFirstRefreshWhileNoFolderRuns)
{
    // With and without an account: a dead mount fails every look into the
    // folder even when no folder is to be started.
    for (const auto& [usable, folderRuns, lookedFor] : {std::tuple{0, false, 1}, {1, false, 1}, {1, true, 0}}) {
        accounts = usable;
        running = folderRuns;
        // Declared before the manager, whose worker writes to it, so it is destroyed after it.
        std::atomic<int> removals = 0;
        FileProviderManager::Services given = services();
        given.removeDeadMount = [&removals] { ++removals; };
        FileProviderManager manager(given);
        // The first look sets the manager's flag and the next two refreshes find it set, which
        // gives 1. In the third case the folder runs each time, so the look is not reached and the
        // count stays 0.
        for (int refresh = 0; refresh < 3; ++refresh) {
            manager.refresh();
            vorn::test::processEventsFor(50);
        }
        EXPECT_EQ(removals.load(), lookedFor) << "accounts " << usable << ", running " << folderRuns;
    }
}

TEST_F(S3FolderManager, AFolderNeverMountedIsReportedAndItsFileSystemEnded)
{
    accounts = 1;
    vorn::test::CapturedMessages warnings;
    FileProviderManager manager(services());
    vorn::test::SignalRecorder<> failed(&manager, &FileProviderManager::mountFailed);
    vorn::test::SignalRecorder<> stopped(&manager, &FileProviderManager::stopped);
    manager.refresh();
    manager.refresh(); // asked twice before the first answer: started once
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return manager.isRunningOwnFolder(); }, 3000));
    manager.refresh(); // while it waits for the mount: nothing twice
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return failed.count() == 1; }, 3000));
    EXPECT_THAT(notified, ElementsAre(QStringLiteral("Failed to mount S3 File Provider")));
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return stopped.count() == 1; }, 5000)) << "the file system is ended";
    // Three refreshes but one line: the later ones found the wait already going on.
    ASSERT_EQ(fileSystemStarts().size(), 1);
    EXPECT_TRUE(fileSystemStarts().first().endsWith(QStringLiteral(" --application /opt/vorn/vorn-trevani")));
    EXPECT_EQ(agentStarts().size(), 1);
}

TEST_F(S3FolderManager, AFileSystemThatEndsBeforeMountingIsReportedAtOnce)
{
    accounts = 1;
    vorn::test::CapturedMessages warnings;
    FileProviderManager::Services given = services(3);
    // Far beyond the 5 s this test waits, so the failure can only come from the program's end, not
    // from the time limit.
    given.mountTimeoutMs = 60000;
    FileProviderManager manager(given);
    vorn::test::SignalRecorder<> failed(&manager, &FileProviderManager::mountFailed);
    manager.refresh();
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return failed.count() == 1; }, 5000));
    EXPECT_THAT(notified, ElementsAre(QStringLiteral("Failed to mount S3 File Provider")));
}

TEST_F(S3FolderManager, WhatWaitsForTheFolderHearsOnceWhetherItCame)
{
    // Outlives the managers and the answer lists below. A 10 s limit may still be pending when its
    // block has ended, but an answered wait has given up its callback and no longer touches the
    // list.
    QObject context;
    using Answers = std::vector<std::optional<QString>>;
    const auto wait = [&](FileProviderManager& manager, Answers& answers, int timeoutMs = 10000) {
        manager.whenSettled(&context, [&answers](std::optional<QString> mountPoint) { answers.push_back(mountPoint); }, timeoutMs);
    };
    {
        // Asked before the first refresh has its answer: no account, no folder.
        FileProviderManager manager(services());
        Answers answers;
        // The state is still unknown, so the callback is kept for later.
        wait(manager, answers);
        EXPECT_TRUE(answers.empty());
        manager.refresh();
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return !answers.empty(); }, 3000));
        EXPECT_EQ(answers, (Answers{std::nullopt}));
        // Absent is settled, so the callback runs inside the call, before any event is processed.
        wait(manager, answers);
        EXPECT_EQ(answers.size(), 2u) << "known at once now";
    }
    accounts = 1;
    {
        // Mounted while the answer waits: the mount point, once.
        FileProviderManager manager(services());
        Answers answers;
        manager.refresh();
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return manager.folderState() == FileProviderManager::FolderState::mounting; }, 3000));
        // Mounting is not settled, so this wait is answered by the change to mounted.
        wait(manager, answers);
        mounted = true;
        running = true;
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return !answers.empty(); }, 3000));
        vorn::test::processEventsFor(100);
        EXPECT_EQ(answers, (Answers{s3folder::mountPoint()}));
        wait(manager, answers);
        EXPECT_EQ(answers.back(), s3folder::mountPoint());
        // Reset for the next block: with running still true, its manager would find a folder and
        // mount nothing.
        mounted = false;
        running = false;
    }
    {
        // A mount that fails, and a wait that outlasts its time limit.
        vorn::test::CapturedMessages warnings;
        FileProviderManager manager(services());
        Answers failed;
        Answers late;
        // Runs out after 50 ms, well before the mount limit of 300 ms; the failure that follows
        // must not add a second answer.
        wait(manager, late, 50);
        manager.refresh();
        wait(manager, failed);
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return !failed.empty(); }, 3000));
        EXPECT_EQ(failed, (Answers{std::nullopt}));
        EXPECT_EQ(late, (Answers{std::nullopt}));
        EXPECT_EQ(manager.folderState(), FileProviderManager::FolderState::failed);
    }
}

TEST_F(S3FolderManager, TheFolderLivesWithTheManagerAndItsLinkGoesWithIt)
{
    accounts = 1;
    const QString link = folder.filePath(QStringLiteral("home/s3"));
    QStringList started;
    {
        FileProviderManager manager(services());
        vorn::test::SignalRecorder<> wasMounted(&manager, &FileProviderManager::mounted);
        manager.refresh();
        // Both records must be there first, since the process ids checked below are read from
        // them.
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return fileSystemStarts().size() == 1 && agentStarts().size() == 1; }, 5000));
        mounted = true;
        running = true;
        ASSERT_TRUE(vorn::test::processEventsUntil([&] { return wasMounted.count() == 1; }, 3000));
        EXPECT_THAT(notified, ElementsAre(QStringLiteral("S3 File Provider mounted successfully")));
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), s3folder::mountPoint());
        started = fileSystemStarts() + agentStarts();
        for (const QString& line : std::as_const(started))
            EXPECT_TRUE(processRuns(line)) << line.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("logs/vorn-file-provider.log"))));
    }
    // The manager's destructor has already waited for both programs, so no further wait is needed
    // here.
    for (const QString& line : std::as_const(started))
        EXPECT_FALSE(processRuns(line)) << "ended with the application: " << line.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link goes with the folder";
}

TEST_F(S3FolderManager, TheLastAccountGoingStopsTheFolder)
{
    accounts = 1;
    FileProviderManager manager(services());
    vorn::test::SignalRecorder<> wasMounted(&manager, &FileProviderManager::mounted);
    vorn::test::SignalRecorder<> stopped(&manager, &FileProviderManager::stopped);
    // Set before the first refresh, so the first poll finds the folder mounted. running stays
    // false until then, or the manager would take the folder for one started elsewhere and start
    // none.
    mounted = true;
    manager.refresh();
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return wasMounted.count() == 1; }, 5000));
    running = true;
    manager.refresh(); // the accounts changed: the running folder is told, nothing starts
    vorn::test::processEventsFor(100);
    EXPECT_EQ(fileSystemStarts().size(), 1);
    accounts = 0;
    manager.refresh();
    // The link is removed when the stop is asked for, while stopped() comes only after the program
    // has ended.
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return stopped.count() == 1; }, 5000));
    EXPECT_FALSE(manager.isRunningOwnFolder());
    EXPECT_FALSE(QFileInfo(folder.filePath(QStringLiteral("home/s3"))).isSymLink());
}

TEST_F(S3FolderManager, AFolderStartedByHandIsToldOfChangesAndNeverStartedTwice)
{
    accounts = 1;
    // A folder answers although this manager started none. decide() then sets the state to mounted
    // without a notification or a home link, since both belong to checkMounted().
    running = true;
    FileProviderManager manager(services());
    manager.refresh();
    vorn::test::processEventsFor(150);
    EXPECT_TRUE(fileSystemStarts().isEmpty()) << "a running folder is not started again";
    EXPECT_TRUE(notified.isEmpty());
    accounts = 0;
    manager.refresh(); // asks the (absent) socket to stop: no effect here, no failure
    vorn::test::processEventsFor(150);
    EXPECT_TRUE(fileSystemStarts().isEmpty());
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
    // A folder now takes the link's place: isSymLink() is false and exists() is true, which leads
    // to the refusal.
    ASSERT_TRUE(QDir().mkpath(link));
    const vorn::test::CapturedMessages warnings;
    EXPECT_FALSE(FileProviderManager::createHomeSymlink(mountPoint));
    EXPECT_TRUE(QFileInfo(link).isDir() && !QFileInfo(link).isSymLink()) << "the user's folder stays";
    ASSERT_EQ(warnings.messages().size(), 1);
    EXPECT_TRUE(warnings.messages().front().endsWith(QStringLiteral("is not a link"))) << warnings.messages().front().toStdString();
}

TEST_F(S3FolderManager, FilesOfTheFolderAndS3LinksMapBothWays)
{
    const QString root = s3folder::mountPoint();
    EXPECT_FALSE(FileProviderManager::isInsideS3Domain(QUrl::fromLocalFile(root + QStringLiteral("/b/x")))) << "no folder yet";
    ASSERT_TRUE(QDir().mkpath(root));
    EXPECT_EQ(FileProviderManager::s3URL(QUrl::fromLocalFile(root + QStringLiteral("/b/dir/f.csv"))), QUrl(QStringLiteral("s3://b/dir/f.csv")));
    EXPECT_EQ(FileProviderManager::s3URL(QUrl::fromLocalFile(root + QStringLiteral("/b"))), QUrl(QStringLiteral("s3://b")));
    EXPECT_EQ(FileProviderManager::s3URL(QUrl::fromLocalFile(root)), QUrl(QStringLiteral("s3://")));
    // S3-sibling begins with the text S3 but is another folder; comparing whole parts tells them
    // apart.
    EXPECT_FALSE(FileProviderManager::s3URL(QUrl::fromLocalFile(root + QStringLiteral("-sibling/b"))));
    EXPECT_FALSE(FileProviderManager::s3URL(QUrl::fromLocalFile(folder.filePath(QStringLiteral("home/file")))));

    EXPECT_EQ(FileProviderManager::s3DomainFileURL(QUrl(QStringLiteral("s3://b/dir/f.csv"))), QUrl::fromLocalFile(root + QStringLiteral("/b/dir/f.csv")));
    EXPECT_EQ(FileProviderManager::s3DomainFileURL(QUrl(QStringLiteral("s3://b"))), QUrl::fromLocalFile(root + QStringLiteral("/b")));
    // (Qt writes schemes in lower case, so "S3://" is read as "s3://".)
    for (const char* refused : {"https://b/x", "s3:///x", "s3://b/../../etc"})
        EXPECT_FALSE(FileProviderManager::s3DomainFileURL(QUrl(QString::fromLatin1(refused)))) << refused;

    // The label S3 stands for the root, whose own path is left out.
    EXPECT_THAT(FileProviderManager::s3PathBreadcrumb(QUrl::fromLocalFile(root + QStringLiteral("/b/k/f.csv"))),
        ElementsAre("S3", "b", "k", "f.csv"));
    EXPECT_THAT(FileProviderManager::s3PathBreadcrumb(QUrl::fromLocalFile(QStringLiteral("/tmp/a b/c"))), ElementsAre("tmp", "a b", "c"));
}

TEST(S3FolderPaths, TheControlSocketLivesInAFolderOnlyTheUserEnters)
{
    QTemporaryDir runtime;
    // Replaces the session's runtime folder, so the socket of a real S3 folder is out of reach.
    EnvironmentVariable variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QString error;
    const std::optional<QString> socket = s3folder::controlSocketPath(&error);
    ASSERT_TRUE(socket) << error.toStdString();
    EXPECT_EQ(*socket, runtime.filePath(QStringLiteral("vorn-trevani/file-provider")));
    EXPECT_EQ(QFileInfo(runtime.filePath(QStringLiteral("vorn-trevani"))).permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup),
        QFile::Permissions());
    // The rights of the existing folder are widened: it must be refused, not quietly put right.
    ASSERT_TRUE(QFile::setPermissions(runtime.filePath(QStringLiteral("vorn-trevani")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    EXPECT_FALSE(s3folder::controlSocketPath(&error)) << "a folder others may enter is refused";
    // Without a socket path the request fails before it connects, so the answer is no without any
    // wait.
    EXPECT_FALSE(s3folder::isFileSystemRunning(100));
}

} // namespace
