#pragma once
// Turns a sentence of the user's into a filter query over one frame with the
// assistant's model: it describes the frame, lets the model look at column
// values and the function catalogue through two tools, takes the final
// answer as a WHERE clause, checks it, sends the check's errors back for
// another try, and answers success with the full query, an error, or shrug.
//
// Model output is outside input. A clause is accepted only when it is one
// expression over the frame's own columns: no statement separator, no
// comment, no subquery (SELECT, FROM, WITH, set operations) and no call
// other than the catalogue's scalar functions and SQL's own forms (CAST, IN,
// …), so it can read nothing but the frame; the service then builds the
// query itself ("SELECT * FROM frame_reference('<FRAME UUID>') WHERE …")
// and the engine's diagnoser checks it against the frame's schema. The
// query runs later like any query the user writes.
//
// Bounded: at most `maxModelCalls` model turns and `maxValidationAttempts`
// failed checks per request, then shrug. The model's answers and the data
// values the tools read reach the log at debug level only; every model call
// (time, token figures), every validation retry and the end of a request
// ("Lightning Filter complete — <outcome> | …") are logged at info level,
// failures (a model call, the prefill, the value counts, the last retry) as
// warnings. Token figures the transport does not report are estimated at
// 3.5 characters a token. Signposts span the request, each model call and
// each tool call.
//
// generate() and prefill() block (the client does) and run on a worker
// thread; cancel() may be called from any thread, and the request then ends
// at its next checkpoint with shrug (a model call it breaks off too: that
// call's failure is no error of the run's).

#include "VornTrevani/LightningFilter/FilterContext.h"

#include <VornTrevani/Intelligence/IntelligenceClient.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct LightningFilterResult {
    enum class Kind { success, error, shrug };
    Kind kind = Kind::shrug;
    std::string query;                   // success
    std::optional<IntelligenceError> error; // error

    static LightningFilterResult success(std::string query) { return {Kind::success, std::move(query), std::nullopt}; }
    static LightningFilterResult failure(IntelligenceError error) { return {Kind::error, {}, std::move(error)}; }
    static LightningFilterResult shrug() { return {}; }
};

class LightningFilterService {
public:
    static constexpr const char* shrugToken = ".shrug";
    static constexpr int maxValidationAttempts = 5;
    static constexpr int maxModelCalls = 12;
    static constexpr int valueLimit = 50;
    static constexpr int64_t valueCountLimit = 50000;
    static constexpr double charactersPerToken = 3.5;
    static constexpr int toolOutputLogLength = 200;

    explicit LightningFilterService(std::shared_ptr<IntelligenceClient> client);

    // Runs the system prompt into the model's memory; nothing is reported.
    void prefill(const FilterContext& context);
    [[nodiscard]] LightningFilterResult generate(const std::string& query, const FilterContext& context);
    void cancel();

    [[nodiscard]] static std::string systemPrompt(const FilterContext& context);
    [[nodiscard]] static std::vector<IntelligenceToolDefinition> toolDefinitions();
    [[nodiscard]] static std::string extractWhereClause(std::string text);
    // Why the clause is not one expression over the frame (empty: it is).
    [[nodiscard]] static std::vector<std::string> clauseProblems(const std::string& clause);
    // The query of a clause that passes: the frame's own rows, filtered.
    [[nodiscard]] static std::string filterQuery(const FilterContext& context, const std::string& clause);
    // The error messages of checking `query` (clause checks first, then the
    // engine's diagnostics of severity error).
    [[nodiscard]] static std::vector<std::string> queryErrors(const FilterContext& context, const std::string& query);

    [[nodiscard]] static std::string runUniqueValuesTool(const std::string& arguments, const FilterContext& context);
    [[nodiscard]] static std::string availableFunctionsText();

    // The log lines of one model call and one tool call (the output on one
    // line, cut after toolOutputLogLength characters with "…").
    [[nodiscard]] static std::string callLogLine(int call, double seconds, const IntelligenceResponse& response,
        int64_t inputTokens, int64_t outputTokens);
    [[nodiscard]] static std::string toolLogLine(const IntelligenceToolCall& tool, double seconds, std::string output);
    [[nodiscard]] static int64_t estimatedTokens(size_t characters);

private:
    using Clock = std::chrono::steady_clock;
    static void logCompletion(const char* outcome, Clock::time_point start, int llmCalls, int toolCalls,
        int64_t inputTokens, int64_t outputTokens);
    [[nodiscard]] IntelligenceRequest request(const std::vector<IntelligenceMessage>& messages, const FilterContext& context) const;

    std::shared_ptr<IntelligenceClient> m_client;
    std::atomic<bool> m_cancelled{false};
    IntelligenceStop m_stop = makeIntelligenceStop();
};

// The clause of a query the service made ("… WHERE <clause>"), or none when
// `query` is not of that form for this frame. What
// applyLightningFilterQuery runs passes through here and clauseProblems()
// again.
[[nodiscard]] std::optional<std::string> lightningFilterClause(const std::string& query, const std::string& frameId);

} // namespace vorn
