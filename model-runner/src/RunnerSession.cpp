/*
 * Turns the bytes of one local socket into handled envelopes and writes the answers back.
 * readAvailable feeds the reader and passes each whole envelope to handle, which answers ping and
 * cancels on the spot and queues model work with a flag kept in m_active. send drops that flag
 * once an answer is final. Socket errors, bad input and a stalled peer all end in close, after
 * which m_closing stops reading and sending.
 */
#include "RunnerSession.h"

#include "VornCore/Foundation/Json.h"
#include "RunnerLogging.h"
#include "RunnerServer.h"

#include <QLocalSocket>

namespace vorn::modelrunner {

namespace {

// Bounds what a peer can make the session remember: a cancel for a request already answered is
// stored as an early one too, since its id has left m_active.
constexpr size_t maximumEarlyCancels = 1024;

bool isModelWork(std::string_view kind)
{
    return kind == runner::kind::warmup || kind == runner::kind::prefill || kind == runner::kind::generate
        || kind == runner::kind::startStreaming || kind == runner::kind::embed;
}

bool isFinalAnswer(std::string_view kind)
{
    return kind == runner::kind::reply || kind == runner::kind::didFinishGeneration || kind == runner::kind::failure;
}

} // namespace

RunnerSession::RunnerSession(RunnerServer& server, quint64 id, QLocalSocket* socket)
    : QObject(&server)
    , m_server(server)
    , m_id(id)
    , m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &RunnerSession::readAvailable);
    connect(m_socket, &QLocalSocket::disconnected, this, &RunnerSession::close);
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError error) {
        // A peer hanging up is the ordinary end of a connection, so it is not logged, but it
        // closes the session like other errors.
        if (error != QLocalSocket::PeerClosedError)
            qCDebug(lcIntelligenceService).noquote() << "[VornIntelligence] Connection error:" << m_socket->errorString();
        close();
    });
    connect(m_socket, &QLocalSocket::bytesWritten, this, [this] { m_sinceProgress.restart(); });
    m_stallTimer.setInterval(1000);
    connect(&m_stallTimer, &QTimer::timeout, this, &RunnerSession::checkStalled);
    m_sinceProgress.start();
    m_stallTimer.start();
    // Bytes that arrived with the connection.
    QMetaObject::invokeMethod(this, &RunnerSession::readAvailable, Qt::QueuedConnection);
}

RunnerSession::~RunnerSession() { cancelAll(); }

void RunnerSession::cancelAll()
{
    for (auto& [id, flag] : m_active)
        flag->store(true);
}

void RunnerSession::readAvailable()
{
    if (m_closing)
        return;
    while (m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->readAll();
        m_reader.append(std::string_view(bytes.constData(), size_t(bytes.size())));
    }
    Json envelope;
    // handle can close the session midway, and the envelopes still in the reader must then go
    // unhandled.
    while (!m_closing) {
        switch (m_reader.next(envelope)) {
        case runner::EnvelopeReader::Outcome::envelope: handle(envelope); break;
        case runner::EnvelopeReader::Outcome::needMore: return;
        case runner::EnvelopeReader::Outcome::tooLong:
            qCWarning(lcIntelligenceService).noquote() << "[VornIntelligence] A message over 64 MiB; the connection is closed.";
            close();
            return;
        case runner::EnvelopeReader::Outcome::malformed:
            qCWarning(lcIntelligenceService).noquote() << "[VornIntelligence] A message that is not a JSON object; the connection is closed.";
            close();
            return;
        }
    }
}

void RunnerSession::fail(int64_t id, std::string_view code, const std::string& message)
{
    send(runner::failureEnvelope(id, {"IntelligenceService", std::string(code), message}));
}

