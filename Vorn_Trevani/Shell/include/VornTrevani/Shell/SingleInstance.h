#pragma once
// One running application per user: the first launch listens on a local
// socket in a folder only the user can enter; a later launch hands what it
// was asked to open (links, made absolute) to the running one and exits. A
// launch with nothing to open asks the running one to show itself.
//
// The socket is private to the user (the folder is 0700 and owned by the
// user, the socket file allows only the user), and each side checks that its
// peer runs as the same user (SO_PEERCRED) before it trusts a byte.
//
// The instance that listens also holds the instance lock (a lock file beside
// the socket, "<socket>.owner", released when the process ends, however it
// ends): the lock says which process is the application, and only that one
// writes the accounts store. A socket file left without its owner is taken
// over; a socket whose owner still holds the lock is not.
//
// Wire format, one message per connection: a 4-byte big-endian length, then
// that many bytes of UTF-8 JSON {"urls": [text, …]} (at most 1 MiB); the
// running instance answers one byte, 'A', once it has taken the message.
//
// Main thread only.

#include "VornTrevani/Platform/PrivateRuntime.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace vorn {

// $XDG_RUNTIME_DIR/vorn-trevani/instance when that folder is usable, else
// <temp>/vorn-trevani-<uid>/instance; the folder is made (0700) when missing.
// None when no private folder can be had (another user owns it, or it is
// open to others).
[[nodiscard]] std::optional<QString> instanceSocketPath(QString* error = nullptr);

class InstanceServer : public QObject {
    Q_OBJECT

public:
    using PeerCheck = std::function<bool(qintptr socketDescriptor)>;

    explicit InstanceServer(QString socketPath, PeerCheck acceptsPeer = isSameUserPeer, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Starts listening and takes the instance lock. A socket left behind by
    // an instance that is gone is replaced; false when another instance
    // answers on it or holds the lock.
    bool listen(QString* error = nullptr);
    // Whether this process is the running application (it listens and holds
    // the instance lock).
    [[nodiscard]] bool ownsInstanceLock() const;

signals:
    // A later launch's links, as it sent them; empty: show yourself.
    void messageReceived(const QStringList& urls);

private:
    void accept();
    void read(QLocalSocket* socket);

    QString m_socketPath;
    PeerCheck m_acceptsPeer;
    QLocalServer* m_server = nullptr;
    std::unique_ptr<QLockFile> m_ownership;
};

// Hands `urls` to the instance listening at `socketPath`. True when it took
// them; false when none listens (or it is not the same user, or it did not
// answer in time), with the reason in `error`.
bool forwardToRunningInstance(const QString& socketPath, const QStringList& urls, QString* error = nullptr,
    int timeoutMs = 5000);

} // namespace vorn
