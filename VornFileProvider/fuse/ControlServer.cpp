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

std::string actionIdentifierOf(const std::string& name)
{
    static const std::pair<const char*, std::string_view> names[] = {{"refresh", action::refresh},
        {"cancel-download", action::cancelDownload}, {"copy-arn", action::copyARN}, {"copy-s3-path", action::copyS3Path}};
    for (const auto& [shortName, identifier] : names)
        if (name == shortName || name == identifier)
            return std::string(identifier);
    return {};
}

ControlServer::ControlServer(FileProviderExtension& extension, FuseFileSystem& fileSystem, QThreadPool& pool,
    std::function<void()> stop, QObject* parent)
    : QObject(parent)
    , m_extension(extension)
    , m_fileSystem(fileSystem)
    , m_pool(pool)
    , m_stop(std::move(stop))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ControlServer::accept);
}

bool ControlServer::listen(const QString& path, QString* error)
{
    // The caller holds the file system's single-instance lock: a socket here is stale.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

void ControlServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        if (!isSameUserPeer(socket->socketDescriptor())) {
            Log::error("Refused a control connection of another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            serve(socket);
    }
}

void ControlServer::serve(QLocalSocket* socket)
{
    if (socket->property("served").toBool())
        return;
    if (socket->bytesAvailable() > (1 << 20)) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    socket->setProperty("served", true);
    const QByteArray line = socket->readLine();
    nlohmann::json request;
    try {
        request = nlohmann::json::parse(line.toStdString());
    } catch (const nlohmann::json::exception&) {
        socket->write(QByteArray::fromStdString(nlohmann::json{{"ok", false}, {"error", "not JSON"}}.dump()) + '\n');
        socket->disconnectFromServer();
        return;
    }
    const std::string command = request.is_object() ? request.value("command", std::string()) : std::string();
    if (command == "stop") {
        socket->write(QByteArray::fromStdString(nlohmann::json{{"ok", true}}.dump()) + '\n');
        socket->flush();
        socket->disconnectFromServer();
        if (m_stop)
            m_stop();
        return;
    }
    QPointer<QLocalSocket> guarded(socket);
    m_pool.start([this, guarded, request] {
        const nlohmann::json reply = answer(request);
        QMetaObject::invokeMethod(this, [guarded, reply] {
            if (!guarded)
                return;
            guarded->write(QByteArray::fromStdString(reply.dump()) + '\n');
            guarded->disconnectFromServer();
        });
    });
}

nlohmann::json ControlServer::answer(const nlohmann::json& request)
{
    const auto failure = [](const std::string& why) { return nlohmann::json{{"ok", false}, {"error", why}}; };
    if (!request.is_object())
        return failure("the request is not an object");
    const std::string command = request.value("command", std::string());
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
            return {{"ok", true}, {"added", added}};
        }
        if (command == "action") {
            const std::string identifier = actionIdentifierOf(request.value("name", std::string()));
            if (identifier.empty())
                return failure("unknown action: " + request.value("name", std::string()));
            const std::optional<ItemIdentifier> item = m_fileSystem.identifierOfPath(request.value("path", std::string()));
            if (!item)
                return failure("the path is not an item of the S3 folder: " + request.value("path", std::string()));
            ItemIdentifier target = *item;
            // A file is refreshed through the folder that lists it.
            if (identifier == action::refresh && *item != identifiers::root)
                if (const std::optional<Item> found = m_extension.services().cache->item(*item); found && !found->isContainer())
                    target = found->parentItemIdentifier();
            if (identifier == action::refresh && target == identifiers::root) {
                m_extension.handleAccountsUpdated();
                return {{"ok", true}};
            }
            const ActionResult result = m_extension.performAction(identifier, {target});
            nlohmann::json reply{{"ok", true}};
            if (result.clipboardText)
                reply["text"] = *result.clipboardText;
            return reply;
        }
    } catch (const ProviderFailure& providerFailure) {
        return failure(providerFailure.error().description());
    } catch (const std::exception& other) {
        return failure(other.what());
    }
    return failure("unknown command: " + command);
}

} // namespace vorn::fp
