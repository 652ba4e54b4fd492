#pragma once
// The runner's side of its socket: it listens on the private runtime
// folder's socket (holding the runner's lock, so one runner serves it),
// accepts only peers of the same user (SO_PEERCRED), reads their envelopes
// (RunnerProtocol.h) and answers each request exactly once.
//
// All model work runs on one worker thread, in arrival order across every
// connection, against the one engine; ping and cancelGeneration are
// answered at once on the main thread. Each request has its own
// cancellation: a cancel names its request by id, also one still queued or
// not yet arrived, and ends only that one (as "cancelled"); a connection
// that closes cancels what it asked for.
//
// A peer that stops reading is dropped: more than `maximumUnsentBytes`
// waiting for it, or nothing of it taken for `stalledWriteSeconds`. An
// envelope over 64 MiB, or one that is not a JSON object, ends its
// connection. `idleExitSeconds` after the last connection closed (or after
// the start, without one) the server says idle, and the runner exits.
//
// Main thread (the server and its connections); the worker thread only
// posts answers back to it.

#include "LlamaEngine.h"

#include <CVornCore/Support/OwnedDescriptor.h>
#include <VornCore/Foundation/Json.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class QLocalServer;

namespace vorn::modelrunner {

class RunnerSession;

class RunnerServer final : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString socketPath;
        int idleExitSeconds = 300;
        qint64 maximumUnsentBytes = 16 << 20;
        int stalledWriteSeconds = 30;
    };

    RunnerServer(LlamaEngine& engine, Options options, QObject* parent = nullptr);
    ~RunnerServer() override;

    enum class ListenOutcome { listening, alreadyRunning, failed };
    // Takes the lock and listens; the reason in `error` when it cannot.
    ListenOutcome listen(QString* error);

    [[nodiscard]] int connectionCount() const noexcept { return int(m_sessions.size()); }

signals:
    void idle();

private:
    friend class RunnerSession;

    struct Job {
        quint64 session = 0;
        int64_t id = 0;
        std::string kind;
        Json envelope;
        std::shared_ptr<CancelFlag> cancel;
    };

    void acceptConnections();
    void sessionClosed(quint64 session);
    // From a session: a request for the worker.
    void enqueue(Job job);
    // Takes a request of `session` out of the queue before it runs; whether
    // it was there.
    bool removeQueued(quint64 session, int64_t id);
    // From the worker (any thread): an answer for a session, if it is still there.
    void post(quint64 session, Json envelope);
    void deliver(quint64 session, const Json& envelope);
    void workerLoop();
    void run(const Job& job);
    void warmUp(const Job& job);
    void embed(const Job& job);
    void updateIdleTimer();

    LlamaEngine& m_engine;
    Options m_options;
    QLocalServer* m_server = nullptr;
    cvorn::OwnedDescriptor m_lockDescriptor;
    quint64 m_nextSession = 1;
    std::map<quint64, RunnerSession*> m_sessions;
    QTimer m_idleTimer;

    std::mutex m_queueMutex;
    std::condition_variable m_queueReady;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace vorn::modelrunner
