#pragma once
// The S3 folder mounted for a test program, as a user has it: the fake S3
// of the engine's tests (keys kept exactly, regions followed, one public
// bucket), an accounts store with one AWS account whose secret is in the
// program's private keyring, and the real vorn-file-provider mounting a
// temporary folder, with its watchers polling every two seconds.
//
// Buckets: "alpha" (us-east-1), "beta" (eu-west-1, reached in its own
// region), "open-data" (public, listed by no account).
//
// Needs /dev/fuse (CI runs the tests as root); without it every test skips
// and says why. Started once before the first test; stop(), kill() and
// start() are the tests' own.

#include "FolderTestSupport.h"

#include "PrivateKeyring.h"
#include "TestServers.h"

#include "CVornCore/Connectors/S3Storage.h"

#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace vorn::fp::test {

// Whether this machine can mount FUSE file systems; the reason when not.
inline std::optional<std::string> fuseUnavailable()
{
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::string("/dev/fuse cannot be opened (") + strerror(errno) + "): the S3 folder cannot be mounted here";
    ::close(fd);
    return std::nullopt;
}

class MountedFolder : public ::testing::Environment {
public:
    static constexpr int listingLimit = 3000;

    // `seed`: the fake's "seed" member (objects made when it starts), a JSON list.
    explicit MountedFolder(std::string seed = "[]")
        : m_seed(std::move(seed))
    {
    }

    static MountedFolder& shared()
    {
        static MountedFolder* environment = [] {
            vorn::test::PrivateKeyring::shared();
            auto* made = new MountedFolder();
            ::testing::AddGlobalTestEnvironment(made);
            return made;
        }();
        return *environment;
    }

