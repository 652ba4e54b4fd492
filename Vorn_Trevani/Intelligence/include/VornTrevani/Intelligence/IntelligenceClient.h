#pragma once
// What an assistant feature holds to reach a language model, whichever
// route carries the request (the local runner, the remote endpoint).
//
// Every call blocks until its answer, so features call from a worker
// thread, never the main thread. Each call carries its own stop: setting it
// ends that call alone (as `cancelled`), also before it started; another
// feature's call is never touched.
//
// Implementations are safe to call from any thread, concurrently.

#include "VornTrevani/IntelligenceProtocol/IntelligenceError.h"
#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// One call's stop flag, shared by the caller and the transport.
using IntelligenceStop = std::shared_ptr<std::atomic<bool>>;
[[nodiscard]] inline IntelligenceStop makeIntelligenceStop() { return std::make_shared<std::atomic<bool>>(false); }

class IntelligenceClient {
public:
    virtual ~IntelligenceClient() = default;

    // Whether a generation can be sent now without a warm-up.
    [[nodiscard]] virtual bool isReady() const = 0;
    // Makes the route ready (loads the local model; nothing remotely).
    virtual IntelligenceStatus warmup(const IntelligenceStop& stop) = 0;
    // Runs the conversation into the model's memory, so that a generation
    // of it that follows decodes only the rest (nothing remotely).
    virtual IntelligenceStatus prefill(const IntelligenceRequest& request, const IntelligenceStop& stop) = 0;
    virtual IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request,
        const IntelligenceStop& stop) = 0;
};

// Where generation runs; stored by its raw value.
enum class IntelligenceLocalityRoute { local, remote, hybrid };
[[nodiscard]] std::string_view rawValue(IntelligenceLocalityRoute route) noexcept;
// The route of a raw value, letter case included; none for any other text.
[[nodiscard]] std::optional<IntelligenceLocalityRoute> localityRouteFromRawValue(std::string_view raw) noexcept;

// The feature that asks for a client.
enum class IntelligenceFeature { columnDescription, missingDescriptions, lightningFilter, agentSession };

} // namespace vorn
