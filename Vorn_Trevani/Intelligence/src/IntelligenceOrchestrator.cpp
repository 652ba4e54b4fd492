/*
 * Sends each intelligence call to the one client its fixed route names, or answers with an error
 * when that route has none. Calls share a path: target() picks the client, unavailable() turns a
 * missing one into the error for the route, and a Tracked object registers the stop while the
 * client works. The set of running stops, guarded by m_lock, is what lets cancelGeneration() reach
 * calls on other threads.
 */
#include "VornTrevani/Intelligence/IntelligenceOrchestrator.h"

namespace vorn {

// Keeps a call's stop in the orchestrator's set while the call runs.
class IntelligenceOrchestrator::Tracked {
public:
    // Keeps its own copy of the stop, so the destructor erases the same key that was inserted
    // here, whichever way the call ends.
    Tracked(IntelligenceOrchestrator& owner, IntelligenceStop stop)
        : m_owner(owner)
        , m_stop(std::move(stop))
    {
        std::lock_guard lock(m_owner.m_lock);
        m_owner.m_running.insert(m_stop);
    }
    ~Tracked()
    {
        std::lock_guard lock(m_owner.m_lock);
        m_owner.m_running.erase(m_stop);
    }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

private:
    IntelligenceOrchestrator& m_owner;
    IntelligenceStop m_stop;
};

IntelligenceOrchestrator::IntelligenceOrchestrator(IntelligenceLocalityRoute route, std::shared_ptr<IntelligenceClient> local,
    std::shared_ptr<IntelligenceClient> remote)
    : m_route(route)
    , m_local(std::move(local))
    , m_remote(std::move(remote))
{
}

IntelligenceError IntelligenceOrchestrator::noEndpoint()
{
    return IntelligenceError::serverFailure(IntelligenceError::Kind::notFound, IntelligenceServerError{"no_endpoint", {}, {}, {}, {}});
}

// The pointer is borrowed: m_local and m_remote keep the clients alive, so it must not outlive
// this object.
IntelligenceClient* IntelligenceOrchestrator::target() const
{
    switch (m_route) {
    case IntelligenceLocalityRoute::local: return m_local.get();
    case IntelligenceLocalityRoute::remote: return m_remote.get();
    case IntelligenceLocalityRoute::hybrid: return nullptr;
    }
    return nullptr;
}

bool IntelligenceOrchestrator::isReady() const
{
    const IntelligenceClient* client = target();
    return client && client->isReady();
}

namespace {

template <class Result>
std::optional<Result> unavailable(IntelligenceLocalityRoute route, const IntelligenceClient* client)
{
    // Hybrid is tested before the null client because target() gives null for it too; the other
    // way round it would be reported as a missing endpoint.
    if (route == IntelligenceLocalityRoute::hybrid)
        return Result(IntelligenceError::of(IntelligenceError::Kind::notImplemented));
    if (!client)
        return Result(route == IntelligenceLocalityRoute::local
                ? IntelligenceError::modelNotFound("(no model configured for this build)")
                : IntelligenceOrchestrator::noEndpoint());
    return std::nullopt;
}

} // namespace

IntelligenceStatus IntelligenceOrchestrator::warmup(const IntelligenceStop& stop)
{
    IntelligenceClient* client = target();
    if (auto failed = unavailable<IntelligenceStatus>(m_route, client))
        return *failed;
    // Registered only once a client is known, and held until the client has returned. The lock is
    // not held during the call, so cancelGeneration() can get in.
    const Tracked tracked(*this, stop);
    return client->warmup(stop);
}

IntelligenceStatus IntelligenceOrchestrator::prefill(const IntelligenceRequest& request, const IntelligenceStop& stop)
{
    IntelligenceClient* client = target();
    if (auto failed = unavailable<IntelligenceStatus>(m_route, client))
        return *failed;
    const Tracked tracked(*this, stop);
    return client->prefill(request, stop);
}

IntelligenceResult<IntelligenceResponse> IntelligenceOrchestrator::generate(const IntelligenceRequest& request,
    const IntelligenceStop& stop)
{
    IntelligenceClient* client = target();
    if (auto failed = unavailable<IntelligenceResult<IntelligenceResponse>>(m_route, client))
        return *failed;
    const Tracked tracked(*this, stop);
    return client->generate(request, stop);
}

IntelligenceResult<IntelligenceResponse> IntelligenceOrchestrator::generate(const IntelligenceRequest& request)
{
    // The caller gets no handle on this fresh stop, so cancelGeneration() is the way to end such a
    // call early.
    return generate(request, makeIntelligenceStop());
}

void IntelligenceOrchestrator::cancelGeneration()
{
    // Raises the flags and returns without waiting for the calls to end. Warm-ups and prefills are
    // registered as well, so they are stopped along with generations.
    std::lock_guard lock(m_lock);
    for (const IntelligenceStop& stop : m_running)
        stop->store(true);
}

} // namespace vorn
