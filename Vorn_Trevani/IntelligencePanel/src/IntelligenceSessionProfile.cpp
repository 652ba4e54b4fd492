/*
 * Puts together what a session's runner needs for one profile: the names of its skills, the limits
 * of a run, the system text and the toolbox. The lightningFilter profile gets fewer skills, lower
 * limits and fewer tools, and any other profile takes the full set. systemText() joins the
 * markdown of the skills, the language rules and, given a frame, the text focusedDatasetBlock()
 * writes about it. configuration() only stores the finished text, so that text has to be built
 * first. toolbox() leaves out the tools that work on datasets when there is no store.
 */
#include "VornTrevani/IntelligencePanel/IntelligenceSessionProfile.h"

#include <VornTrevani/Dictionary/FrameDictionary.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/IntelligenceTools/AdvisoryTools.h>
#include <VornTrevani/IntelligenceTools/AskUserTool.h>
#include <VornTrevani/IntelligenceTools/ChartTools.h>
#include <VornTrevani/IntelligenceTools/FocusedIntelligenceChartTarget.h>
#include <VornTrevani/IntelligenceTools/CombiningTools.h>
#include <VornTrevani/IntelligenceTools/DatasetTools.h>
#include <VornTrevani/IntelligenceTools/DescriptionRequestTool.h>
#include <VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h>
#include <VornTrevani/IntelligenceTools/HistoryTools.h>

#include <set>

namespace vorn {

std::vector<std::string> IntelligenceSessionProfiles::skillNames(IntelligenceSessionProfile profile)
{
    if (profile == IntelligenceSessionProfile::lightningFilter)
        return {"lightning-filter", "query-writing"};
    return {"who-are-you", "environment", "chart-editing", "writing-requirements", "query-writing"};
}

IntelligenceRunner::Configuration IntelligenceSessionProfiles::configuration(IntelligenceSessionProfile profile, std::string systemText)
{
    IntelligenceRunner::Configuration configuration;
    configuration.systemText = std::move(systemText);
    configuration.toolChoice = IntelligenceToolChoice::automatic;
    // The quick filter gets 4 turns and 1024 tokens, against 50 and 8192 for any other profile.
    // Every field set in one branch is set in the other too, so a new field needs a value in both.
    if (profile == IntelligenceSessionProfile::lightningFilter) {
        configuration.maxTurns = 4;
        configuration.maxTokens = 1024;
        configuration.temperature = 0.1;
        configuration.reasoning = false;
        configuration.requiresEndingTool = false;
    } else {
        configuration.maxTurns = 50;
        configuration.maxTokens = 8192;
        configuration.temperature = 0.2;
        configuration.reasoning = true;
        configuration.requiresEndingTool = true;
    }
    return configuration;
}

const std::string& IntelligenceSessionProfiles::userLanguageBlock()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::string block = "# User language\n"
                                     "Match the language of the user's first message, for the whole conversation. Every "
                                     "user-visible text \u2014 the summary, ask_user questions and options, and the reason "
                                     "argument of every tool call \u2014 MUST be in that language, even though these "
                                     "instructions are in English.\n"
                                     "Never translate data: SQL column names and stored values must match the dataset exactly "
                                     "as it exists.";
    return block;
}

// Collects the description as separate lines and joins them at the end. Facts the frame does not
// have yet, such as a row count or a schema, drop their line instead of showing a placeholder, so
// the block is at least the heading, the name and the line about changes.
std::string IntelligenceSessionProfiles::focusedDatasetBlock(const DataFrame& frame)
{
    const std::string name = frame.flowDataFrame() ? frame.flowDataFrame()->name() : frame.name();
    // An apostrophe would end the quoted reference early: the id stands in.
    const std::string reference = name.find('\'') == std::string::npos ? name : frame.id().toString();
    std::vector<std::string> lines;
    lines.emplace_back("# Focused dataset");
    // With the name Bob's orders, the quoted part still shows that name, while frame_reference()
    // gets the id.
    lines.push_back("\"" + name + "\" \u2014 refer to it by name in tools, and as frame_reference('" + reference + "') in SQL.");
    const auto state = frame.state();
    if (state && state->shape)
        lines.push_back("Rows: " + std::to_string(state->shape->nRows));
    // Stays 0 for a frame without a flow data frame, which is then described as untouched source
    // data.
    int64_t changes = 0;
    if (frame.flowDataFrame()) {
        std::set<Uuid> visited;
        changes = DocumentIntelligenceDataStore::changeCount(*frame.flowDataFrame(), visited);
    }
    if (changes == 0)
        lines.emplace_back("Changes since the raw source: 0 \u2014 this is the untouched source data.");
    else
        lines.push_back("Changes since the raw source: " + std::to_string(changes)
            + ", including inside joined or queried sources. get_dataset_history has the details.");
    // Read once and used twice below, for the frame's own description and for those of the
    // columns. It stays empty when the stored JSON is null or cannot be read, and the block is
    // then written without descriptions.
    std::optional<FrameDictionary> dictionary;
    if (!frame.frameDictionary->is_null()) {
        try {
            dictionary = FrameDictionary::fromJson(*frame.frameDictionary);
        } catch (...) {
            dictionary.reset(); // a dictionary that does not read describes nothing
        }
    }
    if (dictionary)
        if (const DescriptionEntry* entry = dictionary->frameEntry(); entry && entry->description && !entry->description->empty())
            lines.push_back(*entry->description);
    if (state && state->schema && !state->schema->columns.empty()) {
        const auto& columns = state->schema->columns;
        lines.emplace_back();
        lines.emplace_back("Columns:");
        // Caps the list so that a very wide dataset does not fill the prompt. With three columns
        // more than maxListedColumns, the loop writes the first maxListedColumns and the closing
        // line says that 3 more follow.
        const size_t listed = std::min<size_t>(columns.size(), maxListedColumns);
        for (size_t i = 0; i < listed; ++i) {
            std::string line = "- \"" + columns[i].name + "\": " + columns[i].type.stringTypeRepresentation();
            if (dictionary)
                if (const DescriptionEntry* entry = dictionary->entry(columns[i].name); entry && entry->description && !entry->description->empty())
                    line += " \u2014 " + *entry->description;
            lines.push_back(std::move(line));
        }
        if (columns.size() > listed)
            lines.push_back("\u2026 and " + std::to_string(columns.size() - listed) + " more columns.");
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += '\n';
        text += lines[i];
    }
    return text;
}

