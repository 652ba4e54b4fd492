// vorn-file-provider: the user's S3 buckets as a folder (FUSE 3), and the
// commands that reach a running one. main() only reads the command line and
// hands over; everything else lives in the daemon and the core, where it is
// tested.

#include "Daemon.h"

#include "VornFileProvider/FileProviderCache.h"

#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/S3Folder/S3FolderClient.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace vorn;

namespace {

// Sends one request to the running file system and turns its answer into an exit code: 0 when it
// was carried out, 1 when the file system answered with a failure, 2 when no answer came. Errors
// go to stderr and results to stdout, so a script can read the output by itself.
int sendCommand(const nlohmann::json& request)
{
    QString error;
    const std::optional<nlohmann::json> answer = s3folder::requestFileSystem(request, 600'000, &error);
    if (!answer) {
        std::fprintf(stderr, "vorn-file-provider: %s\n", error.toUtf8().constData());
        return 2;
    }
    // An answer without "ok" counts as a failure, and one without "error" gets a general text.
    if (!answer->value("ok", false)) {
        std::fprintf(stderr, "vorn-file-provider: %s\n", answer->value("error", std::string("the request failed")).c_str());
        return 1;
    }
    // A text in the answer is printed as it is, whatever the command. Without one, only status
    // prints the whole answer, as indented JSON; the other commands succeed silently.
    if (answer->contains("text"))
        std::printf("%s\n", answer->at("text").get<std::string>().c_str());
    else if (request.value("command", std::string()) == "status")
        std::printf("%s\n", answer->dump(2).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vorn Trevani"));
    QCoreApplication::setApplicationName(QStringLiteral("vorn-file-provider"));
    QCommandLineParser parser;
    // This list is only help text. The branches after parsing decide which commands exist and how
    // many arguments they take, so both must change together.
    parser.setApplicationDescription(QStringLiteral(
        "The S3 buckets of the AWS accounts of Vorn Trevani as a folder.\n\n"
        "Without a command it mounts the folder and serves it until it is stopped.\n"
        "Commands for a running folder:\n"
        "  action NAME PATH      refresh, cancel-download, copy-arn or copy-s3-path on the item at PATH\n"
        "  status                whether it runs, and where\n"
        "  accounts-changed      read the accounts again\n"
        "  add-bucket NAME [URL] add a public bucket an account can list\n"
        "  stop                  unmount and end"));
    parser.addHelpOption();
    const QCommandLineOption mountPoint(QStringLiteral("mount-point"), QStringLiteral("Where the folder is mounted."),
        QStringLiteral("folder"), s3folder::mountPoint());
    const QCommandLineOption accountsStore(QStringLiteral("accounts-store"), QStringLiteral("The application's accounts store."),
        QStringLiteral("file"), AccountsStore::defaultPath());
    const QCommandLineOption cacheStore(QStringLiteral("cache-store"), QStringLiteral("The file system's cache store."),
        QStringLiteral("file"), QString::fromStdString(fp::FileProviderCache::defaultPath()));
    const QCommandLineOption cacheFolder(QStringLiteral("cache-folder"), QStringLiteral("Where downloaded contents are kept."),
        QStringLiteral("folder"), s3folder::cacheFolder());
    const QCommandLineOption cacheSize(QStringLiteral("cache-size"), QStringLiteral("The most downloaded contents kept, in MiB."),
        QStringLiteral("MiB"), QStringLiteral("10240"));
    const QCommandLineOption containerInterval(QStringLiteral("container-interval"),
        QStringLiteral("Seconds between two listings of an open folder."), QStringLiteral("seconds"), QStringLiteral("120"));
    const QCommandLineOption rootInterval(QStringLiteral("root-interval"),
        QStringLiteral("Seconds between two listings of the buckets."), QStringLiteral("seconds"), QStringLiteral("900"));
    const QCommandLineOption listingLimit(QStringLiteral("listing-limit"),
        QStringLiteral("The most entries one listing of a folder is followed to (a folder holding more shows that many)."),
        QStringLiteral("entries"), QStringLiteral("100000"));
    // Without a default: the value is an empty string when the option is not given.
    const QCommandLineOption openApplication(QStringLiteral("application"),
        QStringLiteral("The application to open when the user signs in again."), QStringLiteral("program"));
    // An option missing from this list is unknown to the parser, which then ends the program when
    // a user passes it.
    parser.addOptions({mountPoint, accountsStore, cacheStore, cacheFolder, cacheSize, containerInterval, rootInterval, listingLimit, openApplication});
    // Declared for the help only; the parser does not check the number of positional arguments.
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("A command for the running folder (see above)."),
        QStringLiteral("[command [arguments]]"));
    // Does not return on --help or on an option it cannot parse: it prints and exits, so nothing
    // below has run by then.
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    // Any positional argument makes this a command call, which returns before a daemon is set up;
    // the options are parsed but not used by it.
    if (!arguments.isEmpty()) {
        const QString command = arguments.first();
        // The counts include the command itself: "action refresh notes.txt" has 3. The path is
        // made absolute here, because a relative one means something only in this process's
        // working directory.
        if (command == u"action" && arguments.size() == 3)
            return sendCommand({{"command", "action"}, {"name", arguments[1].toStdString()},
                {"path", QFileInfo(arguments[2]).absoluteFilePath().toStdString()}});
        if (command == u"status" && arguments.size() == 1)
            return sendCommand({{"command", "status"}});
        // The request's name differs from the word typed: accounts-changed is sent as
        // accountsUpdated.
        if (command == u"accounts-changed" && arguments.size() == 1)
            return sendCommand({{"command", "accountsUpdated"}});
        // The "url" key is always sent, as an empty string when only the bucket is named.
        if (command == u"add-bucket" && (arguments.size() == 2 || arguments.size() == 3))
            return sendCommand({{"command", "addBucket"}, {"bucket", arguments[1].toStdString()},
                {"url", arguments.size() == 3 ? arguments[2].toStdString() : std::string()}});
        if (command == u"stop" && arguments.size() == 1)
            return sendCommand({{"command", "stop"}});
        // A known command with the wrong number of arguments ends here too, for example "stop
        // now".
        std::fprintf(stderr, "vorn-file-provider: unknown command; see --help\n");
        return 2;
    }

    fp::DaemonOptions options;
    // Made absolute against the working directory, then tidied: "s3/" given in /home/u becomes
    // "/home/u/s3".
    options.mountPoint = QDir::cleanPath(QFileInfo(parser.value(mountPoint)).absoluteFilePath());
    options.accountsStore = parser.value(accountsStore);
    options.cacheStore = parser.value(cacheStore);
    options.cacheFolder = parser.value(cacheFolder);
    // MiB to bytes, as a shift by 20 multiplies by 1,048,576: the default 10240 gives
    // 10,737,418,240, the same 10 GiB the content cache has as its own default.
    options.cacheBytes = parser.value(cacheSize).toLongLong() << 20;
    // Read as a decimal number, so fractions of a second work: "0.5" gives 500 ms and the default
    // 120 gives 120,000 ms. Anything below a millisecond is cut off.
    options.containerInterval = std::chrono::milliseconds(qint64(parser.value(containerInterval).toDouble() * 1000));
    options.rootInterval = std::chrono::milliseconds(qint64(parser.value(rootInterval).toDouble() * 1000));
    // The limit is at least 1: "0", a negative number or text that is no number all parse as 0 and
    // are raised to 1.
    options.listingBounds = fp::ListingBounds::ofEntries(std::max<qulonglong>(1, parser.value(listingLimit).toULongLong()));
    options.application = parser.value(openApplication);
    // The daemon's result becomes the exit code of the process.
    return fp::runDaemon(options);
}
