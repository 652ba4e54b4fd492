#pragma once
// A model client for the description tests: each generation answers the
// next scripted reply (none: a failure) and records its request; while
// `held`, a call waits for its stop first (and with `releaseLate` still
// answers, as a reply that crossed a Cancel does).

#include "VornTrevani/Intelligence/IntelligenceClient.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorn::test {

// Answers each generation with the next scripted reply (none: a failure);
// while `held`, waits for the call's stop first.
class ScriptedClient final : public IntelligenceClient {
public:
    std::mutex lock;
    std::deque<std::optional<std::string>> replies;
    std::vector<IntelligenceRequest> requests;
    std::atomic<bool> held{false};
    // Calls from this one on (0: the first) are held as with `held`.
    std::atomic<size_t> holdFrom{size_t(-1)};
    std::atomic<bool> waiting{false};
    std::atomic<bool> releaseLate{false};
    // What a request without a reply fails with.
    IntelligenceError failure = IntelligenceError::generationFailed("scripted");

    [[nodiscard]] bool isReady() const override { return true; }
    IntelligenceStatus warmup(const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceStatus prefill(const IntelligenceRequest&, const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request, const IntelligenceStop& stop) override
    {
        std::optional<std::string> reply;
        bool hold = held;
        {
            std::lock_guard guard(lock);
            hold = hold || requests.size() >= holdFrom;
            requests.push_back(request);
            if (!replies.empty()) {
                reply = replies.front();
                replies.pop_front();
            }
        }
        if (hold) {
            waiting = true;
            while (!stop->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // A reply that arrives although the run was stopped.
            if (!releaseLate)
                return IntelligenceError::of(IntelligenceError::Kind::cancelled);
        }
        if (!reply)
            return failure;
        IntelligenceResponse response;
        response.content = *reply;
        return response;
    }
};

} // namespace vorn::test
