/*
 * Keeps the S3 folder's file system in step with the accounts. refresh() asks on a worker thread
 * whether a folder answers; decide() then tells that folder of the change, stops it when no
 * account is usable, or starts the programs and polls until the mount appears. Questions that may
 * block go through aside(), while state and signals stay on the manager's own thread. State
 * changes pass through setState(), whose signal answers those waiting in whenSettled().
 */
#include "VornTrevani/S3Folder/FileProviderManager.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsServices.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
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

#include <utility>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcFileProviderManager, "FileProvider")

constexpr int pollMs = 100;

} // namespace

// Checks the caller leaves empty get defaults below; without usableAwsAccounts there count as no
// accounts. isFolderRunning, isFolderMounted and removeDeadMount run on the worker thread, so a
// replacement must guard what it shares with other threads.
FileProviderManager::FileProviderManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // One worker: the requests reach the file system in the order asked.
    m_worker.setMaxThreadCount(1);
    m_waiting.setInterval(pollMs);
    connect(&m_waiting, &QTimer::timeout, this, &FileProviderManager::checkMounted);
    // The timer tells two cases apart: while it runs, the program died before mounting and the
    // mount has failed; otherwise a folder that was up, or was asked to end, is gone. Whoever asks
    // the program to end must therefore halt the timer first.
    connect(&m_fileSystem, &s3folder::OwnedProgram::ended, this, [this](int exitCode, QProcess::ExitStatus) {
        if (m_waiting.isActive()) {
            qCWarning(lcFileProviderManager, "❌ Failed to mount S3 domain: the file system ended (exit code %d)", exitCode);
            failMount("the file system ended before it mounted");
            return;
        }
        if (!m_linkedTo.isEmpty()) {
            removeHomeSymlink(m_linkedTo);
            m_linkedTo.clear();
        }
        // A file system ended after its mount failed (this manager asked it
        // to) leaves the folder failed, not merely absent.
        if (m_state != FolderState::failed)
            setState(FolderState::absent);
        emit stopped();
    });
    if (!m_services.isFolderRunning)
        m_services.isFolderRunning = [] { return s3folder::isFileSystemRunning(); };
    if (!m_services.isFolderMounted)
        m_services.isFolderMounted = [] { return s3folder::isMounted(s3folder::mountPoint()) && s3folder::isFileSystemRunning(); };
    if (!m_services.removeDeadMount)
        m_services.removeDeadMount = [] {
            const QString folder = s3folder::mountPoint();
            if (folder.isEmpty() || !s3folder::isDeadMount(folder))
                return;
            qCInfo(lcFileProviderManager, "🔧 Removing the dead mount left at %s", qPrintable(folder));
            if (!s3folder::unmountFolder(folder))
                qCWarning(lcFileProviderManager, "❌ The dead mount at %s cannot be removed", qPrintable(folder));
        };
    if (m_services.logFolder.isEmpty())
        m_services.logFolder = s3folder::logFolder();
    if (!m_services.postNotification)
        m_notifications = new s3folder::DesktopNotifications(this);
}

// The order matters: with the timer and the ended signal cut off, ending the program below changes
// no state. The worker is drained next, since its jobs use this object, and a pending request can
// make that take seconds.
FileProviderManager::~FileProviderManager()
{
    // Nothing more is reported; the questions asked finish first.
    m_waiting.stop();
    disconnect(&m_fileSystem, nullptr, this, nullptr);
    m_worker.waitForDone();
    if (m_fileSystem.isRunning()) {
        qCInfo(lcFileProviderManager) << "Stopping the S3 folder";
        m_fileSystem.end();
    }
    m_agent.end(3000);
    if (!m_linkedTo.isEmpty())
        removeHomeSymlink(m_linkedTo);
}

void FileProviderManager::followAccounts(AccountsServices& accounts)
{
    connect(&accounts, &AccountsServices::containerReady, this, &FileProviderManager::refresh);
    if (AccountsContext* context = accounts.context())
        connect(context, &AccountsContext::didSave, this, &FileProviderManager::refresh);
    if (ExternalAccountsManager* manager = accounts.manager())
        connect(manager, &ExternalAccountsManager::awsAccountsChanged, this, &FileProviderManager::refresh);
}

