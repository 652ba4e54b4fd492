/*
 * Takes in links, command-line arguments and dropped files, and sends each to what can handle it.
 * Arguments become URLs first; openURLs then routes application links, reveals S3 objects under
 * the local mount, and passes local files to openDroppedURLs. That function sorts files into
 * projects, data files and refusals, and also serves the offer to open an S3 file that no file
 * manager could show. Showing an S3 link may finish later, so its steps work on copies of the
 * services and the link.
 */
#include "VornTrevani/Shell/IncomingLinks.h"

#include "ShellLogging.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/LocalFileCheck.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/FileRevealer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

namespace vorn {

namespace {

const QString s3Scheme = QStringLiteral("s3");
const QString fileScheme = QStringLiteral("file");

std::optional<QString> mountedS3Location()
{
    if (const std::optional<QUrl> url = BuildEnvironment::cloudStorageURL(FileProviderDomain::s3()))
        return url->toLocalFile();
    return std::nullopt;
}

} // namespace

IncomingLinks::IncomingLinks(Services services)
    : m_services(std::move(services))
{
    // openS3URL calls s3Location without testing it, so a default must be in place; calling an
    // empty std::function would throw.
    if (!m_services.s3Location)
        m_services.s3Location = mountedS3Location;
}

// Returns whether the link was handled. In the application's own scheme the host names the route,
// while in other links the path does: a path of "/login" gives "login" once its leading slash is
// removed.
bool IncomingLinks::routeURL(const QUrl& url)
{
    QString route;
    if (url.scheme() == QLatin1String(scheme)) {
        route = url.host();
    } else {
        route = url.path(QUrl::FullyDecoded);
        if (route.startsWith(u'/'))
            route.remove(0, 1);
    }
    // Query and fragment are dropped before comparing, so extra parameters do not stop a match.
    // Comparing the whole link, not just the host, keeps out links with another path.
    if (url.scheme() == QLatin1String(scheme) && route == u"settings"
        && url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == QUrl(QLatin1String(accountSettingsLink))) {
        if (!m_services.showAccountSettings)
            return false;
        m_services.showAccountSettings();
        return true;
    }
    if (route == u"login") {
        const QString code = QUrlQuery(url).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        // A login link without a code is not an error here; it goes on to the Google sign-in
        // handler below.
        if (!code.isEmpty()) {
            // A code is useful only to a sign-in that is waiting for it, so one that comes at
            // another time is dropped and not posted.
            if (!m_services.signIn || !m_services.signIn->isSignInPending()) {
                qCInfo(lcShell) << "A sign-in code arrived while no sign-in was waiting for one; it was ignored.";
                return false;
            }
            NotificationCenter::shared().post(NotificationNames::loginWithCode(), nullptr, {{NotificationKeys::code(), code}});
            return true;
        }
    }
    return m_services.googleSignIn ? m_services.googleSignIn(url) : false;
}

// Maps a link to a path under the mount, or gives nothing if the result would leave the bucket's
// folder. With root "/mnt/s3", bucket "data" and path "/a/b.csv" it returns
// "/mnt/s3/data/a/b.csv".
std::optional<QString> IncomingLinks::s3LocalPath(const QUrl& url, const QString& root)
{
    const QString bucket = url.host(QUrl::FullyDecoded);
    // The bucket must be a single folder name. "." or ".." would move the bucket folder itself,
    // and the prefix test below measures against that folder, so it could not notice.
    if (bucket.isEmpty() || bucket == u"." || bucket == u".." || bucket.contains(u'/') || bucket.contains(QChar(0)))
        return std::nullopt;
    // Decoded before the check, so that an encoded ".." is resolved by cleanPath just like a plain
    // one.
    QString path = url.path(QUrl::FullyDecoded);
    if (path.contains(QChar(0)))
        return std::nullopt;
    if (path.isEmpty())
        path = QStringLiteral("/");
    const QString bucketFolder = QDir::cleanPath(root + u'/' + bucket);
    const QString local = QDir::cleanPath(bucketFolder + u'/' + path);
    // The path "/../other" cleans to "/mnt/s3/other" and is refused. The slash in the prefix
    // matters: without it "/mnt/s3/data2" would pass as being inside "/mnt/s3/data". The bucket
    // folder itself is allowed, for links with no path.
    if (local != bucketFolder && !local.startsWith(bucketFolder + u'/'))
        return std::nullopt;
    return local;
}

namespace {

// Says that nothing can show the item of `url`, and why; offers to open a
// file the application reads when there is one to open.
void sayNotShown(const IncomingLinks::Services& services, const QUrl& url, const QString& why,
    const std::optional<QString>& openable)
{
    if (!services.appController)
        return;
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = QCoreApplication::translate("vorn::IncomingLinks", "\u201c%1\u201d cannot be shown")
                        .arg(url.toDisplayString());
    alert.informativeText = why;
    alert.buttons = {Alert::okTitle()};
    if (openable)
        alert.buttons.append(QCoreApplication::translate("vorn::IncomingLinks", "Open in Vorn Trevani"));
    const int chosen = services.appController->services().alert(alert);
    // Buttons are numbered in the order added, so 1 is the open button, which exists only when
    // there is a file to open.
    if (openable && chosen == 1)
        openDroppedURLs({QUrl::fromLocalFile(*openable)}, nullptr, *services.appController);
}

// The item of a link, when it is a file the application opens (a data file,
// a workbook, a project).
std::optional<QString> openableFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const LocalFileCheck check = checkLocalFile(path);
    // Connection files are left out because openDroppedURLs skips them without a word, which would
    // make the open button do nothing.
    if (check.refusal || check.kind == OpenableFileKind::connectionFile || check.kind == OpenableFileKind::unsupported)
        return std::nullopt;
    return path;
}

} // namespace

