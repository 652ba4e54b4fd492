// The local model runner: started on demand by the application (or by a
// test), it serves the assistant's model over the private socket until five
// minutes after its last connection closed.
//
//   vorn-model-runner [--socket PATH] [--idle-exit SECONDS] [--backends FOLDER]
//                     [--parent-pid PID]
//
// With --parent-pid it also ends when that process (the application that
// started it) ends, however it ends. Exit status 0 also when another runner
// already serves the socket.

#include "LlamaEngine.h"
#include "ParentWatch.h"
#include "RunnerServer.h"

#include "VornTrevani/IntelligenceProtocol/RunnerSocket.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

using namespace vorn;

namespace {

// The CPU back ends: beside the build's libraries, else an installation's.
QString defaultBackendFolder()
{
#ifdef VORN_LLAMA_LIBRARY_DIR
    if (QFileInfo(QStringLiteral(VORN_LLAMA_LIBRARY_DIR)).isDir())
        return QStringLiteral(VORN_LLAMA_LIBRARY_DIR);
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/vorn-trevani/llama"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorn-model-runner"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption socketOption(QStringLiteral("socket"), QStringLiteral("The socket to listen on."), QStringLiteral("path"));
    const QCommandLineOption idleOption(QStringLiteral("idle-exit"),
        QStringLiteral("Seconds after the last connection before the runner ends."), QStringLiteral("seconds"), QStringLiteral("300"));
    const QCommandLineOption backendsOption(QStringLiteral("backends"), QStringLiteral("The folder of llama.cpp's CPU back ends."),
        QStringLiteral("folder"));
    const QCommandLineOption parentOption(QStringLiteral("parent-pid"),
        QStringLiteral("The process whose end ends the runner."), QStringLiteral("pid"));
    parser.addOptions({socketOption, idleOption, backendsOption, parentOption});
    parser.process(application);

    QString error;
    QString socket = parser.value(socketOption);
    if (socket.isEmpty()) {
        const std::optional<QString> path = runner::socketPath(&error);
        if (!path) {
            std::fprintf(stderr, "vorn-model-runner: %s\n", qPrintable(error));
            return 1;
        }
        socket = *path;
    }
    // The application that started it: gone already, there is nobody to serve.
    std::unique_ptr<modelrunner::ParentWatch> parentWatch;
    if (parser.isSet(parentOption)) {
        bool ok = false;
        const qint64 parent = parser.value(parentOption).toLongLong(&ok);
        if (!ok || parent <= 1) {
            std::fprintf(stderr, "vorn-model-runner: --parent-pid needs a process id\n");
            return 1;
        }
        parentWatch = std::make_unique<modelrunner::ParentWatch>(pid_t(parent));
        if (parentWatch->parentIsGone())
            return 0;
        QObject::connect(parentWatch.get(), &modelrunner::ParentWatch::parentEnded, &application, &QCoreApplication::quit);
    }
    const QString backends = parser.isSet(backendsOption) ? parser.value(backendsOption) : defaultBackendFolder();

    modelrunner::LlamaEngine engine(QFile::encodeName(backends).toStdString());
    modelrunner::RunnerServer::Options options;
    options.socketPath = socket;
    options.idleExitSeconds = std::max(1, parser.value(idleOption).toInt());
    modelrunner::RunnerServer server(engine, options);
    switch (server.listen(&error)) {
    case modelrunner::RunnerServer::ListenOutcome::listening: break;
    case modelrunner::RunnerServer::ListenOutcome::alreadyRunning: return 0;
    case modelrunner::RunnerServer::ListenOutcome::failed:
        std::fprintf(stderr, "vorn-model-runner: %s\n", qPrintable(error));
        return 1;
    }
    QObject::connect(&server, &modelrunner::RunnerServer::idle, &application, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
