/*
 * Serves model requests from local clients, running them one at a time on a single worker thread.
 * Sessions are accepted, fed and removed on this object's own thread; enqueue() hands their jobs
 * to the worker through m_queue, which m_queueMutex guards. The worker never touches m_sessions:
 * post() sends each envelope back as a queued call, and deliver() looks up the session there. A
 * file lock, taken before the socket is made, keeps a second runner off the same path, and a timer
 * that runs only while there are no sessions reports idleness.
 */
#include "RunnerServer.h"

#include "VornCore/Foundation/Json.h"
#include "RunnerLogging.h"
#include "RunnerSession.h"

#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"
#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"
#include "VornTrevani/IntelligenceProtocol/RunnerSocket.h"
#include "VornTrevani/Platform/PrivateRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vorn::modelrunner {

namespace {

constexpr size_t maximumTexts = 100000;
// Streamed pieces that come faster than this (a display frame) go out
// together: one envelope, and one wake-up of the thread that writes it, per
// frame rather than per token.
constexpr auto pieceInterval = std::chrono::milliseconds(16);

Json answer(int64_t id, std::string_view kind)
{
    Json envelope = Json::object();
    envelope["id"] = id;
    envelope["kind"] = kind;
    return envelope;
}

// A missing member and one of another type look the same to the caller.
std::optional<std::string> stringMember(const Json& envelope, const char* key)
{
    const auto found = envelope.find(key);
    if (found == envelope.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// Out-of-range values are clamped, not refused: -5 becomes 0 and 3000000 becomes 1048576. A
// missing member or one that is not an integer gives the fallback, unclamped.
int intMember(const Json& envelope, const char* key, int fallback)
{
    const auto found = envelope.find(key);
    if (found == envelope.end() || !found->is_number_integer())
        return fallback;
    return int(std::clamp<int64_t>(found->get<int64_t>(), 0, 1 << 20));
}

const char* logLineOf(std::string_view kind)
{
    if (kind == runner::kind::prefill)
        return "Prefill failed:";
    if (kind == runner::kind::startStreaming)
        return "Streaming generation failed:";
    if (kind == runner::kind::warmup)
        return "[VornIntelligence] Model load failed:";
    if (kind == runner::kind::embed)
        return "Embedding failed:";
    return "Generation failed:";
}

} // namespace

RunnerServer::RunnerServer(LlamaEngine& engine, Options options, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_options(std::move(options))
{
    // Only set up here; the countdown first starts when listen() succeeds.
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(std::max(1, m_options.idleExitSeconds) * 1000);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        if (m_sessions.empty())
            emit idle();
    });
    // Started last, because the worker uses the queue and its mutex at once. The engine is held by
    // reference and must outlive this object.
    m_worker = std::thread([this] { workerLoop(); });
}

// The flag is set under the queue's mutex, so the worker cannot miss it between testing its
// condition and going to sleep. A running job has already left m_queue, which is why the sessions
// are told to cancel as well. The join waits for that job to return; a std::thread destroyed while
// still joinable would terminate the program.
RunnerServer::~RunnerServer()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
        for (Job& job : m_queue)
            job.cancel->store(true);
    }
    m_queueReady.notify_all();
    for (auto& [id, session] : m_sessions)
        session->cancelAll();
    m_worker.join();
    m_lockDescriptor.reset();
}

RunnerServer::ListenOutcome RunnerServer::listen(QString* error)
{
    const QString folder = QFileInfo(m_options.socketPath).absolutePath();
    if (!ensurePrivateFolder(folder, error))
        return ListenOutcome::failed;
    const QByteArray lockPath = QFile::encodeName(runner::lockPathFor(m_options.socketPath));
    // The file itself means nothing; the lock belongs to the open descriptor, so the kernel drops
    // it when the runner dies in any way. O_CLOEXEC keeps a program started from here from
    // inheriting and holding it.
    m_lockDescriptor.reset(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_lockDescriptor.isOpen()) {
        if (error)
            *error = QStringLiteral("The runner's lock %1 cannot be opened.").arg(QString::fromLocal8Bit(lockPath));
        return ListenOutcome::failed;
    }
    // LOCK_NB makes a second runner return at once with alreadyRunning instead of waiting for the
    // first to end.
    if (::flock(m_lockDescriptor.get(), LOCK_EX | LOCK_NB) != 0) {
        if (error)
            *error = QStringLiteral("Another model runner serves %1.").arg(m_options.socketPath);
        return ListenOutcome::alreadyRunning;
    }
    // Holding the lock, a socket file left by a runner that died is ours to replace.
    QLocalServer::removeServer(m_options.socketPath);
    m_server = new QLocalServer(this);
    // Must be set before listen(), which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_options.socketPath)) {
        if (error)
            *error = m_server->errorString();
        return ListenOutcome::failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, &RunnerServer::acceptConnections);
    qCInfo(lcIntelligenceService).noquote() << "[VornIntelligence] Listening on" << m_options.socketPath;
    // Starts the countdown, so a runner that nobody ever connects to also becomes idle.
    updateIdleTimer();
    return ListenOutcome::listening;
}

