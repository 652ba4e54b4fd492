#include "VornTrevani/IntelligenceTools/HistoryTools.h"

#include <algorithm>

namespace vorn {

namespace {

using Kind = IntelligenceToolSchema::Kind;

IntelligenceToolSchema::Field datasetField()
{
    return {"dataset", Kind::string(), "Dataset name (or ID).", true};
}

IntelligenceToolSchema::Field reasonField(const char* why)
{
    return {"reason", Kind::string(), std::string(why), true};
}

} // namespace

DatasetStepArguments DatasetStepArguments::decode(const IntelligenceArguments& json)
{
    DatasetStepArguments arguments;
    arguments.dataset = json.requiredString("dataset");
    const auto step = json.optionalInteger("step");
    if (!step)
        throw IntelligenceToolCallError::invalidArguments("No value associated with key \"step\".");
    arguments.step = *step;
    arguments.rowLimit = json.optionalInteger("rowLimit");
    return arguments;
}

IntelligenceToolSchema GetDatasetHistoryTool::schema()
{
    return {{datasetField(),
        reasonField("Why you are reading the history, shown to the user. MUST be in the user's language. Short, present "
                    "tense, no period: \"Tracing when age changed\".")}};
}

IntelligenceToolSchema GetHistoryPreviewTool::schema()
{
    return {{datasetField(), {"step", Kind::integer(), "How many history steps to apply: 0 for the raw source, N for after step N.", true},
        {"rowLimit", Kind::integer(),
            "Max rows to return (default " + std::to_string(defaultRowLimit) + ", max " + std::to_string(maxRowLimit) + ").", false},
        reasonField("Why you are looking back, shown to the user. MUST be in the user's language. Short, present tense, no "
                    "period: \"Comparing before the cast\".")}};
}

IntelligenceToolOutput GetHistoryPreviewTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    const int64_t limit = arguments.rowLimit ? std::clamp<int64_t>(*arguments.rowLimit, 1, maxRowLimit) : defaultRowLimit;
    return IntelligenceToolOutput::table(store->previewAtHistoryStep(arguments.dataset, arguments.step, limit, context));
}

IntelligenceToolSchema RollbackToStepTool::schema()
{
    return {{datasetField(),
        {"step", Kind::integer(), "The history step to return to. Everything after it is removed. 0 = the raw source.", true},
        reasonField("Why the rollback, shown to the user. MUST be in the user's language. Short, present tense, no period: "
                    "\"Undoing the failed cleanup\".")}};
}

IntelligenceToolSchema DeleteTransformTool::schema()
{
    return {{datasetField(), {"step", Kind::integer(), "The history step to delete, from get_dataset_history. Must be 1 or higher.", true},
        reasonField("Why this deletion, shown to the user. MUST be in the user's language. Short, present tense, no period: "
                    "\"Removing the wrong filter\".")}};
}

} // namespace vorn
