#include "Daemon.h"

#include "ControlServer.h"
#include "FuseFileSystem.h"
#include "SignInPrompt.h"

#include "VornFileProvider/AccountsSource.h"
#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/ContentCache.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/FileProviderExtension.h"
#include "VornFileProvider/Log.h"
#include "VornFileProvider/Watchers.h"

#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <thread>

namespace vorn::fp {

namespace {

int stopSockets[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopSockets[1], &byte, 1);
}

std::string userName()
{
    if (const passwd* entry = ::getpwuid(::getuid())) {
        std::string full = entry->pw_gecos ? entry->pw_gecos : "";
        full = full.substr(0, full.find(','));
        if (!full.empty())
            return full;
        if (entry->pw_name && *entry->pw_name)
            return entry->pw_name;
    }
    return "User";
}

// A stale mount (a crash left it: "Transport endpoint is not connected"), or
// any mount of ours left there, is removed before mounting again.
bool prepareMountPoint(const QString& path, std::string* error)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (s3folder::isDeadMount(path) || s3folder::isMounted(path)) {
        Log::info("🔧 Removing the mount left at " + path.toStdString());
        if (!s3folder::unmountFolder(path)) {
            *error = "the folder " + path.toStdString() + " is still mounted and cannot be unmounted";
            return false;
        }
    }
    if (!QDir().mkpath(path)) {
        *error = "the folder " + path.toStdString() + " cannot be made";
        return false;
    }
    ::chmod(encoded.constData(), 0700);
    return true;
}

// Says why the folder cannot start; the daemon's exit status.
int failed(const std::string& why)
{
    std::fprintf(stderr, "vorn-file-provider: %s\n", why.c_str());
    return 1;
}

// The folder's analytics, only traced: no analytics service is configured
// in this build. The requests and the connectors' uploads alike send here.
Analytics tracedAnalytics()
{
    return [](const std::string& event, const nlohmann::json& properties) {
        qCDebug(lcFileProviderExtension).noquote() << "📈" << QString::fromStdString(event)
                                                  << QString::fromStdString(properties.dump());
    };
}

// The folder's part of the S3 work.
std::unique_ptr<FileProviderExtension> makeExtension(ExtensionServices services)
{
    services.userName = userName();
    return std::make_unique<FileProviderExtension>(std::move(services));
}

// The application given hands the link to its running instance; else the
// desktop opens it with the link's handler.
void openAccountSettings(const QString& application)
{
    const QString link = QLatin1String(SignInPrompt::accountSettingsLink);
    if (!application.isEmpty() && QProcess::startDetached(application, {link}))
        return;
    QProcess::startDetached(QStringLiteral("xdg-open"), {link});
}

// Where the folder is mounted, and where uploads wait to be sent.
FuseOptions fuseOptionsFor(const DaemonOptions& options)
{
    FuseOptions fuseOptions;
    fuseOptions.mountPoint = QDir::cleanPath(options.mountPoint).toStdString();
    fuseOptions.stagingFolder = QDir(options.cacheFolder).filePath(QStringLiteral("uploads")).toStdString();
    fuseOptions.listingBounds = options.listingBounds;
    return fuseOptions;
}

// A request refused for its sign-in asks the user to sign in again.
void promptOnRefusedSignIn(FuseFileSystem& fileSystem, SignInPrompt& prompt)
{
    fileSystem.setErrorObserver([&prompt](const ProviderError& failure) {
        if (failure.isNotAuthenticated())
            prompt.show(failure);
    });
}

// The folder works without its control socket (the tray agent and the
// application then cannot reach it), so a socket that cannot listen is
// logged, not fatal.
void listenForControl(ControlServer& control, const QString& socketPath)
{
    QString listenError;
    if (!control.listen(socketPath, &listenError))
        Log::error("The control socket cannot listen: " + listenError.toStdString());
}

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Signals end the folder through the main thread: the handler only writes
// a byte that the main thread's notifier reads.
void stopOnSignals(const std::function<void()>& stop)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stopSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(stopSockets[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [stop] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(stopSockets[0], &byte, 1);
        stop();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : stopSignals)
        ::sigaction(signal, &action, nullptr);
}