// Counts AWS accounts that have a non-zero id, an access key and a stored secret: of three
// accounts, one of them without a secret, 2 are usable. Null entries are passed over.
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

// Runs work on the worker and hands its answer to then on the manager's thread, so then may change
// members without a lock. A slow job holds back those queued behind it, polls for the mount
// included.
void FileProviderManager::aside(std::function<bool()> work, std::function<void(bool)> then)
{
    // The destructor waits for the worker, so `this` outlives the job; a
    // queued answer to a destroyed manager is dropped with it.
    m_worker.start([this, work = std::move(work), then = std::move(then)] {
        const bool answer = work();
        QMetaObject::invokeMethod(this, [then, answer] { then(answer); }, Qt::QueuedConnection);
    });
}

void FileProviderManager::refresh()
{
    // One question at a time; refreshes asked meanwhile become one more.
    if (m_probing) {
        m_refreshAgain = true;
        return;
    }
    m_probing = true;
    // The first job that finds no folder running also looks for a dead mount. It does so before
    // answering, so decide() starts a new file system only after the removal was tried.
    aside([this] {
        const bool folderRuns = m_services.isFolderRunning();
        // A file system that died before this start may have left its mount:
        // the folder would fail every look into it, whether or not it is
        // mounted again.
        if (!folderRuns && !std::exchange(m_deadMountLookedFor, true))
            m_services.removeDeadMount();
        return folderRuns;
    }, [this](bool folderRuns) {
        m_probing = false;
        decide(folderRuns);
        // Needs m_probing cleared above, or this refresh() would only set the flag again and ask
        // nothing. The repeat reads the accounts anew, so a change made during the first question
        // is not lost.
        if (m_refreshAgain) {
            m_refreshAgain = false;
            refresh();
        }
    });
}

// A folder can show itself by its answer, by the manager's own program, or by the wait for its
// mount. Once a failed mount has left none of these, the next refresh with a usable account tries
// again.
void FileProviderManager::decide(bool folderRuns)
{
    const int usable = m_services.usableAwsAccounts ? m_services.usableAwsAccounts() : 0;
    if (usable == 0) {
        if (folderRuns || m_fileSystem.isRunning() || m_waiting.isActive())
            stop();
        setState(FolderState::absent);
        return;
    }
    if (folderRuns) {
        notifyExtensionAccountsChanged();
        // A folder that answers is mounted (one started by hand too), unless
        // this manager still waits for its own to mount.
        if (!m_waiting.isActive())
            setState(FolderState::mounted);
        return;
    }
    // Started and not yet answering: the wait for the mount goes on.
    if (m_waiting.isActive() || m_fileSystem.isRunning())
        return;
    mountS3Domain();
}

bool FileProviderManager::isRunningOwnFolder() const { return m_fileSystem.isRunning(); }

// Tries the given path, the application's folder, the neighbouring build folder and then PATH. For
// an application in /b/app the second and third are /b/app/name and /b/app/../buildFolder/name. A
// given path is returned unchecked, so a wrong one shows only when the start fails; empty means
// nothing was found.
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

// decide() calls this once no folder answers and no program of its own runs. Starting blocks for
// up to 5 s per program; the mount itself is awaited by the timer.
void FileProviderManager::mountS3Domain()
{
    const QString name = QStringLiteral("vorn-file-provider");
    const QString program = findProgram(m_services.fileProviderProgram, name, QStringLiteral("VornFileProvider"));
    QStringList arguments;
    if (!m_services.applicationProgram.isEmpty())
        arguments << QStringLiteral("--application") << m_services.applicationProgram;
    const QDir logs(m_services.logFolder);
    if (program.isEmpty() || !m_fileSystem.start(program, arguments, logs.filePath(name + QStringLiteral(".log")))) {
        qCWarning(lcFileProviderManager, "❌ Failed to mount S3 domain: %s cannot be started", qPrintable(program.isEmpty() ? name : program));
        failMount("the file system cannot be started");
        return;
    }
    const QString agentName = QStringLiteral("vorn-mount-menu-agent");
    const QString agent = findProgram(m_services.menuAgentProgram, agentName, QStringLiteral("MountMenuAgent"));
    // The agent is optional: if it is missing or does not start, the mount goes on. One still
    // running is kept.
    if (!agent.isEmpty() && !m_agent.isRunning())
        m_agent.start(agent, {}, logs.filePath(agentName + QStringLiteral(".log")));
    // Clock and polling begin after the programs were started, so the time that took does not
    // count towards the limit.
    m_waited.start();
    m_waiting.start();
    setState(FolderState::mounting);
}

