/*
 * Turns a conversation into prompt segments and generated text back into content and tool calls.
 * formatPrompt() runs the chat template over placeholders, cuts the result at them and puts the
 * real contents between the pieces of markup; when that does not work out, gemmaPrompt() builds
 * the segments by hand from the same messages. Both paths get their tool text from toolsPrompt().
 * On the way back, completion() cuts at the first turn marker before parseToolCalls() sees the
 * text, so a call written after the marker is not read. Nothing is kept between calls.
 */
#include "PromptFormat.h"

#include "RunnerLogging.h"

#include <VornCore/Foundation/Uuid.h>

#include <llama.h>

#include <nlohmann/json.hpp>

#include <array>

namespace vorn::modelrunner {

namespace {

// Each message's content is replaced by one of these while the template
// runs, so that its place in the template's text is known and the content
// can be tokenised apart. The bytes are ones no template writes.
std::string sentinel(size_t index) { return "\x1e" "VT" + std::to_string(index) + "\x1f"; }

// Labels of the fixed format only; the template path passes the role's own string. Tool results
// and unknown roles speak as the user.
std::string_view labelOf(const IntelligenceRole& role)
{
    switch (role.kind()) {
    case IntelligenceRole::Kind::system: return "system";
    case IntelligenceRole::Kind::assistant: return "model";
    case IntelligenceRole::Kind::user:
    case IntelligenceRole::Kind::tool:
    case IntelligenceRole::Kind::unknown: return "user";
    }
    return "user";
}

// An absent list and an empty one count the same, so an empty list adds no tool text.
bool hasTools(const std::optional<std::vector<IntelligenceToolDefinition>>& tools) { return tools && !tools->empty(); }

// The length of the UTF-8 sequence of a white-space or line-break code
// point that starts at `text[i]`, else 0.
size_t whiteSpaceAt(std::string_view text, size_t i)
{
    // Reads past the end give 0, which matches no continuation byte below, so a sequence cut off
    // at the end of the text is not taken for white space.
    const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned char c = byte(i);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    if (c == 0xC2 && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0))
        return 2;
    if (c == 0xE1 && byte(i + 1) == 0x9A && byte(i + 2) == 0x80)
        return 3; // U+1680
    // The first comparison also lets through bytes below 0x80, among them the 0 of a missing third
    // byte, so the return tests the lower bound: E2 80 8A gives 3, a lone E2 80 gives 0.
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) <= 0x8A || byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9 || byte(i + 2) == 0xAF))
        return byte(i + 2) >= 0x80 ? 3 : 0; // U+2000–U+200A, U+2028, U+2029, U+202F
    if (c == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F)
        return 3; // U+205F
    if (c == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80)
        return 3; // U+3000
    return 0;
}

// Whether a white-space code point ends at `end` (exclusive); its length.
size_t whiteSpaceBefore(std::string_view text, size_t end)
{
    // UTF-8 is recognised from its first byte, so each possible start is tried, and the sequence
    // found there must be exactly as long as the distance to the end. For E3 80 80 the lengths 1
    // and 2 land on continuation bytes and give 0; length 3 matches.
    for (size_t length = 1; length <= 3 && length <= end; ++length) {
        if (whiteSpaceAt(text, end - length) == length)
            return length;
    }
    return 0;
}

std::string randomCallId() { return Uuid::random().toString(); }

} // namespace

// The result is a view into the argument and lives no longer than its bytes. Text of white space
// alone is used up by the first loop and gives an empty view.
std::string_view trimmed(std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t length = whiteSpaceAt(text, start);
        if (length == 0)
            break;
        start += length;
    }
    size_t end = text.size();
    while (end > start) {
        const size_t length = whiteSpaceBefore(text, end);
        if (length == 0)
            break;
        end -= length;
    }
    return text.substr(start, end - start);
}

std::string FormattedPrompt::text() const
{
    std::string out;
    for (const PromptSegment& segment : segments)
        out += segment.text;
    return out;
}

std::string toolsPrompt(const std::string& existing, const std::vector<IntelligenceToolDefinition>& tools)
{
    // nlohmann::json (not the ordered kind) keeps object keys sorted.
    std::string catalogue = "[]";
    try {
        nlohmann::json entries = nlohmann::json::array();
        for (const IntelligenceToolDefinition& tool : tools) {
            nlohmann::json entry = nlohmann::json::object();
            entry["name"] = tool.name;
            entry["description"] = tool.description;
            // With exceptions switched off, a schema that does not parse comes back as discarded.
            // The tool then stays in the catalogue without "parameters" instead of spoiling the
            // whole list.
            nlohmann::json parameters = nlohmann::json::parse(tool.parametersSchema, nullptr, false);
            if (!parameters.is_discarded() && (parameters.is_object() || parameters.is_array()))
                entry["parameters"] = std::move(parameters);
            entries.push_back(std::move(entry));
        }
        // Invalid UTF-8 in a name or description becomes the replacement character here; the
        // strict handler would throw and leave the catalogue empty.
        const std::string written = entries.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // A "/" occurs only inside strings, so each may be escaped in place.
        catalogue.clear();
        for (const char c : written) {
            if (c == '/')
                catalogue += "\\/";
            else
                catalogue += c;
        }
    } catch (const nlohmann::json::exception&) {
        catalogue = "[]";
    }
    std::string toolText = "You have access to the following tools:\n" + catalogue
        + "\n\nWhen you need to call a tool, output exactly:\n"
          "<tool_call>{\"name\": \"tool_name\", \"arguments\": {\"key\": \"value\"}}</tool_call>";
    if (existing.empty())
        return toolText;
    return existing + "\n\n" + toolText;
}

