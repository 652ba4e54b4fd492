/*
 * Lets one running instance own a local socket and take links from later launches. The server side
 * must win listen() first; accept() then checks the peer of a new connection, gives it a time
 * limit and hands its bytes to read(), which emits the links once a whole message is in. A later
 * launch calls forwardToRunningInstance(), which blocks until it has the one-byte answer or fails.
 * Both sides share one frame format: a four-byte big-endian length, then a JSON object with the
 * links under "urls".
 */
#include "VornTrevani/Shell/SingleInstance.h"

#include "ShellLogging.h"

#include <VornCore/Foundation/Json.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn {

namespace {

constexpr qint64 maximumMessage = 1 << 20;
constexpr char acknowledgement = 'A';
// A connection that does not finish its message in this time is dropped.
constexpr int idleTimeoutMs = 5000;

// The single link a gives the body {"urls":["a"]}, 14 bytes, so the frame is 00 00 00 0E and then
// the body, 18 bytes in all.
QByteArray encodeMessage(const QStringList& urls)
{
    Json message = Json::object();
    message["urls"] = Json::array();
    for (const QString& url : urls)
        message["urls"].push_back(url.toStdString());
    const QByteArray body = QByteArray::fromStdString(message.dump());
    QByteArray framed(4, '\0');
    qToBigEndian(quint32(body.size()), framed.data());
    return framed + body;
}

// The links of a message; none when it is not the expected JSON.
std::optional<QStringList> decodeMessage(const QByteArray& body)
{
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // turns into no links.
    const Json message = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return std::nullopt;
    const auto urls = message.find("urls");
    if (urls == message.end() || !urls->is_array())
        return std::nullopt;
    QStringList out;
    for (const Json& url : *urls) {
        // One entry that is not a string rejects the whole message; an empty array is valid and
        // gives an empty list.
        if (!url.is_string())
            return std::nullopt;
        out.append(QString::fromStdString(url.get<std::string>()));
    }
    return out;
}

} // namespace

std::optional<QString> instanceSocketPath(QString* error)
{
    const std::optional<QString> folder = privateRuntimeFolder(error);
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(QStringLiteral("instance"));
}

InstanceServer::InstanceServer(QString socketPath, PeerCheck acceptsPeer, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_acceptsPeer(std::move(acceptsPeer))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(QString* error)
{
    // Two launches at the same moment take turns: the second sees the first
    // listening. (Listening with access options replaces a socket file in
    // place, so the check must come before, not from a failed listen.)
    QLockFile turn(m_socketPath + QStringLiteral(".lock"));
    if (!turn.tryLock(5000)) {
        if (error)
            *error = QStringLiteral("Another launch holds %1.").arg(turn.fileName());
        return false;
    }
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(1000)) {
        if (error)
            *error = QStringLiteral("Another instance is running.");
        return false;
    }
    // The owner's lock: a live owner (its socket file removed, say) keeps it.
    auto ownership = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".owner"));
    // At zero, age alone does not make the lock stale, so an owner that runs for days keeps it; a
    // lock left by a dead process is still recognised by its process id.
    ownership->setStaleLockTime(0);
    if (!ownership->tryLock(0)) {
        if (error)
            *error = QStringLiteral("Another instance holds %1.").arg(ownership->fileName());
        return false;
    }
    // Left behind by an instance that is gone.
    QLocalServer::removeServer(m_socketPath);
    if (m_server->listen(m_socketPath)) {
        // Kept as a member, the lock lasts beyond this call; after a failed listen it is released
        // on return.
        m_ownership = std::move(ownership);
        return true;
    }
    if (error)
        *error = m_server->errorString();
    return false;
}

bool InstanceServer::ownsInstanceLock() const
{
    return m_ownership && m_ownership->isLocked() && m_server->isListening();
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Without a check function every connection is refused.
        if (!m_acceptsPeer || !m_acceptsPeer(socket->socketDescriptor())) {
            qCWarning(lcShell) << "Refused a connection to the instance socket from another user.";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The timer is a child of the socket and goes with it. Arriving bytes do not restart it,
        // so the limit covers the whole message.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start(idleTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and no signal would come for
        // those.
        read(socket);
    }
}

void InstanceServer::read(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    // Peeking leaves the header in the buffer, so a message that arrives in pieces is measured
    // again from its start on the next readyRead.
    QByteArray header = socket->peek(4);
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (length > maximumMessage) {
        qCWarning(lcShell) << "Dropped an instance message that is too long.";
        socket->abort();
        return;
    }
    // A length of 14 waits here for 18 bytes.
    if (socket->bytesAvailable() < qint64(4 + length))
        return;
    socket->read(4);
    const std::optional<QStringList> urls = decodeMessage(socket->read(length));
    if (!urls) {
        qCWarning(lcShell) << "Dropped an instance message that does not read.";
        socket->abort();
        return;
    }
    // The answer goes out before the signal, so the sender does not wait for whatever the
    // receivers do with the links.
    socket->write(&acknowledgement, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit messageReceived(*urls);
}

// timeoutMs applies to each wait separately, so a call can take up to three times as long.
bool forwardToRunningInstance(const QString& socketPath, const QStringList& urls, QString* error, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        if (error)
            *error = socket.errorString();
        return false;
    }
    if (!isSameUserPeer(socket.socketDescriptor())) {
        if (error)
            *error = QStringLiteral("The instance socket belongs to another user.");
        socket.abort();
        return false;
    }
    socket.write(encodeMessage(urls));
    if (!socket.waitForBytesWritten(timeoutMs) || !socket.waitForReadyRead(timeoutMs)) {
        if (error)
            *error = QStringLiteral("The running instance did not answer.");
        return false;
    }
    const QByteArray answer = socket.read(1);
    if (answer.size() != 1 || answer[0] != acknowledgement) {
        if (error)
            *error = QStringLiteral("The running instance did not take the message.");
        return false;
    }
    return true;
}

} // namespace vorn