void RunnerServer::acceptConnections()
{
    // Takes all waiting connections in one go; a refused one is dropped and the loop carries on
    // with the next.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!isSameUserPeer(socket->socketDescriptor())) {
            qCWarning(lcIntelligenceService).noquote() << "[VornIntelligence] Refused a connection from another user.";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        qCInfo(lcIntelligenceService).noquote() << "[VornIntelligence] Accepting new connection.";
        // Numbers are counted up and not handed out again, so a late answer for a closed session
        // finds nobody instead of reaching a newer client.
        const quint64 id = m_nextSession++;
        auto* session = new RunnerSession(*this, id, socket);
        connect(session, &RunnerSession::closed, this, &RunnerServer::sessionClosed);
        m_sessions.emplace(id, session);
    }
    updateIdleTimer();
}

// Runs inside a signal of the session itself, so the object is deleted later, once its own code
// has returned. A second call for the same number does nothing.
void RunnerServer::sessionClosed(quint64 id)
{
    const auto found = m_sessions.find(id);
    if (found == m_sessions.end())
        return;
    found->second->deleteLater();
    m_sessions.erase(found);
    updateIdleTimer();
}

// Called after each change to m_sessions. Starting a timer that already runs begins its interval
// anew.
void RunnerServer::updateIdleTimer()
{
    if (m_sessions.empty())
        m_idleTimer.start();
    else
        m_idleTimer.stop();
}

void RunnerServer::enqueue(Job job)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(job));
    }
    // Notified after the mutex is released, so the woken worker does not run straight into a held
    // lock.
    m_queueReady.notify_one();
}

// True only while the job still waits; once the worker has taken it, the result is false and its
// cancel flag is what remains to stop it. A removed job never reaches run(), so no answer comes
// from there. The session is compared too, since the id alone need not be unique among clients.
bool RunnerServer::removeQueued(quint64 session, int64_t id)
{
    std::lock_guard lock(m_queueMutex);
    const auto found = std::find_if(m_queue.begin(), m_queue.end(),
        [&](const Job& job) { return job.session == session && job.id == id; });
    if (found == m_queue.end())
        return false;
    m_queue.erase(found);
    return true;
}

void RunnerServer::post(quint64 session, Json envelope)
{
    // The queued connection moves the work to this object's thread even when the caller is the
    // worker, and keeps the envelopes in the order they were posted. The lambda owns its envelope,
    // so nothing refers to the job any more.
    QMetaObject::invokeMethod(this, [this, session, envelope = std::move(envelope)] { deliver(session, envelope); },
        Qt::QueuedConnection);
}

void RunnerServer::deliver(quint64 session, const Json& envelope)
{
    // An answer whose session has closed in the meantime is dropped.
    if (const auto found = m_sessions.find(session); found != m_sessions.end())
        found->second->send(envelope);
}

void RunnerServer::workerLoop()
{
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueReady.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Tested before the queue is looked at: on shutdown the jobs still waiting are left
            // without being run.
            if (m_stopping)
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Run without the mutex, so that jobs can be added and removed during a long generation.
        run(job);
    }
}

// Loads the model (and the embedding model) the warm-up names, and answers
// with the context length it got.
void RunnerServer::warmUp(const Job& job)
{
    const std::optional<std::string> path = stringMember(job.envelope, "modelPath");
    if (!path)
        throw EngineError(std::string(runner::failureCode::invalidRequest), "The warm-up names no model.");
    qCInfo(lcIntelligenceService).noquote() << "[VornIntelligence] warmup called with path:" << QString::fromStdString(*path);
    EngineSettings settings;
    settings.contextLength = intMember(job.envelope, "contextLength", settings.contextLength);
    settings.threads = intMember(job.envelope, "threads", 0);
    m_engine.load(*path, settings);
    // A warm-up without "embeddingModelPath" passes an empty path, which unloads an embedding
    // model left from an earlier one.
    m_engine.loadEmbedding(stringMember(job.envelope, "embeddingModelPath").value_or(std::string()), settings);
    qCInfo(lcIntelligenceService).noquote() << "[VornIntelligence] Model loaded successfully.";
    Json reply = answer(job.id, runner::kind::reply);
    reply["contextLength"] = m_engine.contextLength();
    post(job.session, std::move(reply));
}