// Only a system message in first place takes the tool text into its content. A message of its own
// is put in front when the conversation has no system message at all, so a template never gets a
// second one from here.
std::vector<TemplateMessage> chatMessages(const std::vector<IntelligenceMessage>& messages,
    const std::optional<std::vector<IntelligenceToolDefinition>>& tools)
{
    std::vector<TemplateMessage> out;
    bool anySystem = false;
    for (size_t index = 0; index < messages.size(); ++index) {
        const IntelligenceMessage& message = messages[index];
        std::string content = message.content.value_or(std::string());
        const bool isSystem = message.role.kind() == IntelligenceRole::Kind::system;
        anySystem = anySystem || isSystem;
        if (index == 0 && isSystem && hasTools(tools))
            content = toolsPrompt(content, *tools);
        out.emplace_back(message.role.rawValue(), std::move(content));
    }
    if (hasTools(tools) && !anySystem)
        out.insert(out.begin(), TemplateMessage("system", toolsPrompt(std::string(), *tools)));
    return out;
}

// A user message "Hi" with addAssistant gives five segments: "<start_of_turn>user\n", "Hi",
// "<end_of_turn>", "\n" and "<start_of_turn>model\n". Only "Hi" is not markup. Without
// addAssistant the result ends after "<end_of_turn>", so for the same messages it is a prefix of
// the longer one.
FormattedPrompt gemmaPrompt(const std::vector<IntelligenceMessage>& messages,
    const std::optional<std::vector<IntelligenceToolDefinition>>& tools, bool addAssistant)
{
    FormattedPrompt prompt;
    for (size_t index = 0; index < messages.size(); ++index) {
        const IntelligenceMessage& message = messages[index];
        std::string content = message.content.value_or(std::string());
        if (index == 0 && message.role.kind() == IntelligenceRole::Kind::system && hasTools(tools))
            content = toolsPrompt(content, *tools);
        if (index > 0)
            prompt.segments.push_back({"\n", true});
        prompt.segments.push_back({std::string(startOfTurn) + std::string(labelOf(message.role)) + "\n", true});
        prompt.segments.push_back({std::move(content), false});
        prompt.segments.push_back({std::string(endOfTurn), true});
    }
    if (addAssistant) {
        if (!messages.empty())
            prompt.segments.push_back({"\n", true});
        prompt.segments.push_back({std::string(startOfTurn) + "model\n", true});
    }
    return prompt;
}

FormattedPrompt formatPrompt(const char* chatTemplate, const std::vector<IntelligenceMessage>& messages,
    const std::optional<std::vector<IntelligenceToolDefinition>>& tools, bool addAssistant)
{
    const std::vector<TemplateMessage> contents = chatMessages(messages, tools);
    // The template sees placeholders; the contents go in afterwards.
    std::vector<std::string> roles;
    std::vector<std::string> placeholders;
    roles.reserve(contents.size());
    placeholders.reserve(contents.size());
    std::vector<llama_chat_message> chat;
    for (size_t index = 0; index < contents.size(); ++index) {
        roles.push_back(contents[index].first);
        // The closing byte keeps the numbers apart: without it the placeholder of message 1 would
        // also be found inside that of message 10.
        placeholders.push_back(sentinel(index));
    }
    // llama_chat_message holds bare pointers, so they are taken in a second loop, once both
    // vectors are full. A vector that grew afterwards could move its strings and leave the
    // pointers dangling; roles and placeholders must stay unchanged until the template has run for
    // the second time.
    for (size_t index = 0; index < contents.size(); ++index)
        chat.push_back({roles[index].c_str(), placeholders[index].c_str()});

    // The first run has no buffer and only measures; a negative result means that llama.cpp cannot
    // apply the template.
    const int32_t length = llama_chat_apply_template(chatTemplate, chat.data(), chat.size(), addAssistant, nullptr, 0);
    FormattedPrompt fallback;
    if (length >= 1) {
        std::string applied(size_t(length) + 1, '\0');
        const int32_t written = llama_chat_apply_template(chatTemplate, chat.data(), chat.size(), addAssistant,
            applied.data(), int32_t(applied.size()));
        // Clamped, since a negative result of the second run would turn into a huge size. Such a
        // result also differs from the measured length and so leads to the fallback.
        applied.resize(size_t(std::max(0, std::min(written, length))));
        // Every placeholder once, in order; anything else means the
        // template did something to the contents it may not.
        FormattedPrompt prompt;
        prompt.usedTemplate = true;
        size_t cursor = 0;
        bool whole = written == length;
        for (size_t index = 0; whole && index < contents.size(); ++index) {
            // The search goes on from the end of the previous placeholder, so one that is missing
            // or out of order is not found and the template's text is given up.
            const size_t at = applied.find(placeholders[index], cursor);
            if (at == std::string::npos) {
                whole = false;
                break;
            }
            if (at > cursor)
                prompt.segments.push_back({applied.substr(cursor, at - cursor), true});
            // Pushed even when the content is empty, while empty markup is left out.
            prompt.segments.push_back({contents[index].second, false});
            cursor = at + placeholders[index].size();
        }
        // A further 0x1e after the last placeholder means that the template wrote one again; it
        // must not reach the model as markup.
        if (whole && applied.find('\x1e', cursor) == std::string::npos) {
            if (cursor < applied.size())
                prompt.segments.push_back({applied.substr(cursor), true});
            return prompt;
        }
        qCDebug(lcLlamaEngine).noquote() << "[LlamaEngine] Chat template moved the messages' contents; using Gemma format.";
    } else {
        qCDebug(lcLlamaEngine).noquote()
            << QStringLiteral("[LlamaEngine] Chat template failed (returned %1), using Gemma format.").arg(length);
    }
    fallback = gemmaPrompt(messages, tools, addAssistant);
    // Zero or negative when the template could not be applied, positive when it ran but its text
    // was rejected above.
    fallback.templateResult = length;
    return fallback;
}

