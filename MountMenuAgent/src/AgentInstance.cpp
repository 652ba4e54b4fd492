#include "AgentInstance.h"

#include "VornTrevani/Platform/PrivateRuntime.h"
#include "VornTrevani/S3Folder/S3FolderClient.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace vorn::agent {

std::optional<QString> agentSocketPath()
{
    const std::optional<QString> control = s3folder::controlSocketPath();
    if (!control)
        return std::nullopt;
    return QFileInfo(*control).absolutePath() + QStringLiteral("/mount-menu-agent");
}

bool sendToRunningAgent(const QByteArray& json, int timeoutMs)
{
    const std::optional<QString> path = agentSocketPath();
    if (!path)
        return false;
    QLocalSocket socket;
    socket.connectToServer(*path);
    if (!socket.waitForConnected(timeoutMs) || !isSameUserPeer(socket.socketDescriptor()))
        return false;
    socket.write(json + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The agent answers one byte once it has the message.
    return socket.waitForReadyRead(timeoutMs) && socket.read(1) == "A";
}

AgentInstance::AgentInstance(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            if (!isSameUserPeer(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine() || socket->property("read").toBool())
                    return;
                socket->setProperty("read", true);
                const QJsonObject message = QJsonDocument::fromJson(socket->readLine()).object();
                socket->write("A");
                socket->flush();
                if (message.value(QStringLiteral("quit")).toBool()) {
                    emit quitRequested();
                    return;
                }
                QStringList links;
                for (const QJsonValue& link : message.value(QStringLiteral("urls")).toArray())
                    links.append(link.toString());
                if (!links.isEmpty())
                    emit linksReceived(links);
            });
        }
    });
}

bool AgentInstance::listen(QString* error)
{
    const std::optional<QString> path = agentSocketPath();
    if (!path) {
        *error = QStringLiteral("no private folder for the agent's socket");
        return false;
    }
    QLocalSocket probe;
    probe.connectToServer(*path);
    if (probe.waitForConnected(500)) {
        *error = QStringLiteral("another agent is running");
        return false;
    }
    QLocalServer::removeServer(*path);
    if (!m_server->listen(*path)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

} // namespace vorn::agent
