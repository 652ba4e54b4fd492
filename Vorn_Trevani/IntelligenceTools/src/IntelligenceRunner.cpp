/*
 * Runs a conversation between a model and a set of tools. A run claims a ticket, adds the user's
 * text to the transcript, then repeats: send the whole transcript, add the reply, run its tool
 * calls and add their results. It ends on a final answer, a tool result that ends the run, the
 * turn limit, an error or a cancel. m_messagesMutex guards the transcript and m_stopMutex the
 * ticket and stop flag, while delegate notices are posted to the main thread.
 */
#include "VornTrevani/IntelligenceTools/IntelligenceRunner.h"

#include <VornTrevani/Platform/MainThread.h>

namespace vorn {

IntelligenceRunner::IntelligenceRunner(std::shared_ptr<IntelligenceClient> client, std::shared_ptr<IntelligenceToolbox> toolbox,
    Configuration configuration)
    : m_client(std::move(client))
    , m_toolbox(std::move(toolbox))
    , m_configuration(std::move(configuration))
{
}

IntelligenceRunner::~IntelligenceRunner() = default;

void IntelligenceRunner::setDelegate(std::weak_ptr<IntelligenceRunnerDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

void IntelligenceRunner::setClient(std::shared_ptr<IntelligenceClient> client)
{
    m_client = std::move(client);
}

// The notice runs later, so it must capture its data by value. It is dropped if the runner's
// m_alive or the delegate has gone by then. The delegate is the one set at the time of posting.
template <class Notice>
void IntelligenceRunner::post(Notice notice)
{
    postToMain([delegate = m_delegate, alive = std::weak_ptr<int>(m_alive), notice = std::move(notice)] {
        if (alive.expired())
            return;
        if (const auto target = delegate.lock())
            notice(*target);
    });
}

// Returns a copy, so the caller can go through it without holding the lock.
std::vector<IntelligenceMessage> IntelligenceRunner::messages() const
{
    const std::lock_guard lock(m_messagesMutex);
    return m_messages;
}

void IntelligenceRunner::append(IntelligenceMessage message)
{
    const std::lock_guard lock(m_messagesMutex);
    m_messages.push_back(std::move(message));
}

IntelligenceRequest IntelligenceRunner::makeRequest() const
{
    IntelligenceRequest request;
    request.messages = messages();
    // A tool choice makes sense just alongside tools, so both are left out when the toolbox is
    // absent or empty.
    if (m_toolbox && !m_toolbox->tools.empty()) {
        request.tools = m_toolbox->definitions();
        request.toolChoice = std::string(rawValue(m_configuration.toolChoice));
    }
    request.maxTokens = m_configuration.maxTokens;
    request.temperature = m_configuration.temperature;
    request.reasoning = m_configuration.reasoning;
    return request;
}

// Opens a ticket before run starts, so that a cancel arriving in between already has a run to
// stop. A new stop flag is made instead of clearing the old one, so work still holding the old
// flag stays stopped.
uint64_t IntelligenceRunner::prepareRun()
{
    const std::lock_guard lock(m_stopMutex);
    ++m_ticket;
    m_ticketOpen = true;
    m_ticketStarted = false;
    m_cancelled.store(false);
    m_stop = makeIntelligenceStop();
    return m_ticket;
}

void IntelligenceRunner::cancel()
{
    const std::lock_guard lock(m_stopMutex);
    if (!m_ticketOpen)
        return; // aimed at no run: the next one must not inherit it
    // The loop checks m_cancelled between steps; the stop flag reaches a request or tool already
    // under way. An open ticket implies prepareRun has created m_stop.
    m_cancelled.store(true);
    m_stop->store(true);
}

IntelligenceRunner::Outcome IntelligenceRunner::outcomeForClientError(const IntelligenceError& error, bool cancelled)
{
    // A cancelled request may come back as some other client error, so the runner's own flag
    // counts as well.
    if (error.kind() == IntelligenceError::Kind::cancelled || cancelled)
        return Outcome::cancelled();
    return Outcome::failed(error);
}

bool IntelligenceRunner::isPromptTooLong(const IntelligenceError& error)
{
    // rfind with position 0 is a prefix test: "promptTooLong: 9000" matches, "error promptTooLong"
    // does not.
    if (error.kind() == IntelligenceError::Kind::generationFailed && error.underlying().rfind("promptTooLong", 0) == 0)
        return true;
    if (const auto& server = error.serverError())
        return server->code == "prompt_too_long" || server->code == "context_length_exceeded";
    return false;
}

// Replaces just the content, so each result stays in its place after the call it answers. Returns
// false when nothing is left to shorten, which tells run that a retry would be pointless.
bool IntelligenceRunner::shortenOldToolResults()
{
    const std::lock_guard lock(m_messagesMutex);
    std::vector<size_t> tools;
    for (size_t i = 0; i < m_messages.size(); ++i)
        if (m_messages[i].role == IntelligenceRole::tool() && m_messages[i].content != shortenedResult)
            tools.push_back(i);
    if (tools.empty())
        return false;
    // The older half, at least one: the newest results are what the model
    // is working from.
    const size_t count = std::max<size_t>(1, tools.size() / 2);
    // Indices were collected oldest first: with 5 results the first 2 are replaced, with 1 that
    // one is.
    for (size_t i = 0; i < count; ++i)
        m_messages[tools[i]].content = shortenedResult;
    return true;
}

// Exits of run after a successful claim go through here; a plain return would leave the ticket
// open and m_running set.
IntelligenceRunner::Outcome IntelligenceRunner::finish(Outcome outcome)
{
    post([outcome](IntelligenceRunnerDelegate& delegate) { delegate.runnerDidFinish(outcome); });
    {
        const std::lock_guard lock(m_stopMutex);
        m_ticketOpen = false;
    }
    m_running.store(false);
    return outcome;
}

// Answers the calls in order, adding each answer to the transcript. results is for the caller's
// check on ending the run.
IntelligenceRunner::BatchEnd IntelligenceRunner::runToolCalls(const std::vector<IntelligenceToolCall>& calls,
    std::vector<IntelligenceToolCallResult>& results)
{
    post([calls](IntelligenceRunnerDelegate& delegate) { delegate.runnerWillRunToolCalls(calls); });
    IntelligenceToolContext context;
    {
        const std::lock_guard lock(m_stopMutex);
        context.stop = m_stop;
    }
    for (size_t i = 0; i < calls.size(); ++i) {
        const IntelligenceToolCall& call = calls[i];
        if (m_cancelled.load()) {
            // Every call keeps its answer, so the next request is well formed.
            for (size_t j = i; j < calls.size(); ++j)
                append(IntelligenceToolCallResult::failure(calls[j], "Error: cancelled \u2014 the user stopped the run before this call ran.").message);
            return BatchEnd::cancelled;
        }
        // Calls over the limit still get an answer, as a failure. If the limit were 3, a reply
        // with 5 calls would run indices 0 to 2 and refuse 3 and 4.
        if (i >= maxCallsPerReply) {
            IntelligenceToolCallResult result = IntelligenceToolCallResult::failure(call,
                "Error: not run \u2014 at most " + std::to_string(maxCallsPerReply)
                    + " tool calls run per reply. Make this call again in a later reply if you still need it.");
            append(result.message);
            results.push_back(std::move(result));
            continue;
        }
        post([call](IntelligenceRunnerDelegate& delegate) { delegate.runnerWillRunToolCall(call); });
        IntelligenceToolCallResult result;
        try {
            result = m_toolbox->call(call, context);
        } catch (const IntelligenceCancellation&) {
            // Starts at i, because the interrupted call threw before its own result was added.
            for (size_t j = i; j < calls.size(); ++j)
                append(IntelligenceToolCallResult::failure(calls[j], "Error: cancelled \u2014 the user stopped the run before this call finished.").message);
            return BatchEnd::cancelled;
        }
        append(result.message);
        post([name = call.name, result](IntelligenceRunnerDelegate& delegate) { delegate.runnerDidRunTool(name, result); });
        // Moved last, since the append and the notice above still read the result.
        results.push_back(std::move(result));
    }
    return BatchEnd::ran;
}

IntelligenceRunner::Outcome IntelligenceRunner::run(const std::string& text)
{
    uint64_t ticket = 0;
    {
        const std::lock_guard lock(m_stopMutex);
        // Adopts a ticket that was prepared but not started, so a cancel made since then still
        // counts. prepareRun takes the same mutex itself, so this block releases it first.
        if (m_ticketOpen && !m_ticketStarted)
            ticket = m_ticket;
    }
    return run(text, ticket ? ticket : prepareRun());
}

// An empty result means the run may go ahead. If tickets 4 and 5 were prepared, a run with 4 is
// refused as cancelled. It posts the notice itself, because finish would close the newer run's
// ticket.
std::optional<IntelligenceRunner::Outcome> IntelligenceRunner::claimTicket(uint64_t ticket)
{
    const std::lock_guard lock(m_stopMutex);
    if (ticket != m_ticket || !m_ticketOpen || m_ticketStarted) {
        // A newer run was prepared (or this one already ran): this one
        // is over before it began.
        const Outcome outcome = Outcome::cancelled();
        post([outcome](IntelligenceRunnerDelegate& delegate) { delegate.runnerDidFinish(outcome); });
        return outcome;
    }
    m_ticketStarted = true;
    return std::nullopt;
}

IntelligenceStop IntelligenceRunner::currentStop()
{
    const std::lock_guard lock(m_stopMutex);
    return m_stop;
}

// Null means the reply can stand as the final answer. A cut-off reply is nudged even when no
// ending tool is required.
const char* IntelligenceRunner::nudgeFor(const IntelligenceResponse& response) const
{
    if (response.finishReason == IntelligenceFinishReason::lengthLimit())
        return cutOffNudge;
    if (m_configuration.requiresEndingTool)
        return noToolCallNudge;
    return nullptr;
}

IntelligenceRunner::Outcome IntelligenceRunner::run(const std::string& text, uint64_t ticket)
{
    if (const std::optional<Outcome> refused = claimTicket(ticket))
        return *refused;
    m_running.store(true);
    if (m_cancelled.load())
        return finish(Outcome::cancelled());
    if (!m_client || !m_client->isReady())
        return finish(Outcome::failed(IntelligenceError::of(IntelligenceError::Kind::serviceNotReady)));
    // The system text goes in just once, at the start; later runs continue the same transcript.
    if (messages().empty() && !m_configuration.systemText.empty())
        append({IntelligenceRole::system(), m_configuration.systemText, std::nullopt, std::nullopt});
    append({IntelligenceRole::user(), text, std::nullopt, std::nullopt});
    if (m_configuration.maxTurns < 1)
        return finish(Outcome::turnLimitReached());

    int64_t turn = 0;
    int nudges = 0;
    bool shortened = false;
    for (;;) {
        if (m_cancelled.load())
            return finish(Outcome::cancelled());
        post([](IntelligenceRunnerDelegate& delegate) { delegate.runnerWillStartTurn(); });
        const IntelligenceStop stop = currentStop();
        IntelligenceResult<IntelligenceResponse> reply = m_client->generate(makeRequest(), stop);
        if (!reply) {
            // shortenOldToolResults changes the transcript, so it stands last and runs only if the
            // other tests pass. The retry doesn't use up a turn.
            if (!shortened && !m_cancelled.load() && isPromptTooLong(reply.error()) && shortenOldToolResults()) {
                shortened = true; // once: a second failure is reported
                continue;
            }
            return finish(outcomeForClientError(reply.error(), m_cancelled.load()));
        }
        // Stopping before the reply is added avoids leaving tool calls in the transcript with no
        // answers.
        if (m_cancelled.load())
            return finish(Outcome::cancelled());
        const IntelligenceResponse& response = reply.value();
        append({IntelligenceRole::assistant(), response.content, response.toolCalls, std::nullopt});

        if (response.toolCalls && !response.toolCalls->empty()) {
            std::vector<IntelligenceToolCallResult> results;
            if (runToolCalls(*response.toolCalls, results) == BatchEnd::cancelled)
                return finish(Outcome::cancelled());
            // The whole batch has run by now; the first result that ends the run supplies the
            // final text.
            for (const IntelligenceToolCallResult& result : results)
                if (result.endsRun)
                    return finish(Outcome::finished(result.output.modelText()));
            // turn counts from 0, so a maxTurns of 3 allows turns 0, 1 and 2.
            if (turn + 1 < m_configuration.maxTurns) {
                ++turn;
                continue;
            }
            return finish(Outcome::turnLimitReached());
        }

        const std::string content = response.content.value_or(std::string());
        // After two nudges the next reply without tool calls is accepted as it is, even if cut
        // off. Tool calls in between don't reset the count.
        if (nudges == 2)
            return finish(Outcome::finished(content));
        const char* nudge = nudgeFor(response);
        if (!nudge)
            return finish(Outcome::finished(content));
        append({IntelligenceRole::user(), std::string(nudge), std::nullopt, std::nullopt});
        if (turn + 1 < m_configuration.maxTurns) {
            ++turn;
            ++nudges;
            continue;
        }
        return finish(Outcome::turnLimitReached());
    }
}

} // namespace vorn
