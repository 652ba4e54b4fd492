/*
 * Runs the tool calls a model makes and turns their outcome, good or bad, into a message for it.
 * The toolbox finds the tool by name, the tool checks and parses the raw argument text before its
 * own code sees it, and the output is capped in size. Errors raised on the way become failure
 * results that the model can read and act on. Cancellation is the exception: it passes through to
 * the caller.
 */
#include "VornTrevani/IntelligenceTools/IntelligenceToolbox.h"

#include "VornCore/Foundation/Json.h"
#include <array>

namespace vorn {

const char* IntelligenceRecoverableError::what() const noexcept
{
    // The text is kept in the object because the returned pointer must outlive this call; a later
    // call rewrites it. Building it can throw, and an exception leaving a noexcept function would
    // end the program, hence the fixed fallback.
    try {
        m_what = message();
    } catch (...) {
        return "tool error";
    }
    return m_what.c_str();
}

std::string IntelligenceToolCallError::message() const
{
    if (m_kind == Kind::invalidArguments)
        return "Invalid arguments: " + m_detail;
    return "The arguments contained raw tool-call markup (" + m_detail + "), so this call did not arrive intact.";
}

std::optional<std::string> IntelligenceToolCallError::recoveryHint() const
{
    if (m_kind == Kind::invalidArguments)
        return "Compare your arguments against the tool's parameter schema and call it again.";
    return "Call the tool again. Emit the arguments as one plain JSON object with every required field, and no markup of "
           "any kind inside the values.";
}

// Puts the hint, where there is one, on a line of its own under the message.
std::string intelligenceErrorText(const IntelligenceRecoverableError& error)
{
    std::string text = "Error: " + error.message();
    if (const auto hint = error.recoveryHint())
        text += "\n" + *hint;
    return text;
}

std::optional<std::string> rawToolCallMarker(std::string_view text)
{
    static const std::array<std::string_view, 6> markers = {
        "<\uFF5C",
        "\uFF5C>",
        "<parameter name=",
        "<function=",
        "<tool_call>",
        "<\uFF5Ctool\u2581call\u2581begin\uFF5C>",
    };
    // Markers are tried in list order, not by their place in the text: with "<tool_call>" ahead of
    // "<function=", the result is "<function=".
    for (const std::string_view marker : markers)
        if (text.find(marker) != std::string_view::npos)
            return std::string(marker);
    return std::nullopt;
}

namespace {

// The deepest nesting of arrays and objects in a JSON text, counted outside
// strings; a malformed text is left to the parser.
int nestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" doesn't end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // {"a":[1,[2]]} reaches 3: the object, the outer array and the inner one.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

// The checks run from the raw text inwards, and parsing starts only after size and depth are
// within bounds. Markup is looked for first, so a garbled call is reported as such and not as a
// syntax error. The search covers string values too, so an argument that merely quotes a marker is
// refused.
IntelligenceToolOutput AnyIntelligenceTool::run(std::string_view arguments, const IntelligenceToolContext& context) const
{
    if (const auto marker = rawToolCallMarker(arguments))
        throw IntelligenceToolCallError::malformedArguments(*marker);
    if (arguments.size() > maxArgumentBytes)
        throw IntelligenceToolCallError::invalidArguments(
            "The arguments are " + std::to_string(arguments.size()) + " bytes long; at most " + std::to_string(maxArgumentBytes) + " are read.");
    if (nestingDepth(arguments) > maxArgumentDepth)
        throw IntelligenceToolCallError::invalidArguments(
            "The arguments are nested deeper than " + std::to_string(maxArgumentDepth) + " levels.");
    // No arguments count as an empty object, so a tool without parameters can be called with empty
    // text.
    const std::string_view text = arguments.empty() ? std::string_view("{}") : arguments;
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {
        throw IntelligenceToolCallError::invalidArguments(error.what());
    }
    return invoke(json, context);
}

IntelligenceToolCallResult IntelligenceToolCallResult::failure(const IntelligenceToolCall& call, std::string text)
{
    // Message and output share the capped text. It is copied into the message first and moved into
    // the output last, since the move gives it up.
    text = capToolMessage(std::move(text));
    IntelligenceToolCallResult result;
    result.message = {IntelligenceRole::tool(), text, std::nullopt, call.id};
    result.output = IntelligenceToolOutput::text(std::move(text));
    result.isFailure = true;
    result.endsRun = false;
    return result;
}

// The notice is added after the cut, so a cut result is somewhat longer than maxBytes.
std::string capToolMessage(std::string text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // Bytes of the form 10xxxxxx continue a character. With maxBytes 10 and a three-byte character
    // at bytes 8 to 10, end steps back from 10 to 8 and the whole character is dropped.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end; // not inside a UTF-8 sequence
    text.resize(end);
    return text + "\n\n[Cut: this result was longer than " + std::to_string(maxBytes)
        + " bytes. Ask for fewer rows or columns to see the rest.]";
}

std::vector<IntelligenceToolDefinition> IntelligenceToolbox::definitions() const
{
    std::vector<IntelligenceToolDefinition> list;
    list.reserve(tools.size());
    for (const AnyIntelligenceTool& tool : tools)
        list.push_back({tool.name, tool.summary, tool.schema.jsonText()});
    return list;
}

// The pointer refers into `tools`, so it holds only while that list is unchanged. If two tools
// share a name, the first is found.
const AnyIntelligenceTool* IntelligenceToolbox::tool(std::string_view name) const
{
    for (const AnyIntelligenceTool& tool : tools)
        if (tool.name == name)
            return &tool;
    return nullptr;
}

IntelligenceToolCallResult IntelligenceToolbox::call(const IntelligenceToolCall& call, const IntelligenceToolContext& context) const
{
    const AnyIntelligenceTool* found = tool(call.name);
    if (!found)
        return IntelligenceToolCallResult::failure(call, "Error: unknown tool \"" + call.name + "\".");
    return run(call, *found, context);
}

IntelligenceToolCallResult IntelligenceToolbox::run(const IntelligenceToolCall& call, const AnyIntelligenceTool& tool,
    const IntelligenceToolContext& context)
{
    try {
        IntelligenceToolOutput output = tool.run(call.arguments, context);
        IntelligenceToolCallResult result;
        // The model's text is taken before the output is moved away. Only the message is capped;
        // the output keeps the full result.
        result.message = {IntelligenceRole::tool(), capToolMessage(output.modelText()), std::nullopt, call.id};
        result.output = std::move(output);
        result.isFailure = false;
        result.endsRun = tool.endsRun;
        return result;
    } catch (const IntelligenceCancellation&) {
        // Must stay ahead of the general handlers, which would otherwise turn a cancelled run into
        // an ordinary failure.
        throw;
    } catch (const IntelligenceRecoverableError& error) {
        // Comes before the handler for std::exception so that the recovery hint reaches the model.
        return IntelligenceToolCallResult::failure(call, intelligenceErrorText(error));
    } catch (const std::exception& error) {
        return IntelligenceToolCallResult::failure(call, std::string("Error: ") + error.what());
    } catch (...) {
        return IntelligenceToolCallResult::failure(call, "Error: the tool failed.");
    }
}

} // namespace vorn
