#pragma once
// One assistant conversation carried through model turns: the history, the
// tool definitions sent with it, the tool calls of each reply run through
// the toolbox, nudges for a model that stalls, and an Outcome at the end.
//
// Bounded: at most `maxTurns` requests per run, two nudges, and at most
// `maxCallsPerReply` calls run per reply (the rest are answered "not run").
// Every tool call of a reply gets a tool message, also when the run is
// stopped in the middle of the batch ("cancelled"), so the history is one a
// strict endpoint accepts on the next turn. A "prompt too long" failure
// shortens the oldest tool results once and asks again.
//
// Threads: run() blocks (the client and the tools do) and is called from a
// worker thread, one run at a time; cancel() may be called from any thread.
//
// A Stop belongs to the run it was aimed at. The caller that schedules a run
// on a worker opens it first with prepareRun() (on its own thread, when it
// schedules): a cancel() between then and the worker's start ends that run
// at once instead of being forgotten, and the next prepared run starts
// clean. A cancel() while no run is open does nothing.
// Delegate notices are posted to the main thread in the order the run makes
// them, and are dropped when the delegate or the runner is gone by then.

#include "VornTrevani/IntelligenceTools/IntelligenceToolbox.h"

#include <VornTrevani/Intelligence/IntelligenceClient.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct IntelligenceRunnerOutcome {
    enum class Kind { finished, failed, turnLimitReached, cancelled };
    Kind kind = Kind::finished;
    std::string text;                       // finished
    std::optional<IntelligenceError> error; // failed

    static IntelligenceRunnerOutcome finished(std::string text) { return {Kind::finished, std::move(text), std::nullopt}; }
    static IntelligenceRunnerOutcome failed(IntelligenceError error) { return {Kind::failed, {}, std::move(error)}; }
    static IntelligenceRunnerOutcome turnLimitReached() { return {Kind::turnLimitReached, {}, std::nullopt}; }
    static IntelligenceRunnerOutcome cancelled() { return {Kind::cancelled, {}, std::nullopt}; }
    friend bool operator==(const IntelligenceRunnerOutcome&, const IntelligenceRunnerOutcome&) = default;
};

// Told of a run's progress, on the main thread.
class IntelligenceRunnerDelegate {
public:
    virtual ~IntelligenceRunnerDelegate() = default;
    virtual void runnerWillStartTurn() { }
    virtual void runnerWillRunToolCalls(const std::vector<IntelligenceToolCall>& /*calls*/) { }
    virtual void runnerWillRunToolCall(const IntelligenceToolCall& /*call*/) { }
    virtual void runnerDidRunTool(const std::string& /*name*/, const IntelligenceToolCallResult& /*result*/) { }
    virtual void runnerDidFinish(const IntelligenceRunnerOutcome& /*outcome*/) { }
};

class IntelligenceRunner {
public:
    static constexpr size_t maxCallsPerReply = 8;

    struct Configuration {
        std::string systemText;
        int64_t maxTurns = 12;
        int64_t maxTokens = 2048;
        double temperature = 0;
        std::optional<bool> reasoning;
        IntelligenceToolChoice toolChoice = IntelligenceToolChoice::automatic;
        bool requiresEndingTool = false;
    };
    using Outcome = IntelligenceRunnerOutcome;

    static constexpr const char* cutOffNudge
        = "Your previous reply was cut off before you finished. Stop deliberating and take the single next concrete "
          "step now: make one tool call, or give a short final answer.";
    static constexpr const char* noToolCallNudge
        = "That turn produced no tool call, so nothing happened. If the task is done, call present_summary now. "
          "Otherwise make the tool call you described \u2014 as one plain JSON object, with every required field.";

    IntelligenceRunner(std::shared_ptr<IntelligenceClient> client, std::shared_ptr<IntelligenceToolbox> toolbox,
        Configuration configuration);
    ~IntelligenceRunner();
    IntelligenceRunner(const IntelligenceRunner&) = delete;
    IntelligenceRunner& operator=(const IntelligenceRunner&) = delete;

    void setDelegate(std::weak_ptr<IntelligenceRunnerDelegate> delegate);
    // The model the next run asks (the conversation is kept). Between runs
    // only: on the thread that schedules them, while no run is under way.
    void setClient(std::shared_ptr<IntelligenceClient> client);

    // Opens the next run and returns its ticket; any thread.
    uint64_t prepareRun();
    // Blocks; never throws. Worker thread. Runs the prepared run `ticket`;
    // a ticket that is not the latest prepared one is reported cancelled
    // without anything being sent.
    Outcome run(const std::string& text, uint64_t ticket);
    // As above, opening a run first unless one is open and not yet started.
    Outcome run(const std::string& text);
    // Any thread: ends the open run at its next check, its model call and
    // its running query, also when it has not started yet.
    void cancel();

    [[nodiscard]] bool isRunning() const noexcept { return m_running.load(); }
    [[nodiscard]] bool isCancelled() const noexcept { return m_cancelled.load(); }
    // The conversation so far (a copy; written only by the run).
    [[nodiscard]] std::vector<IntelligenceMessage> messages() const;
    [[nodiscard]] IntelligenceRequest makeRequest() const;
    [[nodiscard]] const Configuration& configuration() const noexcept { return m_configuration; }

    [[nodiscard]] static Outcome outcomeForClientError(const IntelligenceError& error, bool cancelled);
    // Whether a client failure says the conversation no longer fits the model.
    [[nodiscard]] static bool isPromptTooLong(const IntelligenceError& error);
    // The text that replaces an old tool result to make room.
    static constexpr const char* shortenedResult
        = "[This older tool result was removed to fit the model's context. Call the tool again if you need it.]";

private:
    enum class BatchEnd { ran, cancelled };
    BatchEnd runToolCalls(const std::vector<IntelligenceToolCall>& calls, std::vector<IntelligenceToolCallResult>& results);
    Outcome finish(Outcome outcome);
    // run()'s steps: starts the run of `ticket`, or answers (and tells the
    // delegate) that it is over before it began; the stop the next request
    // hears; the nudge a reply without tool calls gets (none: it ends the run).
    [[nodiscard]] std::optional<Outcome> claimTicket(uint64_t ticket);
    [[nodiscard]] IntelligenceStop currentStop();
    [[nodiscard]] const char* nudgeFor(const IntelligenceResponse& response) const;
    void append(IntelligenceMessage message);
    // Replaces the older half of the tool results by `shortenedResult`;
    // false when there was nothing to shorten.
    bool shortenOldToolResults();
    template <class Notice>
    void post(Notice notice);

    std::shared_ptr<IntelligenceClient> m_client;
    std::shared_ptr<IntelligenceToolbox> m_toolbox;
    Configuration m_configuration;
    std::weak_ptr<IntelligenceRunnerDelegate> m_delegate;
    // Dropped with the runner: a notice posted before checks it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    mutable std::mutex m_messagesMutex;
    std::vector<IntelligenceMessage> m_messages;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancelled{false};
    std::mutex m_stopMutex;
    IntelligenceStop m_stop = makeIntelligenceStop();
    // Guarded by m_stopMutex: the latest prepared run, whether it is still
    // open (prepared and not finished) and whether it has started.
    uint64_t m_ticket = 0;
    bool m_ticketOpen = false;
    bool m_ticketStarted = false;
};

} // namespace vorn
