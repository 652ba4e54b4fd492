#pragma once
// One accepted connection of the runner: reads its envelopes, hands model
// work to the server's worker, answers ping and cancelGeneration itself,
// keeps the cancellation flag of each of its requests (and the cancels that
// came before their request), and writes the answers back, dropping the
// peer when it stops reading them.
//
// Main thread; owned by the server (deleted later when it closes).

#include "LlamaEngine.h"

#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <set>

class QLocalSocket;

namespace vorn::modelrunner {

class RunnerServer;

class RunnerSession final : public QObject {
    Q_OBJECT

public:
    RunnerSession(RunnerServer& server, quint64 id, QLocalSocket* socket);
    ~RunnerSession() override;

    [[nodiscard]] quint64 id() const noexcept { return m_id; }
    // Sends one envelope; a request's final answer also forgets its flag.
    void send(const Json& envelope);
    // Cancels every request of this connection (it is going away).
    void cancelAll();

signals:
    void closed(quint64 id);

private:
    void readAvailable();
    void handle(const Json& envelope);
    void fail(int64_t id, std::string_view code, const std::string& message);
    void checkStalled();
    void close();

    RunnerServer& m_server;
    quint64 m_id;
    QLocalSocket* m_socket;
    runner::EnvelopeReader m_reader;
    std::map<int64_t, std::shared_ptr<CancelFlag>> m_active;
    // Cancels whose request has not arrived (bounded: the oldest go first).
    std::set<int64_t> m_cancelledEarly;
    std::deque<int64_t> m_cancelledEarlyOrder;
    QTimer m_stallTimer;
    qint64 m_unsentAtLastCheck = 0;
    QElapsedTimer m_sinceProgress;
    bool m_closing = false;
};

} // namespace vorn::modelrunner
