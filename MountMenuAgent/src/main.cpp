// vorn-mount-menu-agent: the S3 folder's tray agent. The desktop starts it
// for s3:// links (its desktop entry claims the schemes); a launch while one
// runs hands its links over and ends. main() only reads the command line
// and wires the agent; the behaviour lives in TrayAgent and S3URLHandler.

#include "AgentInstance.h"
#include "TrayAgent.h"

#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/ShellViews/FileManagerRevealer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

using namespace vorn;
using namespace vorn::agent;

// Reads the command line, then tries to become the running agent by listening. When that fails the
// links go to the agent that does listen, and this process ends. Otherwise the revealer, the
// services and the agent are set up in that order, and the links of this launch are handled last,
// just before the event loop. It returns 0 after a hand-over or a delivered quit, and 1 when the
// message reached nobody.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vorn Trevani"));
    QApplication::setApplicationName(QStringLiteral("vorn-mount-menu-agent"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vorn Trevani S3"));
    QApplication::setDesktopFileName(QStringLiteral("vorn-mount-menu-agent"));
    // The agent lives in the tray without a window, so closing the "Invalid URL" alert would
    // otherwise count as closing the last window and end it.
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The tray agent of Vorn Trevani's S3 folder: it takes s3://bucket/key links (also s3a, s3d, s3n), shows them "
        "in the folder or adds a public bucket, and runs the folder's actions from its menu."));
    parser.addHelpOption();
    const QCommandLineOption quit(QStringLiteral("quit"), QStringLiteral("End the running agent."));
    parser.addOption(quit);
    parser.addPositionalArgument(QStringLiteral("links"), QStringLiteral("s3:// links to open."), QStringLiteral("[links…]"));
    // process() ends the program itself on --help or an unknown option, so nothing below runs
    // then.
    parser.process(application);

    QStringList links;
    for (const QString& argument : parser.positionalArguments()) {
        const QUrl url(argument, QUrl::StrictMode);
        // A refused argument is reported and skipped while the others are still taken. With none
        // left the agent starts all the same.
        if (url.isValid() && S3URLHandler::isAcceptedScheme(url.scheme()))
            links.append(url.toString(QUrl::FullyEncoded));
        else
            std::fprintf(stderr, "vorn-mount-menu-agent: not an s3:// link: %s\n", qPrintable(argument));
    }
    // Decided before an AgentInstance exists, so a launch with --quit does not become the agent
    // itself. Links given beside it are dropped.
    if (parser.isSet(quit))
        return sendToRunningAgent(QJsonDocument(QJsonObject{{QStringLiteral("quit"), true}}).toJson(QJsonDocument::Compact)) ? 0 : 1;

    AgentInstance instance;
    QString error;
    if (!instance.listen(&error)) {
        const QByteArray message
            = QJsonDocument(QJsonObject{{QStringLiteral("urls"), QJsonArray::fromStringList(links)}}).toJson(QJsonDocument::Compact);
        if (sendToRunningAgent(message))
            return 0;
        std::fprintf(stderr, "vorn-mount-menu-agent: %s\n", qPrintable(error));
        return 1;
    }

    // Declared before the agent because the reveal function keeps a reference to it: locals are
    // destroyed in reverse order, so the agent goes first.
    FileManagerRevealer revealer;
    TrayAgent::Services services;
    services.links.reveal = [&revealer](const QString& path, bool open, std::function<void()> notShown) {
        if (open)
            revealer.showFolder(path, std::move(notShown));
        else
            revealer.selectFile(path, std::move(notShown));
    };
    // The other services stay empty, and the TrayAgent constructor fills in its own runAction,
    // chooseItems and showMessage.
    services.links.endpointTemplate = QString::fromStdString(BuildEnvironment().cloudEndpoints().s3);
    TrayAgent agent(services);
    agent.start();
    QObject::connect(&instance, &AgentInstance::linksReceived, &agent, [&agent](const QStringList& received) {
        for (const QString& link : received)
            agent.handleS3URL(QUrl(link, QUrl::StrictMode));
    });
    QObject::connect(&instance, &AgentInstance::quitRequested, &application, &QApplication::quit);
    QObject::connect(&application, &QApplication::aboutToQuit, [] {
        qCInfo(lcMountMenuAgent, "MountMenuAgent terminating");
    });
    // SIGTERM (the application ending the folder) quits through the event
    // loop: the handler only writes a byte, the loop reads it.
    static int stopSockets[2] = {-1, -1};
    // write() may be called in a signal handler, QApplication::quit() may not. If no socket pair
    // can be made, SIGTERM keeps its default effect and ends the process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stopSockets) == 0) {
        auto* notifier = new QSocketNotifier(stopSockets[0], QSocketNotifier::Read, &application);
        QObject::connect(notifier, &QSocketNotifier::activated, &application, &QApplication::quit);
        struct sigaction action {};
        // The handler must be a plain function pointer, so the lambda captures nothing and reaches
        // the sockets because they are static.
        action.sa_handler = [](int) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(stopSockets[1], &byte, 1);
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
    }
    // After start(), since the flash of the icon needs the tray to exist. An answer to a probe
    // arrives once exec() runs.
    for (const QString& link : links)
        agent.handleS3URL(QUrl(link, QUrl::StrictMode));
    return QApplication::exec();
}