void IncomingLinks::openS3URL(const QUrl& url)
{
    if (url.host().isEmpty())
        return;
    qCInfo(lcShell).noquote() << "Opening S3 URL: bucket=" + url.host() + ", path=" + url.path();
    // What the answer needs is copied: it may come after this object has gone.
    const Services services = m_services;
    // Runs once the mount's location is known, perhaps after a wait. No root means there is no
    // mount, and the user is told so.
    const auto show = [services, url](std::optional<QString> root) {
        if (!root) {
            qCInfo(lcShell) << "The S3 location is not mounted.";
            sayNotShown(services, url,
                QCoreApplication::translate("vorn::IncomingLinks",
                    "The S3 folder is not mounted. It is mounted while an AWS account in Settings \u203a External "
                    "Accounts can sign in."),
                std::nullopt);
            return;
        }
        const std::optional<QString> local = s3LocalPath(url, *root);
        if (!local) {
            qCInfo(lcShell).noquote() << "Refused an S3 link whose path leaves its bucket:" << url.toDisplayString();
            return;
        }
        if (!services.revealer)
            return;
        const QString path = *local;
        // Keeps its own copies as well, since the revealer may call it after the enclosing call
        // has returned. Whether the file can be opened is checked only then.
        const auto notShown = [services, url, path] {
            qCInfo(lcShell).noquote() << "Nothing could show" << path;
            sayNotShown(services, url,
                QCoreApplication::translate("vorn::IncomingLinks",
                    "No file manager answered, and no application opens its folder. It is at %1.")
                    .arg(QDir::toNativeSeparators(path)),
                openableFile(path));
        };
        // Looked up when the location is known, not when the link arrived, so the choice between
        // folder and file reflects the mount at that time.
        const QFileInfo info(path);
        if (info.isDir()) {
            services.revealer->showFolder(path, notShown);
            qCInfo(lcShell).noquote() << "Opened directory in the file manager:" << path;
        } else if (info.exists()) {
            services.revealer->selectFile(path, notShown);
            qCInfo(lcShell).noquote() << "Selected file in the file manager:" << path;
        } else {
            // Objects not yet fetched show as the folder they will appear in.
            services.revealer->showFolder(path, notShown);
            qCInfo(lcShell).noquote() << "Path doesn't exist, opening as directory:" << path;
        }
    };
    if (m_services.awaitS3Location)
        m_services.awaitS3Location(show);
    else
        show(m_services.s3Location());
}

