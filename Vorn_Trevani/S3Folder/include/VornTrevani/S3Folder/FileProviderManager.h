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
// The folder outlives the application (it is the user's folder, as a
// mounted location is): quitting the application leaves it running.
//
// Main thread; waiting for the mount never blocks it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

namespace vorn {

class AccountsContext;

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
        // Starts a program without a shell; whether it started.
        std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
        // Whether the folder runs (empty: asked over its control socket).
        std::function<bool()> isFolderRunning;
        int mountTimeoutMs = 20000;
    };

    static constexpr const char* mountedText = "S3 File Provider mounted successfully";
    static constexpr const char* failedText = "Failed to mount S3 File Provider";

    explicit FileProviderManager(Services services, QObject* parent = nullptr);
    ~FileProviderManager() override;

    // The usable AWS accounts of an accounts context (main thread).
    [[nodiscard]] static int usableAwsAccounts(const AccountsContext& context);

    void refresh();
    [[nodiscard]] bool isDomainRegistered() const;
    // Starts the file system and the agent; mounted() or failed follows.
    void mountS3Domain();
    void notifyExtensionAccountsChanged();
    void stop();

    // ~/s3 pointing at `destination`: a link there is replaced, anything
    // else there is left (false, printed).
    static bool createHomeSymlink(const QString& destination);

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

private:
    void post(const QString& body);
    void checkMounted();

    Services m_services;
    QTimer m_waiting;
    int m_waited = 0;
    s3folder::DesktopNotifications* m_notifications = nullptr;
};

} // namespace vorn
