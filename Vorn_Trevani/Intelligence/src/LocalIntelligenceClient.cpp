/*
 * Talks to a model runner in another process: a request becomes a JSON envelope, travels over a
 * local socket opened for that one exchange, and the envelope that comes back is turned into a
 * result or an error. `warmup` has the runner load the model and records this in `m_ready` and
 * `m_warmedPath`. `prefill`, `generate` and `embed` go through `modelCall`, which repeats the
 * warmup when the runner has lost the model, so a first `warmup` has to succeed before them. The
 * calls block their thread until an answer, a failure, a stop or a timeout.
 */
#include "VornTrevani/Intelligence/LocalIntelligenceClient.h"

#include "VornCore/Foundation/Json.h"
#include "IntelligenceLogging.h"

#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"
#include "VornTrevani/Platform/PrivateRuntime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

namespace vorn {

namespace {

// One request per connection: its id.
constexpr int64_t requestId = 1;
// After a stop, how long the runner has to confirm before the call ends anyway.
constexpr int cancelGraceMilliseconds = 3000;

Json envelopeOf(std::string_view kind)
{
    // The same id can serve every request because a connection carries just one. `exchange` gives
    // its cancel envelope the next id, 2, so that a reply to the cancel is not taken for the
    // answer.
    Json envelope = Json::object();
    envelope["id"] = requestId;
    envelope["kind"] = kind;
    return envelope;
}

// A null stop counts as not stopped, so the callers here need no check of their own.
bool isStopped(const IntelligenceStop& stop) { return stop && stop->load(); }

std::string kindOf(const Json& envelope) { return envelope.value("kind", std::string()); }

} // namespace

LocalIntelligenceClient::LocalIntelligenceClient(LocalRunnerSettings settings)
    : m_settings(std::move(settings))
{
}

// Connects `socket` to the model runner, starting it when none answers,
// and checks that it is this user's; the error when that fails.
std::optional<IntelligenceError> LocalIntelligenceClient::connectToRunner(QLocalSocket& socket, const IntelligenceStop& stop)
{
    const auto connectOnce = [&](int milliseconds) {
        socket.connectToServer(m_settings.socketPath);
        if (socket.waitForConnected(milliseconds))
            return true;
        // Puts the socket back into the unconnected state; while it was still connecting, the next
        // `connectToServer` on it would be refused.
        socket.abort();
        return false;
    };
    if (!connectOnce(1000)) {
        // Without a program to start, a runner that is already listening is the sole way to
        // connect.
        if (m_settings.runnerProgram.isEmpty())
            return IntelligenceError::of(IntelligenceError::Kind::xpcConnectionFailed);
        qCInfo(lcIntelligence) << "Starting the model runner.";
        // A second runner started at the same time leaves at once (the lock).
        // Detached, so that a restart of this client finds it; it watches this
        // process and ends with it, however this process ends.
        if (!QProcess::startDetached(m_settings.runnerProgram,
                {QStringLiteral("--socket"), m_settings.socketPath, QStringLiteral("--parent-pid"),
                    QString::number(QCoreApplication::applicationPid())}))
            return IntelligenceError::generationFailed("the model runner could not be started");
        // A successful `startDetached` says that the process began, not that it listens yet, so
        // the connection is tried again until `startSeconds` have passed or the caller stops.
        QDeadlineTimer started(qint64(m_settings.startSeconds) * 1000);
        bool connected = false;
        while (!connected && !started.hasExpired()) {
            if (isStopped(stop))
                return IntelligenceError::of(IntelligenceError::Kind::cancelled);
            connected = connectOnce(200);
            // A socket that does not exist yet can fail at once; the pause keeps the loop from
            // spinning until the runner listens.
            if (!connected)
                QThread::msleep(50);
        }
        if (!connected)
            return IntelligenceError::of(IntelligenceError::Kind::xpcConnectionFailed);
    }
    // The check comes before `exchange` writes its first byte, so no request text reaches a
    // process of another user that listens on this path.
    if (!isSameUserPeer(socket.socketDescriptor())) {
        qCWarning(lcIntelligence) << "The model runner's socket belongs to another user; not used.";
        return IntelligenceError::of(IntelligenceError::Kind::xpcConnectionFailed);
    }
    return std::nullopt;
}

IntelligenceResult<Json> LocalIntelligenceClient::exchange(Json envelope, const IntelligenceStop& stop, int timeoutSeconds)
{
    // A call stopped before it began neither connects nor starts a runner.
    if (isStopped(stop))
        return IntelligenceError::of(IntelligenceError::Kind::cancelled);
    QLocalSocket socket;
    if (std::optional<IntelligenceError> failed = connectToRunner(socket, stop))
        return *failed;

    const std::string bytes = runner::frame(envelope);
    socket.write(bytes.data(), qint64(bytes.size()));
    runner::EnvelopeReader reader;
    QDeadlineTimer deadline(qint64(timeoutSeconds) * 1000);
    // Holds two facts in one: that a cancel was sent, which happens at most once per exchange, and
    // until when its confirmation is awaited.
    std::optional<QDeadlineTimer> cancelSent;
    bool timedOut = false;
    // Used for a stop by the caller and for an expired deadline alike; `timedOut` tells the two
    // apart when the error is chosen. With `timeoutSeconds` at 60, the cancel goes out after about
    // 60 seconds and the call ends by about 63, even if the runner stays silent.
    const auto sendCancel = [&] {
        Json cancel = envelopeOf(runner::kind::cancelGeneration);
        cancel["id"] = requestId + 1;
        cancel["target"] = requestId;
        const std::string frame = runner::frame(cancel);
        socket.write(frame.data(), qint64(frame.size()));
        cancelSent = QDeadlineTimer(cancelGraceMilliseconds);
    };
    while (true) {
        Json answer;
        switch (reader.next(answer)) {
        case runner::EnvelopeReader::Outcome::envelope:
            // Token envelopes and envelopes with another id are passed over; the first other
            // envelope with the request's id ends the exchange. After a timeout even a complete
            // answer is reported as the timeout.
            if (answer.value("id", int64_t(0)) == requestId && kindOf(answer) != runner::kind::didReceiveToken) {
                if (timedOut)
                    return IntelligenceError::generationFailed("the model runner did not answer in time");
                return answer;
            }
            // Continues the outer loop, so envelopes that are already buffered are taken out
            // before the socket is waited on again.
            continue;
        case runner::EnvelopeReader::Outcome::needMore: break;
        case runner::EnvelopeReader::Outcome::tooLong:
        case runner::EnvelopeReader::Outcome::malformed:
            // The bytes that follow can no longer be split into envelopes, so the connection is
            // given up. With `m_ready` cleared, the next `modelCall` warms up first.
            m_ready = false;
            return IntelligenceError::of(IntelligenceError::Kind::invalidResponse);
        }
        if (!cancelSent && isStopped(stop))
            sendCancel();
        if (!cancelSent && deadline.hasExpired()) {
            timedOut = true;
            sendCancel();
        }
        // The runner did not confirm within the grace period; returning destroys the socket and
        // with it the connection.
        if (cancelSent && cancelSent->hasExpired()) {
            if (timedOut)
                return IntelligenceError::generationFailed("the model runner did not answer in time");
            return IntelligenceError::of(IntelligenceError::Kind::cancelled);
        }
        // Tested after the reader, so that an answer already read when the runner closed the
        // connection is still returned.
        if (socket.state() != QLocalSocket::ConnectedState) {
            qCWarning(lcIntelligence) << "The connection to the model runner was lost; the runner may have ended.";
            m_ready = false;
            return IntelligenceError::of(IntelligenceError::Kind::xpcConnectionInterrupted);
        }
        // No event loop runs inside this loop, so buffered bytes leave the socket during the wait
        // calls. The waits are short, 10 and 100 milliseconds, because a stop and the deadline are
        // noticed just once per round.
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(10);
        // `waitForReadyRead` reports new data alone; bytes that came in during the write wait are
        // found through `bytesAvailable`.
        if (socket.waitForReadyRead(100) || socket.bytesAvailable() > 0) {
            const QByteArray read = socket.readAll();
            reader.append(std::string_view(read.constData(), size_t(read.size())));
        }
    }
}

IntelligenceStatus LocalIntelligenceClient::warmup(const IntelligenceStop& stop)
{
    // The path is asked for at every warmup, so a changed model setting takes effect with the next
    // one.
    const std::optional<QString> path = m_settings.modelPath ? m_settings.modelPath() : std::nullopt;
    if (!path)
        return IntelligenceError::modelNotFound("(no model configured for this build)");
    if (!QFileInfo(*path).isFile())
        return IntelligenceError::modelNotFound(path->toStdString());
    qCInfo(lcIntelligence).noquote() << "Warming up intelligence service with model at" << *path;
    Json envelope = envelopeOf(runner::kind::warmup);
    envelope["modelPath"] = path->toStdString();
    envelope["contextLength"] = m_settings.contextLength;
    // Zero or less leaves the field out of the envelope, and the choice to the runner.
    if (m_settings.threads > 0)
        envelope["threads"] = m_settings.threads;
    // The embedding model is optional: when its path or file is missing, the warmup goes on
    // without it.
    if (m_settings.embeddingModelPath) {
        if (const std::optional<QString> embedding = m_settings.embeddingModelPath(); embedding && QFileInfo(*embedding).isFile())
            envelope["embeddingModelPath"] = embedding->toStdString();
    }
    IntelligenceResult<Json> answer = exchange(envelope, stop, m_settings.warmupSeconds);
    if (!answer)
        return answer.error();
    if (kindOf(answer.value()) == runner::kind::failure) {
        const runner::Failure failure = runner::failureOf(answer.value());
        if (failure.code == runner::failureCode::cancelled)
            return IntelligenceError::of(IntelligenceError::Kind::cancelled);
        return IntelligenceError::modelLoadFailed(failure.code + ": " + failure.message);
    }
    m_contextLength = answer.value().value("contextLength", 0);
    {
        // The lock guards `m_warmedPath`, which `modelCall` reads under it. The path stays set
        // when `m_ready` is cleared later, and that is how a lost model is told from one that was
        // never loaded.
        std::lock_guard lock(m_warmedLock);
        m_warmedPath = *path;
    }
    m_ready = true;
    qCInfo(lcIntelligence) << "Intelligence service is ready.";
    return IntelligenceDone{};
}

// Makes at most two requests, with a warmup before either. A warmup has its own limit,
// `warmupSeconds`, so the whole call can take longer than `timeoutSeconds`.
IntelligenceResult<Json> LocalIntelligenceClient::modelCall(const Json& envelope, const IntelligenceStop& stop, int timeoutSeconds)
{
    const auto warmedBefore = [&] {
        std::lock_guard lock(m_warmedLock);
        return m_warmedPath.has_value();
    };
    if (!m_ready) {
        // A runner that ended (crashed, or left while idle) loads the model again.
        if (!warmedBefore())
            return IntelligenceError::of(IntelligenceError::Kind::serviceNotReady);
        if (IntelligenceStatus warmed = warmup(stop); !warmed)
            return warmed.error();
    }
    IntelligenceResult<Json> answer = exchange(envelope, stop, timeoutSeconds);
    // Here the connection worked but the process behind it has no model, which `m_ready` cannot
    // show. The request is repeated once; a second `notLoaded` falls through to `generationFailed`
    // below.
    if (answer && kindOf(answer.value()) == runner::kind::failure
        && runner::failureOf(answer.value()).code == runner::failureCode::notLoaded && warmedBefore()) {
        // A new runner answered: load the model there and ask once more.
        m_ready = false;
        if (IntelligenceStatus warmed = warmup(stop); !warmed)
            return warmed.error();
        answer = exchange(envelope, stop, timeoutSeconds);
    }
    if (!answer)
        return answer;
    if (kindOf(answer.value()) == runner::kind::failure) {
        const runner::Failure failure = runner::failureOf(answer.value());
        if (failure.code == runner::failureCode::cancelled)
            return IntelligenceError::of(IntelligenceError::Kind::cancelled);
        // The runner says it for the user: the prompt is longer than the model's context.
        if (failure.code == runner::failureCode::promptTooLong)
            return IntelligenceError::contextTooSmall(failure.message);
        return IntelligenceError::generationFailed(failure.code + ": " + failure.message);
    }
    return answer;
}

IntelligenceStatus LocalIntelligenceClient::prefill(const IntelligenceRequest& request, const IntelligenceStop& stop)
{
    Json envelope = envelopeOf(runner::kind::prefill);
    envelope["request"] = toJson(request);
    // The content of the answer is not used; that it is no failure is enough.
    IntelligenceResult<Json> answer = modelCall(envelope, stop, m_settings.generateSeconds);
    if (!answer)
        return answer.error();
    return IntelligenceDone{};
}

IntelligenceResult<IntelligenceResponse> LocalIntelligenceClient::generate(const IntelligenceRequest& request,
    const IntelligenceStop& stop)
{
    Json envelope = envelopeOf(runner::kind::generate);
    envelope["request"] = toJson(request);
    IntelligenceResult<Json> answer = modelCall(envelope, stop, m_settings.generateSeconds);
    if (!answer)
        return answer.error();
    const auto response = answer.value().find("response");
    if (response == answer.value().end())
        return IntelligenceError::generationFailed();
    // A response of the wrong shape makes the conversion throw; it becomes an error here, so the
    // caller sees a result and no exception.
    try {
        return responseFromJson(*response);
    } catch (const std::exception& error) {
        return IntelligenceError::generationFailed(error.what());
    }
}

IntelligenceResult<std::optional<std::vector<std::vector<float>>>> LocalIntelligenceClient::embed(
    const std::vector<std::string>& texts, const IntelligenceStop& stop)
{
    Json envelope = envelopeOf(runner::kind::embed);
    envelope["texts"] = texts;
    IntelligenceResult<Json> answer = modelCall(envelope, stop, m_settings.generateSeconds);
    if (!answer)
        return answer.error();
    const auto vectors = answer.value().find("vectors");
    // An answer without an array of vectors is a success with an empty optional, which keeps "no
    // embeddings available" apart from a failed call.
    if (vectors == answer.value().end() || !vectors->is_array())
        return std::optional<std::vector<std::vector<float>>>();
    try {
        return std::optional(vectors->get<std::vector<std::vector<float>>>());
    } catch (const std::exception& error) {
        return IntelligenceError::generationFailed(error.what());
    }
}

SentenceVectors sentenceVectorsOf(std::weak_ptr<LocalIntelligenceClient> client)
{
    // The function holds a weak pointer, so it does not keep the client alive; once the client is
    // gone it returns nothing. The locked pointer keeps the client for the length of one call.
    return [client = std::move(client)](const std::vector<std::string>& texts, const IntelligenceStop& stop)
               -> std::optional<std::vector<std::optional<std::vector<double>>>> {
        const std::shared_ptr<LocalIntelligenceClient> local = client.lock();
        if (!local)
            return std::nullopt;
        const auto answer = local->embed(texts, stop ? stop : makeIntelligenceStop());
        // Vectors belong to texts by position, so a differing count makes the whole answer
        // unusable. For three texts where the second has no token, the result has three entries
        // and the middle one is empty.
        if (!answer || !answer.value() || answer.value()->size() != texts.size())
            return std::nullopt;
        std::vector<std::optional<std::vector<double>>> vectors;
        vectors.reserve(texts.size());
        for (const std::vector<float>& vector : *answer.value()) {
            // A text without a token has an empty vector: no vector.
            if (vector.empty())
                vectors.emplace_back();
            else
                vectors.emplace_back(std::vector<double>(vector.begin(), vector.end()));
        }
        return vectors;
    };
}

} // namespace vorn
