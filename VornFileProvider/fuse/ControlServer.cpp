/*
 * Answers commands that arrive as one line of JSON over a local socket and act on the running S3
 * folder. accept() turns away other users, and serve() takes one line per connection, answering
 * malformed lines and "stop" itself. Other commands go to the thread pool, where answer() carries
 * them out through the extension and the file system. The reply is posted back to this object's
 * thread, since the sockets belong to it, and the connection is then closed.
 */
#include "ControlServer.h"

#include "FuseFileSystem.h"

#include "VornFileProvider/FileProviderExtension.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/Log.h"

#include "VornTrevani/Platform/PrivateRuntime.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThreadPool>

#include <unistd.h>

namespace vorn::fp {

namespace {

// The members a control line may carry, each a string when present; a line
// of any other shape is answered with what is wrong, never read on a guess.
constexpr const char* textMembers[] = {"command", "name", "path", "bucket", "url"};

nlohmann::json failure(const std::string& why) { return nlohmann::json{{"ok", false}, {"error", why}}; }

// One answer line. Texts that came from elsewhere (a path, an S3 error) may
// hold bytes that are not UTF-8: they are replaced rather than thrown on.
QByteArray answerLine(const nlohmann::json& answer)
{
    // The compact form has no line breaks, and JSON escapes those inside strings, so the line feed
    // added here is the only one and marks the end of the answer.
    return QByteArray::fromStdString(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + '\n';
}

} // namespace

// Gives the reason for refusing a request, or nothing when its shape is right. It has to run
// before members are read as strings, because reading another type throws.
std::optional<std::string> controlLineProblem(const nlohmann::json& request)
{
    if (!request.is_object())
        return "the request is not an object";
    for (const char* member : textMembers) {
        const auto found = request.find(member);
        // A missing member is fine, but null is not a string and is refused. Members outside the
        // list are ignored.
        if (found != request.end() && !found->is_string())
            return std::string("the member \"") + member + "\" is not a string";
    }
    if (!request.contains("command"))
        return "the request has no command";
    return std::nullopt;
}

// Accepts the short name or the full identifier, both in exact spelling, and returns the full
// identifier. An empty result means that the action is unknown.
std::string actionIdentifierOf(const std::string& name)
{
    static const std::pair<const char*, std::string_view> names[] = {{"refresh", action::refresh},
        {"cancel-download", action::cancelDownload}, {"copy-arn", action::copyARN}, {"copy-s3-path", action::copyS3Path}};
    for (const auto& [shortName, identifier] : names)
        if (name == shortName || name == identifier)
            return std::string(identifier);
    return {};
}

// The extension, the file system and the pool are held by reference and used from pool tasks, so
// they must outlive this server and its running tasks. The local server is a child object and is
// deleted with this one.
ControlServer::ControlServer(FileProviderExtension& extension, FuseFileSystem& fileSystem, QThreadPool& pool,
    std::function<void()> stop, QObject* parent)
    : QObject(parent)
    , m_extension(extension)
    , m_fileSystem(fileSystem)
    , m_pool(pool)
    , m_stop(std::move(stop))
    , m_server(new QLocalServer(this))
{
    // Limits access to the socket to the current user. It takes effect when listening starts, so
    // it is set before listen(); accept() checks the peer as well.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ControlServer::accept);
}

// Returns false and fills in the error when the socket cannot be opened. The pointer is written
// without a check, so it must not be null.
bool ControlServer::listen(const QString& path, QString* error)
{
    // The caller holds the file system's single-instance lock: a socket here is stale.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        *error = m_server->errorString();
        return false;
    }
    // The accounts-changed and add-bucket messages arrive here from now on.
    Log::debug("🎧 Started listening for notifications in File Provider Extension");
    return true;
}

void ControlServer::accept()
{
    // Several connections may be waiting when the signal arrives, so the queue is emptied each
    // time.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        if (!isSameUserPeer(socket->socketDescriptor())) {
            Log::error("Refused a control connection of another user");
            // Closed at once and without an answer. The socket is deleted here because its
            // disconnected signal has not been connected to deleteLater yet.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The line may have arrived before readyRead was connected, and then no further signal
        // need come, so what is there is served now.
        if (socket->bytesAvailable() > 0)
            serve(socket);
    }
}