// Ticks come every 100 ms, but a look can take longer; those that fall into a running look are
// dropped instead of piling up on the worker.
void FileProviderManager::checkMounted()
{
    if (m_checking)
        return;
    m_checking = true;
    aside(m_services.isFolderMounted, [this](bool mountedNow) {
        m_checking = false;
        // The wait may have been closed while the worker looked; a late answer must not set the
        // state to mounted again.
        if (!m_waiting.isActive())
            return;
        // The time limit is tested only after a negative answer, so a mount that is seen late
        // still counts.
        if (mountedNow) {
            m_waiting.stop();
            const QString folder = s3folder::mountPoint();
            qCInfo(lcFileProviderManager, "✅ Successfully added S3 File Provider domain\n📂 Domain accessible at: %s", qPrintable(folder));
            post(tr(mountedText));
            if (createHomeSymlink(folder))
                m_linkedTo = folder;
            notifyExtensionAccountsChanged();
            setState(FolderState::mounted);
            emit mounted();
        } else if (m_waited.hasExpired(m_services.mountTimeoutMs)) {
            qCWarning(lcFileProviderManager, "❌ Failed to mount S3 domain: %s was not mounted", qPrintable(s3folder::mountPoint()));
            // Halts the timer before the program is asked to end, so that end is not reported as a
            // second failure.
            failMount("the folder was not mounted in time");
            // A file system that never mounted is of no use.
            m_fileSystem.requestEnd();
        }
    });
}

// Shared by three failures: the program did not start, ended early, or did not mount in time. Only
// the log tells them apart.
void FileProviderManager::failMount(const char* why)
{
    m_waiting.stop();
    qCWarning(lcFileProviderManager) << "❌ Failed to mount S3 domain:" << why;
    post(tr(failedText));
    setState(FolderState::failed);
    emit mountFailed();
}

// Sends accountsUpdated over the control socket and drops the answer, so a folder that does not
// reply costs only time on the worker. The log line is written when the request is queued, not
// when it is delivered.
void FileProviderManager::notifyExtensionAccountsChanged()
{
    aside([] { return s3folder::requestFileSystem({{"command", "accountsUpdated"}}, 5000).has_value(); }, [](bool) {});
    qCInfo(lcFileProviderManager, "📡 Posted Darwin notification for update");
}

// stopped() is not emitted here: it follows once the manager's own program has ended. A folder
// started by hand is asked over the socket instead and gives only the change of state. Clearing
// m_linkedTo leaves the ended handler no link to remove.
void FileProviderManager::stop()
{
    m_waiting.stop();
    if (!m_linkedTo.isEmpty()) {
        removeHomeSymlink(m_linkedTo);
        m_linkedTo.clear();
    }
    if (m_fileSystem.isRunning())
        m_fileSystem.requestEnd();
    else
        aside([] { return s3folder::requestFileSystem({{"command", "stop"}}, 5000).has_value(); }, [](bool) {});
    m_agent.requestEnd();
    setState(FolderState::absent);
}

// Dropping a repeated state lets decide() set mounted at each refresh without a signal each time.
void FileProviderManager::setState(FolderState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit folderStateChanged(state);
}

