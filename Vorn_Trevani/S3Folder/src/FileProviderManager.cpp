#include "VornTrevani/S3Folder/FileProviderManager.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/S3Folder/DesktopNotifications.h"
#include "VornTrevani/S3Folder/S3FolderClient.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcFileProviderManager, "FileProvider")

constexpr int pollMs = 100;

} // namespace

FileProviderManager::FileProviderManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    m_waiting.setInterval(pollMs);
    connect(&m_waiting, &QTimer::timeout, this, &FileProviderManager::checkMounted);
    if (!m_services.startDetached)
        m_services.startDetached = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
    if (!m_services.isFolderRunning)
        m_services.isFolderRunning = [] { return s3folder::isFileSystemRunning(); };
    if (!m_services.postNotification)
        m_notifications = new s3folder::DesktopNotifications(this);
}

FileProviderManager::~FileProviderManager() = default;

int FileProviderManager::usableAwsAccounts(const AccountsContext& context)
{
    int usable = 0;
    for (const ExternalAccount* account : context.accounts()) {
        const AwsAccount* aws = account ? account->awsAccount() : nullptr;
        if (!aws || aws->accountId() == 0 || !aws->accessKey())
            continue;
        if (aws->hasSecret(QStringLiteral("secretAccessKey_")))
            ++usable;
    }
    return usable;
}

void FileProviderManager::refresh()
{
    const int usable = m_services.usableAwsAccounts ? m_services.usableAwsAccounts() : 0;
    const bool running = isDomainRegistered();
    if (usable == 0) {
        if (running)
            stop();
        return;
    }
    if (running) {
        notifyExtensionAccountsChanged();
        return;
    }
    if (!m_waiting.isActive())
        mountS3Domain();
}

bool FileProviderManager::isDomainRegistered() const { return m_services.isFolderRunning(); }

QString FileProviderManager::findProgram(const QString& given, const QString& name, const QString& buildFolder)
{
    if (!given.isEmpty())
        return given;
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {QDir(here).filePath(name), QDir(here).filePath(QStringLiteral("../") + buildFolder + u'/' + name)}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return QStandardPaths::findExecutable(name);
}

void FileProviderManager::mountS3Domain()
{
    const QString program = findProgram(m_services.fileProviderProgram, QStringLiteral("vorn-file-provider"), QStringLiteral("VornFileProvider"));
    QStringList arguments;
    if (!m_services.applicationProgram.isEmpty())
        arguments << QStringLiteral("--application") << m_services.applicationProgram;
    if (program.isEmpty() || !m_services.startDetached(program, arguments)) {
        qCWarning(lcFileProviderManager) << "❌ Failed to mount S3 domain: the file system cannot be started";
        std::printf("❌ Failed to mount S3 domain: %s cannot be started\n", qPrintable(program.isEmpty() ? QStringLiteral("vorn-file-provider") : program));
        post(tr(failedText));
        emit mountFailed();
        return;
    }
    const QString agent = findProgram(m_services.menuAgentProgram, QStringLiteral("vorn-mount-menu-agent"), QStringLiteral("MountMenuAgent"));
    if (!agent.isEmpty())
        m_services.startDetached(agent, {});
    m_waited = 0;
    m_waiting.start();
}

void FileProviderManager::checkMounted()
{
    m_waited += pollMs;
    const QString folder = s3folder::mountPoint();
    if (s3folder::isMounted(folder) && isDomainRegistered()) {
        m_waiting.stop();
        std::printf("✅ Successfully added S3 File Provider domain\n📂 Domain accessible at: %s\n", qPrintable(folder));
        post(tr(mountedText));
        createHomeSymlink(folder);
        notifyExtensionAccountsChanged();
        emit mounted();
        return;
    }
    if (m_waited >= m_services.mountTimeoutMs) {
        m_waiting.stop();
        qCWarning(lcFileProviderManager) << "❌ Failed to mount S3 domain: the folder was not mounted in time";
        std::printf("❌ Failed to mount S3 domain: %s was not mounted\n", qPrintable(folder));
        post(tr(failedText));
        emit mountFailed();
    }
}

void FileProviderManager::notifyExtensionAccountsChanged()
{
    (void)s3folder::requestFileSystem({{"command", "accountsUpdated"}}, 5000);
    std::printf("📡 Posted Darwin notification for update\n");
}

void FileProviderManager::stop()
{
    m_waiting.stop();
    (void)s3folder::requestFileSystem({{"command", "stop"}}, 5000);
}

void FileProviderManager::post(const QString& body)
{
    if (m_services.postNotification)
        m_services.postNotification(body);
    else if (m_notifications && !m_notifications->notify(QStringLiteral("Vorn Trevani"), body))
        std::printf("Failed to show notification: no notification service answered\n");
}

bool FileProviderManager::createHomeSymlink(const QString& destination)
{
    const QString link = s3folder::homeLink();
    const QFileInfo existing(link);
    std::printf("Trying to create symlink at %s pointing to %s\n", qPrintable(link), qPrintable(destination));
    if (existing.isSymLink()) {
        if (!QFile::remove(link)) {
            std::printf("❌ Failed to create symlink: %s cannot be removed\n", qPrintable(link));
            return false;
        }
    } else if (existing.exists()) {
        std::printf("❌ Failed to create symlink: %s is not a link\n", qPrintable(link));
        return false;
    }
    if (!QFile::link(destination, link)) {
        std::printf("❌ Failed to create symlink: %s\n", qPrintable(link));
        return false;
    }
    std::printf("🔗 Created symlink at ~/s3 -> %s\n", qPrintable(destination));
    return true;
}

// ---- files of the folder and links ----

bool FileProviderManager::isInsideS3Domain(const QUrl& url)
{
    const QString root = s3folder::mountPoint();
    if (root.isEmpty() || !url.isLocalFile() || !QFileInfo(root).isDir())
        return false;
    const QStringList rootParts = QDir::cleanPath(root).split(u'/', Qt::SkipEmptyParts);
    const QStringList parts = QDir::cleanPath(url.toLocalFile()).split(u'/', Qt::SkipEmptyParts);
    if (parts.size() < rootParts.size())
        return false;
    for (qsizetype i = 0; i < rootParts.size(); ++i)
        if (parts[i] != rootParts[i])
            return false;
    return true;
}

std::optional<QUrl> FileProviderManager::s3URL(const QUrl& url)
{
    if (!isInsideS3Domain(url))
        return std::nullopt;
    const QString root = QDir::cleanPath(s3folder::mountPoint());
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QString relative = path == root ? QString() : path.mid(root.size() + 1);
    const QUrl link(QStringLiteral("s3://") + relative, QUrl::TolerantMode);
    if (!link.isValid())
        return std::nullopt;
    return link;
}

std::optional<QUrl> FileProviderManager::s3DomainFileURL(const QUrl& url)
{
    const QString root = s3folder::mountPoint();
    if (root.isEmpty() || url.scheme() != u"s3" || url.host().isEmpty() || !QFileInfo(root).isDir())
        return std::nullopt;
    const QString path = QDir::cleanPath(root + u'/' + url.host() + url.path(QUrl::FullyDecoded));
    // The link's path stays inside its bucket's folder.
    if (!path.startsWith(QDir::cleanPath(root + u'/' + url.host())))
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

QStringList FileProviderManager::s3PathBreadcrumb(const QUrl& url)
{
    if (isInsideS3Domain(url)) {
        const QString root = QDir::cleanPath(s3folder::mountPoint());
        const QString path = QDir::cleanPath(url.toLocalFile());
        return QStringList{QStringLiteral("S3")} + path.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    }
    return url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
}

} // namespace vorn
