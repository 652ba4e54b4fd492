#pragma once
// One tray agent per user: the first listens on a socket beside the S3
// folder's control socket ("mount-menu-agent", in the same private folder);
// a later launch (the desktop opening an s3:// link starts one) hands its
// links to the running agent and ends. The application ends the agent with
// it, through the same socket. Peers of another user are refused.
//
// One JSON object per connection: {"urls": [text, …]} or {"quit": true}.
//
// Main thread.

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;

namespace vorn::agent {

[[nodiscard]] std::optional<QString> agentSocketPath();

// Whether a running agent took the message.
bool sendToRunningAgent(const QByteArray& json, int timeoutMs = 3000);

class AgentInstance : public QObject {
    Q_OBJECT

public:
    explicit AgentInstance(QObject* parent = nullptr);
    // False when another agent answers there.
    bool listen(QString* error);

signals:
    void linksReceived(const QStringList& links);
    void quitRequested();

private:
    QLocalServer* m_server;
};

} // namespace vorn::agent