// Calls then once, with the mount point or with nullopt if the folder is absent, failed or still
// unsettled after timeoutMs. In a settled state that happens before this function returns. If
// context is destroyed first, the connection and the timer go with it and then is not called.
void FileProviderManager::whenSettled(QObject* context, std::function<void(std::optional<QString>)> then, int timeoutMs)
{
    // The outer optional is empty while the state is unsettled; the inner one is the answer. So
    // mounting gives an empty outer, and failed a filled outer with an empty inner.
    const auto answer = [](FolderState state) -> std::optional<std::optional<QString>> {
        switch (state) {
        case FolderState::mounted: {
            const QString mountPoint = s3folder::mountPoint();
            return mountPoint.isEmpty() ? std::optional<QString>() : std::optional<QString>(mountPoint);
        }
        case FolderState::absent:
        case FolderState::failed: return std::optional<QString>();
        case FolderState::unknown:
        case FolderState::mounting: break;
        }
        return std::nullopt;
    };
    if (const auto now = answer(m_state)) {
        then(*now);
        return;
    }
    // One answer: from the first settled state or the time limit, whichever comes first.
    struct Waiting {
        std::function<void(std::optional<QString>)> then;
        QMetaObject::Connection changed;
    };
    auto waiting = std::make_shared<Waiting>(Waiting{std::move(then), {}});
    const auto finish = [waiting](std::optional<QString> mountPoint) {
        // The timer is not called off, and a queued state may still arrive after the disconnect;
        // the emptied callback makes both do nothing.
        if (!waiting->then)
            return;
        QObject::disconnect(waiting->changed);
        const auto then = std::exchange(waiting->then, nullptr);
        then(std::move(mountPoint));
    };
    // Queued: what waits may ask the user (a modal alert), which must not
    // run inside the manager's own change of state.
    waiting->changed = connect(this, &FileProviderManager::folderStateChanged, context, [finish, answer](FolderState state) {
        if (const auto settled = answer(state))
            finish(*settled);
    }, Qt::QueuedConnection);
    QTimer::singleShot(timeoutMs, context, [finish] { finish(std::nullopt); });
}

void FileProviderManager::post(const QString& body)
{
    if (m_services.postNotification)
        m_services.postNotification(body);
    // A desktop without a notification service is common and no fault.
    else if (m_notifications && !m_notifications->notify(QStringLiteral("Vorn Trevani"), body))
        qCInfo(lcFileProviderManager, "Failed to show notification: no notification service answered");
}

bool FileProviderManager::createHomeSymlink(const QString& destination)
{
    const QString link = s3folder::homeLink();
    const QFileInfo existing(link);
    qCInfo(lcFileProviderManager, "Trying to create symlink at %s pointing to %s", qPrintable(link), qPrintable(destination));
    // Asked before exists(), which follows links: a dangling link does not exist for it, and
    // QFile::link() would then fail on the taken name.
    if (existing.isSymLink()) {
        if (!QFile::remove(link)) {
            qCWarning(lcFileProviderManager, "❌ Failed to create symlink: %s cannot be removed", qPrintable(link));
            return false;
        }
    } else if (existing.exists()) {
        qCWarning(lcFileProviderManager, "❌ Failed to create symlink: %s is not a link", qPrintable(link));
        return false;
    }
    if (!QFile::link(destination, link)) {
        qCWarning(lcFileProviderManager, "❌ Failed to create symlink: %s", qPrintable(link));
        return false;
    }
    qCInfo(lcFileProviderManager, "🔗 Created symlink at ~/s3 -> %s", qPrintable(destination));
    return true;
}

// A link that the user has since pointed elsewhere stays. Both paths are cleaned first, so /x/S3/
// and /x/S3 count as equal.
void FileProviderManager::removeHomeSymlink(const QString& destination)
{
    const QString link = s3folder::homeLink();
    const QFileInfo existing(link);
    if (existing.isSymLink() && QDir::cleanPath(existing.symLinkTarget()) == QDir::cleanPath(destination))
        QFile::remove(link);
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
    // Compared by whole parts, not as text: with the root /d/S3, the path /d/S3-old/a differs in
    // its second part, though a text prefix would match. The root itself counts as inside.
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
    // With the root /d/S3, the path /d/S3/b/dir/f.csv gives b/dir/f.csv, so the first part becomes
    // the bucket. The + 1 skips the slash, which the root alone does not have.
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
        // With the root /d/S3, the path /d/S3/b/k leaves /b/k and gives S3, b, k.
        return QStringList{QStringLiteral("S3")} + path.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    }
    return url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
}

} // namespace vorn