// The request loop's threads take no signal (the main thread does); when it
// ends, so does the application.
std::thread startRequestLoop(FuseFileSystem& fileSystem)
{
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : stopSignals)
        sigaddset(&blocked, signal);
    return std::thread([&fileSystem, blocked] {
        ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        fileSystem.run();
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::quit(); });
    });
}

} // namespace

int runDaemon(const DaemonOptions& options)
{
    QString socketError;
    const std::optional<QString> socketPath = s3folder::controlSocketPath(&socketError);
    if (!socketPath)
        return failed(socketError.toStdString());
    QLockFile instance(*socketPath + QStringLiteral(".lock"));
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0))
        return failed("the S3 folder is already running");
    std::string error;
    if (!prepareMountPoint(options.mountPoint, &error))
        return failed(error);

    std::unique_ptr<FileProviderCache> cache;
    try {
        cache = FileProviderCache::open(options.cacheStore.toStdString());
    } catch (const ProviderFailure& failure) {
        return failed(failure.what());
    }
    const std::string endpoint = BuildEnvironment().cloudEndpoints().s3;
    StoreAccountsSource accounts(options.accountsStore, std::make_shared<SecretServiceKeyring>());
    const Analytics analytics = tracedAnalytics();
    ConnectorPool connectors(accounts, endpoint, analytics);
    QThreadPool tasks;
    tasks.setMaxThreadCount(16);
    TimerScheduler timers;
    WatcherServices watcherServices{
        cache.get(), &connectors, &tasks, &timers, options.containerInterval, options.rootInterval, options.listingBounds};
    S3WatcherPool watchers(watcherServices);
    const auto rootWatcher = std::make_shared<S3RootWatcher>(watcherServices);
    std::unique_ptr<ContentCache> contents;
    std::unique_ptr<FileProviderExtension> extension;
    const QString cacheFolder = options.cacheFolder;
    try {
        contents = std::make_unique<ContentCache>(
            ContentCache::Options{QDir(cacheFolder).filePath(QStringLiteral("contents")).toStdString(), options.cacheBytes});
        ::chmod(QFile::encodeName(cacheFolder).constData(), 0700);
        extension = makeExtension({.cache = cache.get(), .connectors = &connectors, .watchers = &watchers,
            .rootWatcher = rootWatcher.get(), .tasks = &tasks,
            .temporaryDirectory = QDir(cacheFolder).filePath(QStringLiteral("tmp")).toStdString(),
            .analytics = analytics});
    } catch (const ProviderFailure& failure) {
        return failed(failure.what());
    }

    const FuseOptions fuseOptions = fuseOptionsFor(options);
    FuseFileSystem fileSystem(*extension, *contents, fuseOptions);
    cache->setChangeSignal([&fileSystem] { fileSystem.changesRecorded(); });
    extension->setWorkingSetSignal([&fileSystem] { fileSystem.changesRecorded(); });

    SignInPrompt prompt([application = options.application] { openAccountSettings(application); },
        [&connectors] { return refusedAccounts(connectors); }, &tasks);
    promptOnRefusedSignIn(fileSystem, prompt);

    if (!fileSystem.mount(&error))
        return failed(error);
    bool stopping = false;
    const auto stop = [&] {
        if (std::exchange(stopping, true))
            return;
        Log::info("🛑 Unmounting " + fuseOptions.mountPoint);
        fileSystem.exit();
        s3folder::unmountFolder(options.mountPoint);
    };
    ControlServer control(*extension, fileSystem, tasks, stop);
    listenForControl(control, *socketPath);
    stopOnSignals(stop);
    std::thread loop = startRequestLoop(fileSystem);
    Log::info("vorn-file-provider: the S3 folder is mounted at " + fuseOptions.mountPoint);
    tasks.start([&fileSystem] { fileSystem.retryPendingUploads(); });
    const int result = QCoreApplication::exec();
    stop();
    loop.join();
    tasks.waitForDone();
    rootWatcher->stop();
    Log::info("vorn-file-provider: the S3 folder was unmounted");
    return result;
}

} // namespace vorn::fp