void RunnerSession::handle(const Json& envelope)
{
    const std::optional<runner::Header> header = runner::headerOf(envelope);
    if (!header) {
        qCWarning(lcIntelligenceService).noquote() << "[VornIntelligence] A message without an id or a kind; the connection is closed.";
        close();
        return;
    }
    if (header->kind == runner::kind::ping) {
        Json reply = Json::object();
        reply["id"] = header->id;
        reply["kind"] = runner::kind::reply;
        reply["loaded"] = m_server.m_engine.isLoaded();
        send(reply);
        return;
    }
    if (header->kind == runner::kind::cancelGeneration) {
        const auto target = envelope.find("target");
        if (target == envelope.end() || !target->is_number_integer())
            return;
        const int64_t id = target->get<int64_t>();
        if (const auto active = m_active.find(id); active != m_active.end()) {
            // Once the worker has taken the job, removeQueued finds nothing and only this flag can
            // end it.
            active->second->store(true);
            // A request still waiting for the model ends now, not after the
            // work ahead of it.
            if (m_server.removeQueued(m_id, id))
                fail(id, runner::failureCode::cancelled, "The generation was cancelled.");
        } else if (m_cancelledEarly.insert(id).second) {
            // insert reports a repeated id as already there, so repeats take no second place in
            // the order. With 1024 entries held, one more drops the oldest.
            m_cancelledEarlyOrder.push_back(id);
            if (m_cancelledEarlyOrder.size() > maximumEarlyCancels) {
                m_cancelledEarly.erase(m_cancelledEarlyOrder.front());
                m_cancelledEarlyOrder.pop_front();
            }
        }
        return;
    }
    if (!isModelWork(header->kind)) {
        fail(header->id, runner::failureCode::invalidRequest, "The runner does not know the message \"" + header->kind + "\".");
        return;
    }
    if (m_active.count(header->id)) {
        fail(header->id, runner::failureCode::invalidRequest, "A request with this id is under way.");
        return;
    }
    // erase returns 1 when a cancel came first, so the flag starts out true and the early cancel
    // is used up. The job holds its own share of the flag, which therefore stays valid if the
    // session is deleted first.
    auto flag = std::make_shared<CancelFlag>(m_cancelledEarly.erase(header->id) > 0);
    m_active.emplace(header->id, flag);
    m_server.enqueue({m_id, header->id, header->kind, envelope, flag});
}

void RunnerSession::send(const Json& envelope)
{
    if (m_closing)
        return;
    if (const std::optional<runner::Header> header = runner::headerOf(envelope); header && isFinalAnswer(header->kind))
        m_active.erase(header->id);
    const std::string bytes = runner::frame(envelope);
    m_socket->write(bytes.data(), qint64(bytes.size()));
    // Counts everything still waiting, not just this envelope; the default limit is 16 << 20, or
    // 16777216 bytes.
    if (m_socket->bytesToWrite() > m_server.m_options.maximumUnsentBytes) {
        qCWarning(lcIntelligenceService).noquote() << "[VornIntelligence] The client stopped reading; the connection is closed.";
        close();
    }
}

void RunnerSession::checkStalled()
{
    const qint64 unsent = m_socket->bytesToWrite();
    // With nothing waiting the clock restarts, or a long quiet spell would count against the next
    // answer. An amount that grew, say from 500 to 800 bytes, does not count as progress here.
    if (unsent == 0 || unsent < m_unsentAtLastCheck)
        m_sinceProgress.restart();
    m_unsentAtLastCheck = unsent;
    if (unsent > 0 && m_sinceProgress.elapsed() > qint64(m_server.m_options.stalledWriteSeconds) * 1000) {
        qCWarning(lcIntelligenceService).noquote() << "[VornIntelligence] The client took nothing for too long; the connection is closed.";
        close();
    }
}

void RunnerSession::close()
{
    if (m_closing)
        return;
    // Set before abort, which can emit disconnected and so call close again; that second call
    // returns at once and closed is emitted a single time.
    m_closing = true;
    m_stallTimer.stop();
    cancelAll();
    m_socket->abort();
    emit closed(m_id);
}

} // namespace vorn::modelrunner
