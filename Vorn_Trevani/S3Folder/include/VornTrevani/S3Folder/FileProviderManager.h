#pragma once
// The application's side of the S3 folder: it keeps the file system
// (vorn-file-provider) and its tray agent running while the user has an AWS
// account that can sign in, keeps the home folder's "s3" link pointing at the
// folder, tells the user whether mounting worked, and tells the running file
// system when the accounts changed.
//
// refresh(), after every change of the accounts:
//   no usable AWS account  -> a running folder is stopped (nothing would
//                             show in it), nothing else;
//   the folder runs        -> it is told the accounts changed;
//   otherwise              -> the file system and the agent are started;
//                             once the folder is mounted the "s3" link is
//                             made and "S3 File Provider mounted
//                             successfully" shown, else "Failed to mount S3
//                             File Provider".
// A usable account: an AWS account with an account id other than 0, an
// access key, and a secret access key the keyring holds.
//
// The folder lives with the application: the programs it starts are its
// children (OwnedProgram), ended, the folder unmounted and the link it
// made removed when the manager goes (at quit) or should the application
// die. A folder someone else started (by hand) is told of changes and
// stopped when the last account goes, but left running at quit.
//
// Main thread. Every question to the file system's socket and every look
// at the mount point (a hung file system would block it) runs on a worker
// thread of the manager's own, one at a time, in the order asked; the
// answers come back to the main thread.

#include "VornTrevani/S3Folder/OwnedProgram.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

namespace vorn {

class AccountsContext;
class AccountsServices;

namespace s3folder {
class DesktopNotifications;
}

class FileProviderManager : public QObject {
    Q_OBJECT

public:
    struct Services {
        // How many usable AWS accounts there are.
        std::function<int()> usableAwsAccounts;
        // The programs (empty: found beside the application's executable,
        // in the build tree's folders, then on PATH).
        QString fileProviderProgram;
        QString menuAgentProgram;
        // Given to the file system: what its sign-in prompt opens.
        QString applicationProgram;
        // A desktop notification with the application's title (empty: the desktop's notification service).
        std::function<void(const QString& body)> postNotification;
        // Whether the folder runs (empty: asked over its control socket),
        // and whether it is mounted and answers (empty: the mount point is
        // looked at, then the socket asked). Called on the manager's worker thread.
        std::function<bool()> isFolderRunning;
        std::function<bool()> isFolderMounted;
        // Removes the dead mount a file system that ended without unmounting
        // left at the mount point (empty: s3folder::isDeadMount and
        // unmountFolder). Asked once, at the first refresh while no folder
        // runs; on the worker thread.
        std::function<void()> removeDeadMount;
        // Where the programs' output goes (empty: the cache folder's
        // "vorn-trevani" folder), one file each, replaced at each start.
        QString logFolder;
        int mountTimeoutMs = 20000;
    };

    // Where the folder stands, as far as this manager knows: not yet asked
    // (before the first refresh has its answer), none to be had (no usable
    // account, or stopped), on its way, mounted, or failed to mount.
    enum class FolderState { unknown, absent, mounting, mounted, failed };
    Q_ENUM(FolderState)

    static constexpr const char* mountedText = QT_TRANSLATE_NOOP("vorn::FileProviderManager",
        "S3 File Provider mounted successfully");
    static constexpr const char* failedText = QT_TRANSLATE_NOOP("vorn::FileProviderManager",
        "Failed to mount S3 File Provider");

    explicit FileProviderManager(Services services, QObject* parent = nullptr);
    ~FileProviderManager() override;

    // The usable AWS accounts of an accounts context (main thread).
    [[nodiscard]] static int usableAwsAccounts(const AccountsContext& context);

    void refresh();
    // Refreshes whenever the accounts change: once they are ready, after
    // every save, and when an AWS account goes (they must outlive this).
    void followAccounts(AccountsServices& accounts);
    // Starts the file system and the agent; mounted() or mountFailed() follows.
    void mountS3Domain();
    void notifyExtensionAccountsChanged();
    // Ends the folder (its programs, or asks one started by hand to end)
    // and removes the link it made; no wait.
    void stop();
    // Whether the file system this manager started runs.
    [[nodiscard]] bool isRunningOwnFolder() const;
    [[nodiscard]] FolderState folderState() const noexcept { return m_state; }
    // Calls `then` once, on the main thread, while `context` lives: with the
    // mount point once the folder is mounted, with none once it will not be
    // (no usable account, a failed mount) or after `timeoutMs`. At once when
    // that is known already. (What waits for the folder: an s3:// link
    // opened as the application starts, before the folder is mounted.)
    void whenSettled(QObject* context, std::function<void(std::optional<QString> mountPoint)> then, int timeoutMs);

    // ~/s3 pointing at `destination`: a link there is replaced, anything
    // else there is left (false, printed).
    static bool createHomeSymlink(const QString& destination);
    // Removes ~/s3 when it is a link to `destination`; anything else stays.
    static void removeHomeSymlink(const QString& destination);

    // The program to run: the given one, else beside the application or in
    // the build tree, else on PATH.
    [[nodiscard]] static QString findProgram(const QString& given, const QString& name, const QString& buildFolder);

    // Files of the folder and "s3://" links, both ways.
    [[nodiscard]] static bool isInsideS3Domain(const QUrl& url);
    [[nodiscard]] static std::optional<QUrl> s3URL(const QUrl& url);
    [[nodiscard]] static std::optional<QUrl> s3DomainFileURL(const QUrl& url);
    // "S3", bucket, folders…, file: the location of a file, for a breadcrumb.
    [[nodiscard]] static QStringList s3PathBreadcrumb(const QUrl& url);

signals:
    void mounted();
    void mountFailed();
    // The folder this manager started ended.
    void stopped();
    void folderStateChanged(vorn::FileProviderManager::FolderState state);

private:
    void post(const QString& body);
    void decide(bool folderRuns);
    void checkMounted();
    void failMount(const char* why);
    // `work` on the worker thread, then `then` with its answer on the main thread.
    void aside(std::function<bool()> work, std::function<void(bool)> then);
    void setState(FolderState state);

    Services m_services;
    QThreadPool m_worker;
    s3folder::OwnedProgram m_fileSystem;
    s3folder::OwnedProgram m_agent;
    QTimer m_waiting;
    QElapsedTimer m_waited;
    bool m_checking = false;
    bool m_probing = false;
    bool m_refreshAgain = false;
    FolderState m_state = FolderState::unknown;
    // Touched on the worker thread only.
    bool m_deadMountLookedFor = false;
    // The ~/s3 link this manager made (removed when the folder stops).
    QString m_linkedTo;
    s3folder::DesktopNotifications* m_notifications = nullptr;
};

} // namespace vorn
