#pragma once
// The two text transformations around the model.
//
// Before decoding, a conversation becomes a prompt: through the model's own
// chat template when llama.cpp can apply it, otherwise in the fixed turn
// format ("<start_of_turn>role\n…<end_of_turn>"); in both, the tool catalogue
// and how to call a tool join the first message when it is the system's (or
// a system message of their own on the template path). The prompt is kept
// as segments: the template's own markup, whose turn markers become the
// model's control tokens, and the messages' contents, which are tokenised as
// plain text — what a user, a file or a tool result says can never open a
// turn or forge a tool call.
//
// After generation, the text is cut at the first turn marker, tool calls
// written between "<tool_call>" and "</tool_call>" are read out, and the
// finish reason follows from the calls, the stop and the budget.
//
// Pure functions; any thread.

#include "VornTrevani/IntelligenceProtocol/IntelligenceRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::modelrunner {

inline constexpr std::string_view startOfTurn = "<start_of_turn>";
inline constexpr std::string_view endOfTurn = "<end_of_turn>";

struct PromptSegment {
    std::string text;
    // Template markup: tokenised with special tokens recognised.
    bool markup = false;
    friend bool operator==(const PromptSegment&, const PromptSegment&) = default;
};

struct FormattedPrompt {
    std::vector<PromptSegment> segments;
    bool usedTemplate = false;
    // What the template answered when it could not be applied (the fallback's reason).
    int templateResult = 0;

    [[nodiscard]] std::string text() const;
};

// (role, content) as the template takes them: the role's own string, the
// content (empty when absent); the tool text merged as described above.
using TemplateMessage = std::pair<std::string, std::string>;
[[nodiscard]] std::vector<TemplateMessage> chatMessages(const std::vector<IntelligenceMessage>& messages,
    const std::optional<std::vector<IntelligenceToolDefinition>>& tools);

// The tool catalogue (sorted keys, compact, "\/" for "/") and the calling
// instruction, after `existing` and a blank line (alone when it is empty).
[[nodiscard]] std::string toolsPrompt(const std::string& existing, const std::vector<IntelligenceToolDefinition>& tools);

// The fixed turn format.
[[nodiscard]] FormattedPrompt gemmaPrompt(const std::vector<IntelligenceMessage>& messages,
    const std::optional<std::vector<IntelligenceToolDefinition>>& tools, bool addAssistant);

// Through `chatTemplate` (the model's, or null for llama.cpp's guess), else
// the fixed format. `addAssistant` ends the prompt with the opening of the
// model's turn (generation), not for a prefill.
[[nodiscard]] FormattedPrompt formatPrompt(const char* chatTemplate, const std::vector<IntelligenceMessage>& messages,
    const std::optional<std::vector<IntelligenceToolDefinition>>& tools, bool addAssistant);

[[nodiscard]] bool containsTurnMarker(std::string_view text);

// The calls between tool-call tags, in text order; none when no match holds
// a JSON object with a string "name". `makeId` names each call (a random
// upper-case UUID unless a test gives its own).
[[nodiscard]] std::optional<std::vector<IntelligenceToolCall>> parseToolCalls(std::string_view text,
    const std::function<std::string()>& makeId = {});

struct Completion {
    std::optional<std::string> content;
    std::optional<std::vector<IntelligenceToolCall>> toolCalls;
    IntelligenceFinishReason finishReason = IntelligenceFinishReason::stop();
};
[[nodiscard]] Completion completion(std::string_view generated, int64_t generatedCount, int64_t budget,
    const std::function<std::string()>& makeId = {});

// White space and line breaks (ASCII and Unicode's) removed at both ends.
[[nodiscard]] std::string_view trimmed(std::string_view text);

} // namespace vorn::modelrunner