// Can run several times for one connection, as its bytes arrive in parts; it acts once a whole
// line is there.
void ControlServer::serve(QLocalSocket* socket)
{
    // Set as soon as a line is taken, so bytes that arrive while the answer is being prepared do
    // not start a second command.
    if (socket->property("served").toBool())
        return;
    // Up to 1,048,576 waiting bytes are accepted. The test comes before the search for a line end,
    // so a client that never sends one cannot make the buffer grow without end.
    if (socket->bytesAvailable() > (1 << 20)) {
        socket->abort();
        return;
    }
    // An incomplete line stays in the socket until the next readyRead.
    if (!socket->canReadLine())
        return;
    socket->setProperty("served", true);
    const QByteArray line = socket->readLine();
    nlohmann::json request;
    try {
        request = nlohmann::json::parse(line.toStdString());
    } catch (const nlohmann::json::exception&) {
        socket->write(answerLine(failure("not JSON")));
        // Waits for the written answer to go out before it closes, which abort() would not do.
        socket->disconnectFromServer();
        return;
    }
    if (const std::optional<std::string> problem = controlLineProblem(request)) {
        socket->write(answerLine(failure(*problem)));
        socket->disconnectFromServer();
        return;
    }
    // Handled on this thread, and the answer is flushed first, because the stop callback may end
    // the event loop that would otherwise send it.
    if (request["command"].get<std::string>() == "stop") {
        socket->write(answerLine({{"ok", true}}));
        socket->flush();
        socket->disconnectFromServer();
        if (m_stop)
            m_stop();
        return;
    }
    // The client may leave while the command runs, and its socket is then deleted. The guarded
    // pointer turns null in that case, and it is tested on the server's thread, where the deletion
    // takes place.
    QPointer<QLocalSocket> guarded(socket);
    m_pool.start([this, guarded, request] {
        const nlohmann::json reply = answer(request);
        QMetaObject::invokeMethod(this, [guarded, reply] {
            if (!guarded)
                return;
            guarded->write(answerLine(reply));
            guarded->disconnectFromServer();
        });
    });
}

// Runs on a pool thread, so a slow command does not hold up other connections. The shape is
// checked again here so that a direct call is held to the same rules.
nlohmann::json ControlServer::answer(const nlohmann::json& request)
{
    if (const std::optional<std::string> problem = controlLineProblem(request))
        return failure(*problem);
    const std::string command = request["command"].get<std::string>();
    try {
        if (command == "status")
            return {{"ok", true}, {"mountPoint", m_fileSystem.options().mountPoint}, {"pid", ::getpid()},
                {"pendingUploads", m_extension.services().cache->pendingUploads().size()}};
        if (command == "accountsUpdated") {
            m_extension.handleAccountsUpdated();
            return {{"ok", true}};
        }
        if (command == "addBucket") {
            const std::string bucket = request.value("bucket", std::string());
            if (bucket.empty())
                return failure("no bucket");
            Log::debug("📨 Received notification: com.vorntrevani.macos.VornFileProvider.addBucket");
            if (m_extension.services().analytics)
                m_extension.services().analytics("File Provider - Add Public Bucket",
                    {{"bucket", bucket}, {"url", request.value("url", std::string())}});
            const bool added = m_extension.addPublicBucket(bucket);
            // The answer means the folder shows it: the root's listing is renewed first.
            if (added)
                m_fileSystem.applyRecordedChanges(std::chrono::seconds(5));
            // "ok" says that the command was carried out, "added" what addPublicBucket returned,
            // so a bucket that was not added is still no error.
            return {{"ok", true}, {"added", added}};
        }
        if (command == "action") {
            const std::string identifier = actionIdentifierOf(request.value("name", std::string()));
            if (identifier.empty())
                return failure("unknown action: " + request.value("name", std::string()));
            const std::optional<ItemIdentifier> item = m_fileSystem.identifierOfPath(request.value("path", std::string()));
            if (!item)
                return failure("the path is not an item of the S3 folder: " + request.value("path", std::string()));
            // Refreshing a file goes to its parent. An item that the cache does not hold, or that
            // is a container, stays the target itself.
            ItemIdentifier target = *item;
            // A file is refreshed through the folder that lists it.
            if (identifier == action::refresh && *item != identifiers::root)
                if (const std::optional<Item> found = m_extension.services().cache->item(*item); found && !found->isContainer())
                    target = found->parentItemIdentifier();
            // The target is tested and not the given path, so refreshing a file directly in the
            // root ends up here too. The root is renewed through the accounts and not through an
            // action.
            if (identifier == action::refresh && target == identifiers::root) {
                m_extension.handleAccountsUpdated();
                return {{"ok", true}};
            }
            const ActionResult result = m_extension.performAction(identifier, {target});
            nlohmann::json reply{{"ok", true}};
            // The "text" member is present only when the action produced text for the clipboard.
            if (result.clipboardText)
                reply["text"] = *result.clipboardText;
            return reply;
        }
    } catch (const ProviderFailure& providerFailure) {
        // Failures become answers here, because an exception that left the pool task would end the
        // process and the client would get no reply.
        return failure(providerFailure.error().description());
    } catch (const std::exception& other) {
        return failure(other.what());
    }
    return failure("unknown command: " + command);
}

} // namespace vorn::fp
