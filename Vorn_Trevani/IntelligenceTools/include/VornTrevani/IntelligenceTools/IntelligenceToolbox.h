#pragma once
// The tool contract, the erased tool and the registry the turn loop calls.
//
// A concrete tool is a small value with `name`, `summary`, `effects` and
// `endsRun` members, a static `schema()`, a nested `Arguments` with a static
// `Arguments decode(const IntelligenceArguments&)`, and
// `IntelligenceToolOutput run(const Arguments&, const IntelligenceToolContext&) const`.
// eraseIntelligenceTool() makes an AnyIntelligenceTool of it.
//
// Arguments are outside input: before anything is decoded a text over
// `maxArgumentBytes`, nested deeper than `maxArgumentDepth`, or holding raw
// tool-call markup is refused; JSON is parsed with ordered_json, which keeps
// 1 apart from 1.0.
//
// Calls run one at a time on the runner's worker thread (they block; a tool
// hops to the main thread itself for document work). The tools list is
// changed only on the main thread, before or between runs.

#include "VornTrevani/IntelligenceTools/IntelligenceArguments.h"
#include "VornTrevani/IntelligenceTools/IntelligenceToolErrors.h"
#include "VornTrevani/IntelligenceTools/IntelligenceToolOutput.h"
#include "VornTrevani/IntelligenceTools/IntelligenceToolSchema.h"

#include <VornTrevani/Intelligence/IntelligenceClient.h>
#include <VornTrevani/IntelligenceProtocol/IntelligenceRecords.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class IntelligenceToolEffects { readOnly, editsDocument };

// What a running call may consult: the run's stop, which long work (a query)
// polls or hands to the engine so that Stop interrupts it.
struct IntelligenceToolContext {
    IntelligenceStop stop = makeIntelligenceStop();
    [[nodiscard]] bool isCancelled() const { return stop && stop->load(); }
    // Throws IntelligenceCancellation when the run was stopped.
    void checkCancelled() const
    {
        if (isCancelled())
            throw IntelligenceCancellation();
    }
};

struct AnyIntelligenceTool {
    static constexpr size_t maxArgumentBytes = 256 * 1024;
    static constexpr int maxArgumentDepth = 32;

    std::string name;
    std::string summary;
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    IntelligenceToolSchema schema;
    bool endsRun = false;
    // Decodes the UTF-8 JSON bytes and runs the tool; throws.
    std::function<IntelligenceToolOutput(const Json& arguments, const IntelligenceToolContext&)> invoke;

    // Checks and parses the raw arguments text, then invokes.
    [[nodiscard]] IntelligenceToolOutput run(std::string_view arguments, const IntelligenceToolContext& context) const;
};

// The first raw tool-call marker found in `text`, in the fixed test order.
[[nodiscard]] std::optional<std::string> rawToolCallMarker(std::string_view text);

template <class Tool>
[[nodiscard]] AnyIntelligenceTool eraseIntelligenceTool(Tool tool)
{
    AnyIntelligenceTool erased;
    erased.name = tool.name;
    erased.summary = tool.summary;
    erased.effects = tool.effects;
    erased.schema = Tool::schema();
    erased.endsRun = tool.endsRun;
    erased.invoke = [tool = std::move(tool)](const Json& json, const IntelligenceToolContext& context) {
        const typename Tool::Arguments arguments = Tool::Arguments::decode(IntelligenceArguments(json));
        return tool.run(arguments, context);
    };
    return erased;
}

struct IntelligenceToolCallResult {
    IntelligenceMessage message;
    IntelligenceToolOutput output = IntelligenceToolOutput::text({});
    bool isFailure = false;
    bool endsRun = false;

    // A failed call's result: the text as the message and the output.
    [[nodiscard]] static IntelligenceToolCallResult failure(const IntelligenceToolCall& call, std::string text);
};

class IntelligenceToolbox {
public:
    // The longest tool message; a longer text is cut with a note, so one
    // result cannot push the conversation past the model's context.
    static constexpr size_t maxMessageBytes = 48 * 1024;

    explicit IntelligenceToolbox(std::vector<AnyIntelligenceTool> tools = {})
        : tools(std::move(tools))
    {
    }

    std::vector<AnyIntelligenceTool> tools;

    [[nodiscard]] std::vector<IntelligenceToolDefinition> definitions() const;
    [[nodiscard]] const AnyIntelligenceTool* tool(std::string_view name) const;
    // Throws only IntelligenceCancellation.
    [[nodiscard]] IntelligenceToolCallResult call(const IntelligenceToolCall& call, const IntelligenceToolContext& context) const;
    [[nodiscard]] static IntelligenceToolCallResult run(const IntelligenceToolCall& call, const AnyIntelligenceTool& tool,
        const IntelligenceToolContext& context);
};

// `text` cut to at most `maxBytes` bytes on a character boundary, with a note
// saying it was cut.
[[nodiscard]] std::string capToolMessage(std::string text, size_t maxBytes = IntelligenceToolbox::maxMessageBytes);

} // namespace vorn
