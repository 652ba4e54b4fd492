#pragma once
// The client a feature holds: sends each call to the local or the remote
// client by the route it was made with, and remembers the stops of its own
// calls under way, so that cancelGeneration() ends this feature's requests
// and no one else's (the two clients are shared by every feature).
//
// The hybrid route is not available: its calls fail with `notImplemented`
// and touch neither client. A missing client (no remote endpoint is
// configured) fails a call with `notFound` ("no_endpoint"): nothing leaves
// the machine.
//
// Any thread, concurrently.

#include "VornTrevani/Intelligence/IntelligenceClient.h"

#include <memory>
#include <mutex>
#include <set>

namespace vorn {

class IntelligenceOrchestrator final : public IntelligenceClient {
public:
    IntelligenceOrchestrator(IntelligenceLocalityRoute route, std::shared_ptr<IntelligenceClient> local,
        std::shared_ptr<IntelligenceClient> remote);

    [[nodiscard]] IntelligenceLocalityRoute route() const noexcept { return m_route; }

    [[nodiscard]] bool isReady() const override;
    IntelligenceStatus warmup(const IntelligenceStop& stop) override;
    IntelligenceStatus prefill(const IntelligenceRequest& request, const IntelligenceStop& stop) override;
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request,
        const IntelligenceStop& stop) override;
    // The same, stopped by cancelGeneration().
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request);

    // Stops every call of this orchestrator under way.
    void cancelGeneration();

    // The error of a route without its client.
    static IntelligenceError noEndpoint();

private:
    IntelligenceClient* target() const;
    // Registers `stop` for cancelGeneration() while the call runs.
    class Tracked;

    IntelligenceLocalityRoute m_route;
    std::shared_ptr<IntelligenceClient> m_local;
    std::shared_ptr<IntelligenceClient> m_remote;
    std::mutex m_lock;
    std::set<std::shared_ptr<std::atomic<bool>>> m_running;
};

} // namespace vorn