    void SetUp() override
    {
        if (fuseUnavailable())
            return;
        ASSERT_TRUE(m_folder.isValid());
        qputenv("HOME", QFile::encodeName(path("home")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path("cache-home")));
        QDir().mkpath(path("home"));
        QDir().mkpath(path("cache-home"));
        m_server = std::make_unique<vorntest::AwsFakeServer>(R"({"s3Layout": "keys", "enforceRegions": true,
            "catalogs": {}, "workgroups": [], "seed": )" + m_seed + R"(,
            "buckets": [{"name": "alpha", "region": "us-east-1"}, {"name": "beta", "region": "eu-west-1"},
                        {"name": "open-data", "region": "us-east-1", "public": true, "hidden": true}]})");
        m_keyring = std::make_shared<SecretServiceKeyring>();
        m_keychain = std::make_unique<SharedKeychainStore>(*m_keyring);
        writeAccounts(accountsStore(), *m_keychain,
            {{qint64(vorntest::AwsFakeServer::account), QString::fromLatin1(vorntest::AwsFakeServer::accessKeyId),
                QString::fromLatin1(vorntest::AwsFakeServer::secretKey), std::nullopt}});
        seed();
        start();
    }

    void TearDown() override
    {
        stop();
        m_server.reset();
    }

    [[nodiscard]] QString path(const QString& name) const { return m_folder.filePath(name); }
    [[nodiscard]] QString mountPoint() const { return path(QStringLiteral("mnt")); }
    [[nodiscard]] QString inFolder(const QString& relative) const { return mountPoint() + u'/' + relative; }
    [[nodiscard]] QString accountsStore() const { return path(QStringLiteral("accounts/AccountsAndSources.sqlite")); }
    [[nodiscard]] QString cacheFolder() const { return path(QStringLiteral("cache")); }
    [[nodiscard]] QString cacheStore() const { return path(QStringLiteral("store/FileProvider.sqlite")); }
    [[nodiscard]] QString logFile() const { return path(QStringLiteral("daemon.log")); }
    [[nodiscard]] vorntest::AwsFakeServer& server() const { return *m_server; }
    [[nodiscard]] SharedKeychainStore& keychain() const { return *m_keychain; }
    [[nodiscard]] qint64 pid() const { return m_daemon ? m_daemon->processId() : 0; }
    [[nodiscard]] QString executable() const { return QStringLiteral(VORN_FILE_PROVIDER); }

    // The S3 side, as another program of the user's sees it.
    [[nodiscard]] cvorn::S3Storage storage(const std::string& region = "us-east-1") const
    {
        return cvorn::S3Storage({vorntest::AwsFakeServer::accessKeyId, vorntest::AwsFakeServer::secretKey, {}},
            m_server->url(), region);
    }
    [[nodiscard]] std::optional<std::string> object(const std::string& bucket, const std::string& key,
        const std::string& region = "us-east-1") const
    {
        std::string body;
        try {
            (void)storage(region).getObject(bucket, key, std::nullopt, {}, [&](std::string_view piece) {
                body.append(piece);
                return true;
            }, 1 << 20);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return body;
    }
    void put(const std::string& bucket, const std::string& key, const std::string& body, const std::string& region = "us-east-1") const
    {
        (void)storage(region).putObject(bucket, key, body);
    }
    [[nodiscard]] std::vector<std::string> keys(const std::string& bucket, const std::string& prefix = {},
        const std::string& region = "us-east-1") const
    {
        std::vector<std::string> found;
        for (const cvorn::S3ListedObject& object : storage(region).listObjects(bucket, prefix, {}, {}, 0).contents)
            found.push_back(object.key);
        return found;
    }
    // The fake's runtime switches (failListing, denied, slowParts, deleteErrors, failRequests,
    // endlessListing, shortBodies).
    void setControl(const QByteArray& json) const
    {
        QFile file(QString::fromStdString(m_server->file("control.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        // A new modification time even within the same millisecond.
        QThread::msleep(5);
    }

    void start(const QStringList& extra = {})
    {
        // Mounted by this run (not a stale mount of a killed one): its line in the log.
        const qsizetype mountedBefore = log().count(QStringLiteral("the S3 folder is mounted at"));
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProcessChannelMode(QProcess::MergedChannels);
        m_daemon->setStandardOutputFile(logFile(), QIODevice::Append);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("AWS_S3_URL"), QString::fromStdString(m_server->url()));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("com.vorntrevani.macos.VornFileProvider.*.debug=true"));
        m_daemon->setProcessEnvironment(environment);
        m_daemon->start(executable(), QStringList{QStringLiteral("--mount-point"), mountPoint(), QStringLiteral("--accounts-store"),
            accountsStore(), QStringLiteral("--cache-store"), cacheStore(), QStringLiteral("--cache-folder"), cacheFolder(),
            QStringLiteral("--container-interval"), QStringLiteral("2"), QStringLiteral("--root-interval"), QStringLiteral("3"),
            // A listing is cut where a test can reach the cut quickly.
            QStringLiteral("--listing-limit"), QString::number(listingLimit)} + extra);
        ASSERT_TRUE(m_daemon->waitForStarted(10000));
        const bool mounted = vorn::test::processEventsUntil([&] {
            return log().count(QStringLiteral("the S3 folder is mounted at")) > mountedBefore
                || m_daemon->state() == QProcess::NotRunning;
        }, 20000);
        ASSERT_TRUE(mounted && s3folder::isMounted(mountPoint())) << "the folder was not mounted:\n" << log().toStdString();
    }

    // SIGTERM: the daemon unmounts and ends.
    void stop()
    {
        if (!m_daemon)
            return;
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(20000)) {
            m_daemon->kill();
            m_daemon->waitForFinished(5000);
        }
        m_daemon.reset();
    }

    // SIGKILL: the mount stays behind, stale.
    void kill()
    {
        if (!m_daemon)
            return;
        m_daemon->kill();
        m_daemon->waitForFinished(5000);
        m_daemon.reset();
    }

    // While stopped: the next start knows nothing it listed or read before.
    void forgetCache() const
    {
        QDir(QFileInfo(cacheStore()).absolutePath()).removeRecursively();
        QDir(cacheFolder()).removeRecursively();
    }

    [[nodiscard]] bool running() const { return m_daemon && m_daemon->state() == QProcess::Running; }
    [[nodiscard]] QString log() const
    {
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // Objects that are there before the folder is mounted.
    void seed()
    {
        put("alpha", "b.csv", "id,name\n1,ada\n2,grace\n");
        put("alpha", "docs/a.txt", "first document\n");
        put("alpha", "docs/deep/c.txt", "deeper\n");
        put("beta", "ireland.txt", "from eu-west-1\n", "eu-west-1");
        put("open-data", "readme.txt", "public\n");
    }

    std::string m_seed;
    QTemporaryDir m_folder;
    std::unique_ptr<vorntest::AwsFakeServer> m_server;
    std::shared_ptr<KeyringBackend> m_keyring;
    std::unique_ptr<SharedKeychainStore> m_keychain;
    std::unique_ptr<QProcess> m_daemon;
};

// A test of the mounted folder: skipped, saying why, without /dev/fuse; the
// fake's runtime switches reset after it.
class MountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::optional<std::string> why = fuseUnavailable())
            GTEST_SKIP() << *why;
        ASSERT_TRUE(MountedFolder::shared().running()) << MountedFolder::shared().log().toStdString();
    }
    void TearDown() override
    {
        if (!fuseUnavailable())
            MountedFolder::shared().setControl("{}");
    }
};

// What a user's Refresh does (the command line's action): the folder at
// `relative` is listed again now.
inline void refresh(const MountedFolder& folder, const QString& relative)
{
    const Ran ran = runProgram(folder.executable(), {QStringLiteral("action"), QStringLiteral("refresh"), folder.inFolder(relative)});
    ASSERT_TRUE(ran.succeeded()) << ran.errors.toStdString();
}

// `ls -1A` of a folder below the mount point.
inline QStringList ls(const MountedFolder& folder, const QString& relative)
{
    const Ran ran = runProgram(QStringLiteral("ls"), {QStringLiteral("-1A"), folder.inFolder(relative)});
    EXPECT_TRUE(ran.succeeded()) << ran.errors.toStdString();
    return ran.text().split(u'\n', Qt::SkipEmptyParts);
}

// Until `check` holds (the watchers make their passes meanwhile).
inline bool eventually(const std::function<bool()>& check, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!check()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

} // namespace vorn::fp::test
