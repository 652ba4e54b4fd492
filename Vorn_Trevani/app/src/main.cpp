// The application: one process per user. A later launch hands what it names
// to the running one and ends; the first composes the application and runs
// its event loop. Everything else lives in ComposedApplication and the
// features, where it is tested.

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/App/FirstScreenPrefetch.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/Translations.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/Shell/SingleInstance.h"

#include "VornCharts/Views/ChartWebEngine.h"

#include <QApplication>
#include <QDir>

using namespace vorn;

namespace {

VORN_LOGGING_CATEGORY(lcApp, "App")

QStringList texts(const QList<QUrl>& urls)
{
    QStringList out;
    for (const QUrl& url : urls)
        out.append(url.toString(QUrl::FullyEncoded));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // What the core says without a caller's log reaches the log, not the terminal.
    routeCoreLinesToTheLog();
    // The chart page's schemes exist only if they are known before the
    // application (and with it the web engine) starts.
    charts::registerChartSchemes();
    // The web engine's shared OpenGL context is made when the first chart
    // needs it, not before the first window.
    charts::deferChartGraphicsContext();
    // The data files the launch names are read while Qt starts and the
    // window is built (the QApplication would strip its own options from
    // the arguments; they name no data file either).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    auto prefetch = std::make_shared<FirstScreenPrefetch>(IncomingLinks::urlsOfArguments(arguments, QDir::currentPath()));
    QApplication application(argc, argv);
    setApplicationIdentity(QStringLiteral(VORN_TREVANI_VERSION));
    // Before any window or menu is made: their texts are translated as they are made.
    installTranslations();

    // One running instance per user: a later launch hands over what it names.
    const QList<QUrl> launchURLs = IncomingLinks::urlsOfArguments(application.arguments().mid(1), QDir::currentPath());
    QString error;
    const std::optional<QString> socketPath = instanceSocketPath(&error);
    std::unique_ptr<InstanceServer> instanceServer;
    if (socketPath) {
        if (forwardToRunningInstance(*socketPath, texts(launchURLs), nullptr, 5000)) {
            // Before the QApplication goes, whose end waits for the pool:
            // the read ahead is cancelled rather than waited for.
            prefetch.reset();
            return 0;
        }
        instanceServer = std::make_unique<InstanceServer>(*socketPath);
        if (!instanceServer->listen(&error)) {
            // Another launch got there first.
            if (forwardToRunningInstance(*socketPath, texts(launchURLs), nullptr, 5000)) {
                prefetch.reset();
                return 0;
            }
            qCWarning(lcApp).noquote() << "Later launches cannot reach this one:" << error;
            instanceServer.reset();
        }
    } else {
        qCWarning(lcApp).noquote() << "Later launches cannot reach this one:" << error;
    }

    // Only the instance that owns the single-instance lock writes the
    // accounts store; a launch that could not become it only reads.
    ComposedApplication composed(application, instanceServer && instanceServer->ownsInstanceLock(), std::move(prefetch));
    quitOnTerminationSignals();
    if (instanceServer)
        composed.acceptLaterLaunches(*instanceServer);
    composed.launch(launchURLs);
    return QApplication::exec();
}