// Keeps the skills in the order given. The language rules follow whatever the skills say, and the
// focused dataset comes last; a null focusedFrame just leaves that part out.
std::string IntelligenceSessionProfiles::systemText(const std::vector<IntelligenceSkill>& skills, const DataFrame* focusedFrame)
{
    std::string text;
    for (const IntelligenceSkill& skill : skills) {
        // Skipped before the separator is added, so a skill without text leaves no extra blank
        // lines.
        if (skill.markdown.empty())
            continue;
        if (!text.empty())
            text += "\n\n";
        text += skill.markdown;
    }
    text += "\n\n" + userLanguageBlock();
    if (focusedFrame)
        text += "\n\n" + focusedDatasetBlock(*focusedFrame);
    return text;
}

// Builds a new toolbox on each call. The tools share the store through the same shared pointer and
// get the presenters that show their cards from the caller. A null store or a missing dataset id
// can narrow the box and is not an error.
std::shared_ptr<IntelligenceToolbox> IntelligenceSessionProfiles::toolbox(IntelligenceSessionProfile profile,
    const std::shared_ptr<DocumentIntelligenceDataStore>& store, const std::optional<std::string>& focusedDatasetId,
    const Presenters& presenters)
{
    auto box = std::make_shared<IntelligenceToolbox>();
    auto& tools = box->tools;
    if (profile == IntelligenceSessionProfile::lightningFilter) {
        // Value counts need the store and the preview needs a frame as well, so if either is
        // missing the box comes back empty, without ShrugTool too.
        if (!store || !focusedDatasetId)
            return box;
        tools.push_back(eraseIntelligenceTool(GetValueCountsTool{.store = store}));
        RunQueryWithUserPreviewTool preview{.store = store, .focusedDatasetId = focusedDatasetId, .previewer = presenters.previewer};
        preview.endsRun = true; // the quick filter ends once the user's table shows the result
        // endsRun has to be set before this, as the tool is moved into the box here.
        tools.push_back(eraseIntelligenceTool(std::move(preview)));
        tools.push_back(eraseIntelligenceTool(ShrugTool{}));
        return box;
    }
    // Without a store, only AskUserTool and SummaryTool are added.
    if (store) {
        tools.push_back(eraseIntelligenceTool(ListDatasetsTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(GetDatasetSchemaTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(RunQueryTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(GetValueCountsTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(SearchDatasetTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(
            RunQueryWithUserPreviewTool{.store = store, .focusedDatasetId = focusedDatasetId, .previewer = presenters.previewer}));
        tools.push_back(eraseIntelligenceTool(GetAdvisoriesTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(GetAdvisoryDetailsTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(ResolveColumnAdvisoryTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(GetDatasetHistoryTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(GetHistoryPreviewTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(RunQueryAtHistoryPointTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(AddCustomColumnTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(AddTransformTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(RollbackToStepTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(DeleteTransformTool{.store = store}));
        tools.push_back(eraseIntelligenceTool(JoinDatasetsTool{.store = store, .presenter = presenters.questions}));
        tools.push_back(eraseIntelligenceTool(UnionDatasetsTool{.store = store, .presenter = presenters.questions}));
        tools.push_back(eraseIntelligenceTool(ApplyQueryToDatasetTool{.store = store}));
        // The chart tools: a new chart of the store's document, and the
        // exploration that has the focus there.
        for (AnyIntelligenceTool& tool : makeChartTools(std::make_shared<DocumentIntelligenceChartCreation>(store->document(), store),
                 std::make_shared<FocusedIntelligenceChartTarget>(store->document())))
            tools.push_back(std::move(tool));
    }
    // Asking needs no dataset, so it stays outside the store check, while RequestDescriptionTool
    // below does need the store.
    tools.push_back(eraseIntelligenceTool(AskUserTool{.presenter = presenters.questions}));
    if (store)
        tools.push_back(eraseIntelligenceTool(RequestDescriptionTool{.store = store, .presenter = presenters.descriptions}));
    tools.push_back(eraseIntelligenceTool(SummaryTool{}));
    return box;
}

} // namespace vorn
