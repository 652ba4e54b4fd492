/*
 * Stands in for a model endpoint in tests by playing back queued steps, with two helpers that
 * build the replies to queue. A response, an error or a function of the request each becomes a
 * step. generate() records the request and takes the front step under the mutex, then runs it once
 * the stop flag and the strict check have passed. requests() hands the test a copy of what was
 * sent. Steps are to be queued before another thread calls generate(), because add() takes no
 * lock.
 */
#pragma once
// A model client that answers from a script: one reply (or error) per
// request, in order, and keeps every request it was sent. `strict` checks
// what a strict endpoint checks before answering: every tool call of an
// assistant message is answered by one tool message before the next
// non-tool message.

#include <VornTrevani/Intelligence/IntelligenceClient.h>

#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vorn::test {

inline IntelligenceToolCall toolCall(std::string id, std::string name, std::string arguments = "{}")
{
    return {std::move(id), std::move(name), std::move(arguments)};
}

inline IntelligenceResponse replyWithCalls(std::vector<IntelligenceToolCall> calls)
{
    IntelligenceResponse response;
    response.toolCalls = std::move(calls);
    response.finishReason = IntelligenceFinishReason::toolCall();
    return response;
}

inline IntelligenceResponse replyWithText(std::string text, IntelligenceFinishReason reason = IntelligenceFinishReason::stop())
{
    IntelligenceResponse response;
    response.content = std::move(text);
    response.finishReason = std::move(reason);
    return response;
}

class ScriptedIntelligenceClient final : public IntelligenceClient {
public:
    using Step = std::function<IntelligenceResult<IntelligenceResponse>(const IntelligenceRequest&)>;

    bool ready = true;
    bool strict = false;

    void add(IntelligenceResponse response)
    {
        m_steps.push_back([response](const IntelligenceRequest&) { return IntelligenceResult<IntelligenceResponse>(response); });
    }
    void add(IntelligenceError error)
    {
        m_steps.push_back([error](const IntelligenceRequest&) { return IntelligenceResult<IntelligenceResponse>(error); });
    }
    void add(Step step) { m_steps.push_back(std::move(step)); }

    [[nodiscard]] std::vector<IntelligenceRequest> requests() const
    {
        // The copy is made under the lock, so a test can read it while a worker is in generate(),
        // whose push_back may move the vector's storage.
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

    bool isReady() const override { return ready; }
    IntelligenceStatus warmup(const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceStatus prefill(const IntelligenceRequest&, const IntelligenceStop&) override { return IntelligenceDone{}; }
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest& request, const IntelligenceStop& stop) override
    {
        Step step;
        {
            const std::lock_guard lock(m_mutex);
            // Recorded ahead of the checks, so a cancelled, malformed or unscripted request still
            // shows up in requests().
            m_requests.push_back(request);
            if (m_steps.empty())
                return IntelligenceError::generationFailed("script ended");
            // The step is used up even if the call then ends as cancelled or badRequest; the next
            // call gets the step after it.
            step = std::move(m_steps.front());
            m_steps.pop_front();
        }
        if (stop && stop->load())
            return IntelligenceError::of(IntelligenceError::Kind::cancelled);
        if (strict && !wellFormed(request))
            return IntelligenceError::serverFailure(IntelligenceError::Kind::badRequest, {"unanswered_tool_call", std::nullopt, 400, std::nullopt, std::nullopt});
        // Runs with the mutex released, so a step may call requests() without locking the same
        // mutex twice.
        return step(request);
    }

    static bool wellFormed(const IntelligenceRequest& request)
    {
        std::set<std::string> open;
        for (const IntelligenceMessage& message : request.messages) {
            if (message.role == IntelligenceRole::tool()) {
                // erase returns how many ids it removed. An id that was not called, or one
                // answered twice, gives 0 and the request is refused.
                if (!message.toolCallId || open.erase(*message.toolCallId) != 1)
                    return false;
                continue;
            }
            if (!open.empty())
                return false;
            if (message.toolCalls)
                for (const IntelligenceToolCall& call : *message.toolCalls)
                    open.insert(call.id);
        }
        // Calls left open at the end also fail: a request may not end on an assistant message
        // whose calls have no answers.
        return open.empty();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Step> m_steps;
    std::vector<IntelligenceRequest> m_requests;
};

} // namespace vorn::test