// The vectors of at most maximumTexts texts (none when cancelled).
void RunnerServer::embed(const Job& job)
{
    const auto texts = job.envelope.find("texts");
    // A list that is too long is refused before its texts are copied: 100000 pass, 100001 do not.
    if (texts == job.envelope.end() || !texts->is_array() || texts->size() > maximumTexts)
        throw EngineError(std::string(runner::failureCode::invalidRequest), "The texts to embed are not a list.");
    std::vector<std::string> values;
    for (const Json& text : *texts) {
        if (!text.is_string())
            throw EngineError(std::string(runner::failureCode::invalidRequest), "A text to embed is not a string.");
        values.push_back(text.get<std::string>());
    }
    Json reply = answer(job.id, runner::kind::reply);
    // Without vectors the client still gets a reply, only without the "vectors" member, not a
    // failure.
    if (const auto vectors = m_engine.embed(values, *job.cancel))
        reply["vectors"] = *vectors;
    post(job.session, std::move(reply));
}

// Runs one job on the worker and turns its exceptions into failure envelopes, so that a failed
// request does not end the thread. A stream's pieces are posted before its closing envelope.
void RunnerServer::run(const Job& job)
{
    // A streaming generation's text not sent yet; it goes before the answer.
    std::string unsent;
    const auto sendUnsent = [&] {
        if (unsent.empty())
            return;
        Json piece = answer(job.id, runner::kind::didReceiveToken);
        piece["text"] = std::move(unsent);
        // A string that was moved from has unspecified contents; clearing it makes sure no piece
        // is sent twice.
        unsent.clear();
        post(job.session, std::move(piece));
    };
    // Text held back when the failure struck is still sent, ahead of the failure. A cancellation
    // is reported to the client but not logged as a warning.
    const auto failWith = [&](const std::string& domain, const std::string& code, const std::string& message) {
        sendUnsent();
        const bool undecodedStream = job.kind == runner::kind::startStreaming && code == runner::failureCode::invalidRequest;
        if (code != runner::failureCode::cancelled)
            qCWarning(lcIntelligenceService).noquote()
                << (undecodedStream ? "Failed to decode streaming request:" : logLineOf(job.kind))
                << QString::fromStdString(message);
        post(job.session, runner::failureEnvelope(job.id, {domain, code, message}));
    };
    try {
        // Catches a job cancelled while it waited, before the engine is touched; this covers a
        // warm-up, whose load takes no flag.
        if (job.cancel->load())
            throw EngineError(std::string(runner::failureCode::cancelled), "The generation was cancelled.");
        if (job.kind == runner::kind::warmup)
            return warmUp(job);
        if (job.kind == runner::kind::embed)
            return embed(job);
        const auto request = job.envelope.find("request");
        if (request == job.envelope.end())
            throw EngineError(std::string(runner::failureCode::invalidRequest), "The message carries no request.");
        const IntelligenceRequest decoded = requestFromJson(*request);
        if (job.kind == runner::kind::prefill) {
            m_engine.prefill(decoded, *job.cancel);
            post(job.session, answer(job.id, runner::kind::reply));
            return;
        }
        const bool streaming = job.kind == runner::kind::startStreaming;
        std::function<void(const std::string&)> onText;
        std::optional<std::chrono::steady_clock::time_point> lastSent;
        if (streaming) {
            // The first piece at once; after it, at most one a frame (a
            // piece per token cost the decoding loop about 13 % of a tiny
            // model's time per token).
            onText = [&](const std::string& text) {
                unsent += text;
                const auto now = std::chrono::steady_clock::now();
                // The interval counts from the last sending. With pieces at 0, 5, 10 and 17 ms,
                // the first goes out alone, the next two are held, and at 17 ms all three leave as
                // one envelope.
                if (lastSent && now - *lastSent < pieceInterval)
                    return;
                lastSent = now;
                sendUnsent();
            };
        }
        const IntelligenceResponse response = m_engine.generate(decoded, *job.cancel, onText);
        // No timer sends held text, so what came within the last interval goes out here, before
        // the final envelope.
        sendUnsent();
        Json reply = answer(job.id, streaming ? runner::kind::didFinishGeneration : runner::kind::reply);
        reply["response"] = toJson(response);
        post(job.session, std::move(reply));
    } catch (const EngineError& error) {
        // EngineError is itself a std::exception, so the general handler has to stay last or the
        // engine's own code would be lost as "internal".
        failWith("LlamaEngine", error.code(), error.what());
    } catch (const DecodingError& error) {
        failWith("IntelligenceService", std::string(runner::failureCode::invalidRequest),
            std::string("The request does not read: ") + error.what());
    } catch (const EncodingError& error) {
        failWith("IntelligenceService", "encodingFailed", error.what());
    } catch (const std::exception& error) {
        failWith("IntelligenceService", "internal", error.what());
    }
}

} // namespace vorn::modelrunner