void IncomingLinks::openURLs(const QList<QUrl>& urls)
{
    // Files are gathered and opened together after the loop, so several data files land in one new
    // project instead of one each. Other links are handled as they are met.
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        if (url.scheme() == s3Scheme)
            openS3URL(url);
        else if (url.scheme() == QLatin1String(scheme))
            routeURL(url);
        else if (url.isLocalFile())
            files.append(url);
        else
            qCInfo(lcShell).noquote() << "Ignored a link the application does not open:" << url.toDisplayString();
    }
    if (!files.isEmpty() && m_services.appController)
        openDroppedURLs(files, nullptr, *m_services.appController);
}

// Keeps arguments with a scheme the application knows as URLs and treats the rest as file paths.
// With "/home/me" as working directory, "a.csv" becomes the file "/home/me/a.csv". Paths are
// resolved against the directory given, not the process's own.
QList<QUrl> IncomingLinks::urlsOfArguments(const QStringList& arguments, const QString& workingDirectory)
{
    QList<QUrl> urls;
    for (const QString& argument : arguments) {
        // An empty argument would otherwise resolve to the working directory itself.
        if (argument.isEmpty())
            continue;
        const QUrl url(argument, QUrl::StrictMode);
        const QString argumentScheme = url.scheme();
        // Checking for known schemes matters because a Windows drive letter can be read as one:
        // "C:/a.csv" has the scheme "c" and must still be taken as a path.
        if (url.isValid()
            && (argumentScheme == QLatin1String(scheme) || argumentScheme == s3Scheme || argumentScheme == fileScheme)) {
            urls.append(url);
            continue;
        }
        urls.append(QUrl::fromLocalFile(QDir(workingDirectory).absoluteFilePath(argument)));
    }
    return urls;
}

// Projects open on their own whatever the target, while data files go together into the target, or
// into a new project when it is null. Refusals are gathered into one alert shown last, so a bad
// file does not hold up the others.
void openDroppedURLs(const QList<QUrl>& urls, Document* target, AppController& appController)
{
    QStringList projects;
    QStringList dataFiles;
    QList<std::pair<QString, QString>> refused;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            qCInfo(lcShell).noquote() << "Refused a dropped link that is not a local file:" << url.toDisplayString();
            continue;
        }
        const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
        const LocalFileCheck check = checkLocalFile(path);
        // Tested before the refusal, so a connection file is passed over without an alert even
        // when the check refused it.
        if (check.kind == OpenableFileKind::connectionFile)
            continue;
        if (check.refusal)
            refused.append({path, *check.refusal});
        else if (check.kind == OpenableFileKind::project)
            projects.append(path);
        else
            dataFiles.append(path);
    }
    const DocumentServices& services = appController.services();
    for (const QString& project : projects) {
        services.track(QStringLiteral("Open Existing Project"));
        appController.openDocument(project, true, [&appController](Document*, bool, std::optional<OpenFailure> failure) {
            if (failure)
                appController.presentError(*failure);
        });
    }
    if (!dataFiles.isEmpty()) {
        if (target) {
            addLocalFileSources(*target, dataFiles);
        } else {
            // A new project, as a data file opened from the menu: the
            // launch's read-ahead of these files is waited for, not repeated.
            services.track(QStringLiteral("Create New Project"));
            (void)appController.newDocumentForDataFiles(dataFiles);
        }
    }
    if (!refused.isEmpty()) {
        const RefusedFilesMessage message = refusedFilesMessage(refused);
        Alert alert;
        alert.style = Alert::Style::warning;
        alert.message = message.title;
        alert.informativeText = message.message;
        alert.buttons = {Alert::okTitle()};
        static_cast<void>(services.alert(alert)); // informs only
    }
}

} // namespace vorn
