#pragma once
// Everything that reaches the application from outside as a link or a file:
// the arguments of a launch (and of a second launch, forwarded to the running
// instance) and files dropped on the welcome window.
//
// - Links of the application's scheme ("vorntrevani://login?code=…") and web
//   links whose path is /login carry sign-in codes. A code is accepted only
//   while a sign-in that this application started is waiting for it:
//   otherwise anyone could sign the user in to an account of their choosing
//   by making them open a link. "vorntrevani://settings/accounts" shows the
//   accounts' settings (the S3 folder's sign-in prompt opens it). Other links
//   go to the Google sign-in client (none in this build: refused).
// - "s3://bucket/path" links are shown in the mounted S3 location: the path
//   is normalised and must stay inside the bucket's folder there. A folder
//   opens in the file manager, a file is selected in its folder. A link
//   that comes while the folder is still being mounted (one the
//   application was started with) waits for it. When nothing can show the
//   item — the folder is not mounted, or no file manager answers — an
//   alert says so (and offers to open a file the application reads).
// - File links are opened (openDroppedURLs). Any other link is refused: it is
//   never read as a local path.
//
// Main thread only.

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace vorn {

class AppController;
class Document;
class FileRevealer;

// What incoming sign-in links need of the sign-in flow.
class SignInRequests {
public:
    virtual ~SignInRequests() = default;
    // Whether a sign-in started by this application waits for its code.
    [[nodiscard]] virtual bool isSignInPending() const = 0;
};

class IncomingLinks {
public:
    static constexpr const char* scheme = "vorntrevani";
    static constexpr const char* accountSettingsLink = "vorntrevani://settings/accounts";

    struct Services {
        AppController* appController = nullptr; // not owned
        // None: no sign-in can be pending (sign-in codes are refused).
        const SignInRequests* signIn = nullptr;
        FileRevealer* revealer = nullptr;
        // The local folder of the mounted S3 location; none while it is not
        // mounted. Empty: BuildEnvironment::cloudStorageURL of the S3 domain
        // ($XDG_DATA_HOME/vorn-trevani/S3, while the S3 folder is mounted).
        std::function<std::optional<QString>()> s3Location;
        // Calls back once with the local folder of the S3 location, waiting
        // while it is being mounted (FileProviderManager::whenSettled); none
        // when it is not mounted and will not be. Empty: s3Location, at once.
        std::function<void(std::function<void(std::optional<QString>)>)> awaitS3Location;
        // The Google sign-in client's handler; empty: links it would claim are refused.
        std::function<bool(const QUrl&)> googleSignIn;
        // Shows the accounts' settings; empty: the link is refused.
        std::function<void()> showAccountSettings;
    };

    explicit IncomingLinks(Services services);

    // The router of the application's links; true when the link was used.
    bool routeURL(const QUrl& url);
    // Shows the object of an "s3" link in the mounted location, or says
    // why nothing can.
    void openS3URL(const QUrl& url);
    // Opens what a launch names, in order: our links are routed, "s3" links
    // shown, files opened; anything else is refused.
    void openURLs(const QList<QUrl>& urls);

    // The local path of an "s3" link's object inside the mounted location
    // `root`; none for a link without bucket, a bucket that is not one
    // folder name, or a path that would leave the bucket's folder.
    [[nodiscard]] static std::optional<QString> s3LocalPath(const QUrl& url, const QString& root);

    // What the command line names: each argument as a link when it has a
    // scheme of ours ("vorntrevani", "s3", "file"), else as a path (relative
    // to `workingDirectory`).
    [[nodiscard]] static QList<QUrl> urlsOfArguments(const QStringList& arguments, const QString& workingDirectory);

private:
    Services m_services;
};

// Opens dropped or launched files: projects open (each in its window; a
// failure is presented), data files and workbooks become frames — of
// `target` when given, else of one new project. Connection files are
// skipped; files that cannot be read (not a regular file, missing, of a kind
// the application cannot open) are listed in one alert; links that are not
// file links are refused.
void openDroppedURLs(const QList<QUrl>& urls, Document* target, AppController& appController);

} // namespace vorn