// Only a complete marker counts; a beginning such as "<end_of" gives false.
bool containsTurnMarker(std::string_view text)
{
    return text.find(endOfTurn) != std::string_view::npos || text.find(startOfTurn) != std::string_view::npos;
}

// Each opening tag is paired with the nearest closing tag after it. An opening tag that is never
// closed ends the search, and the calls read before it are kept.
std::optional<std::vector<IntelligenceToolCall>> parseToolCalls(std::string_view text,
    const std::function<std::string()>& makeId)
{
    static constexpr std::string_view open = "<tool_call>";
    static constexpr std::string_view close = "</tool_call>";
    std::vector<IntelligenceToolCall> calls;
    size_t cursor = 0;
    while (true) {
        const size_t start = text.find(open, cursor);
        if (start == std::string_view::npos)
            break;
        const size_t bodyStart = start + open.size();
        const size_t end = text.find(close, bodyStart);
        if (end == std::string_view::npos)
            break;
        // Moved on before the body is checked, so that each continue below goes to the next pair
        // instead of reading the same one again.
        cursor = end + close.size();
        const std::string_view body = trimmed(text.substr(bodyStart, end - bodyStart));
        const nlohmann::json call = nlohmann::json::parse(body, nullptr, false);
        if (call.is_discarded() || !call.is_object())
            continue;
        const auto name = call.find("name");
        if (name == call.end() || !name->is_string())
            continue;
        std::string arguments = "{}";
        // Arguments that are missing or neither an object nor an array become "{}":
        // {"name":"f","arguments":3} is still a call of f.
        if (const auto given = call.find("arguments"); given != call.end() && (given->is_object() || given->is_array())) {
            try {
                arguments = given->dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
            } catch (const nlohmann::json::exception&) {
                arguments = "{}";
            }
        }
        calls.push_back({makeId ? makeId() : randomCallId(), name->get<std::string>(), std::move(arguments)});
    }
    // The list is never returned empty, so completion() can take its presence alone as the sign of
    // a tool call.
    if (calls.empty())
        return std::nullopt;
    return calls;
}

Completion completion(std::string_view generated, int64_t generatedCount, int64_t budget,
    const std::function<std::string()>& makeId)
{
    // The earlier of the two markers wins: "Hi<end_of_turn>\n<start_of_turn>" is cut at 2, leaving
    // "Hi".
    size_t cut = generated.size();
    for (const std::string_view marker : {endOfTurn, startOfTurn}) {
        const size_t at = generated.find(marker);
        if (at != std::string_view::npos)
            cut = std::min(cut, at);
    }
    const std::string_view text = generated.substr(0, cut);
    Completion out;
    out.toolCalls = parseToolCalls(text, makeId);
    if (out.toolCalls) {
        // Only the text before the first opening tag becomes content; what stands between or after
        // the calls is dropped. With nothing but white space before it, content stays unset rather
        // than empty.
        const std::string_view before = trimmed(text.substr(0, text.find("<tool_call>")));
        if (!before.empty())
            out.content = std::string(before);
        out.finishReason = IntelligenceFinishReason::toolCall();
        return out;
    }
    out.content = std::string(trimmed(text));
    // Reaching the budget counts as running out: 511 tokens of 512 give stop, 512 give the length
    // limit.
    out.finishReason = generatedCount < budget ? IntelligenceFinishReason::stop() : IntelligenceFinishReason::lengthLimit();
    return out;
}

} // namespace vorn::modelrunner
