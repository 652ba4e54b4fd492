#pragma once
// The client of the local route: talks to the model runner (model-runner/)
// over its private socket, starting the runner when nothing listens there
// (it leaves by itself when idle, and with this process however it ends).
//
// Each call has a connection of its own, so that a stop ends that call
// alone: the client sends the runner a cancel for it and answers
// `cancelled`. No call waits for ever: a lost connection fails it with
// `xpcConnectionInterrupted` (and the client is no longer ready), and every
// call has a time limit. A runner that crashed is started again by the
// next call; when it had loaded a model, the client loads that model again
// before it goes on, so a feature never sees the restart.
//
// The model comes from `modelPath` (the installed file of the configured
// model, none without one) at each warm-up.
//
// Any thread, concurrently; the runner serves calls in arrival order.

#include "VornTrevani/Intelligence/IntelligenceClient.h"

#include <VornCore/Foundation/JsonFwd.h>

#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <vector>
#include <functional>
#include <mutex>
#include <optional>

class QLocalSocket;

namespace vorn {

struct LocalRunnerSettings {
    // The runner's socket (runner::socketPath()).
    QString socketPath;
    // The runner's executable; empty: never started by the client.
    QString runnerProgram;
    // The installed model file, or none when there is no model.
    std::function<std::optional<QString>()> modelPath;
    // The embedding model file, or none.
    std::function<std::optional<QString>()> embeddingModelPath;
    // The longest context the runner makes (the model's own when shorter).
    int contextLength = 16384;
    // Threads the runner computes with; 0: its own choice (half the machine, at most 8).
    int threads = 0;
    int startSeconds = 20;
    int warmupSeconds = 300;
    int generateSeconds = 600;
};

class LocalIntelligenceClient final : public IntelligenceClient {
public:
    explicit LocalIntelligenceClient(LocalRunnerSettings settings);

    [[nodiscard]] bool isReady() const override { return m_ready.load(); }
    IntelligenceStatus warmup(const IntelligenceStop& stop) override;
    IntelligenceStatus prefill(const IntelligenceRequest& request, const IntelligenceStop& stop) override;
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request,
        const IntelligenceStop& stop) override;

    // Unit vectors of `texts`, none without an embedding model.
    IntelligenceResult<std::optional<std::vector<std::vector<float>>>> embed(const std::vector<std::string>& texts,
        const IntelligenceStop& stop);

    // The model's context as the runner made it (0 before a warm-up).
    [[nodiscard]] int contextLength() const noexcept { return m_contextLength.load(); }

private:
    // One request on a connection of its own: the runner's final answer,
    // or the transport's error.
    IntelligenceResult<Json> exchange(Json envelope, const IntelligenceStop& stop, int timeoutSeconds);
    std::optional<IntelligenceError> connectToRunner(QLocalSocket& socket, const IntelligenceStop& stop);
    // A model call: warms up first when a restarted runner lost the model.
    IntelligenceResult<Json> modelCall(const Json& envelope, const IntelligenceStop& stop, int timeoutSeconds);

    LocalRunnerSettings m_settings;
    std::atomic<bool> m_ready{false};
    std::atomic<int> m_contextLength{0};
    // The model the last successful warm-up loaded (a restarted runner's to load again).
    std::mutex m_warmedLock;
    std::optional<QString> m_warmedPath;
};

// The embedding model's vectors for a cache of sentence vectors: one answer
// per text (none for a text that gives no vector), or none at all when the
// runner could not answer — not ready, gone, failed, or without an embedding
// model — so that the cache keeps nothing it would have to unlearn once the
// model is there. The client is held weakly: once it is gone, nothing. A set
// stop (which may be null) ends the request as the runner's other calls end.
using SentenceVectors = std::function<std::optional<std::vector<std::optional<std::vector<double>>>>(
    const std::vector<std::string>&, const IntelligenceStop&)>;
[[nodiscard]] SentenceVectors sentenceVectorsOf(std::weak_ptr<LocalIntelligenceClient> client);

} // namespace vorn
