/*
 * Decodes arguments and builds schemas for tools that work on a dataset's history steps, where
 * step 0 is the raw source and step N the state after step N, and runs the preview and the pinned
 * query. A call's JSON is decoded into an Arguments value, run clamps the row limit, and the store
 * does the reading. The pinned query first has its SQL rewritten by pin, so that references to the
 * chosen dataset carry the step number. Bad arguments and a query that never names the dataset end
 * in an exception.
 */
#include "VornTrevani/IntelligenceTools/HistoryTools.h"

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include <QString>

#include <algorithm>

namespace vorn {

namespace {

using Kind = IntelligenceToolSchema::Kind;

IntelligenceToolSchema::Field datasetField()
{
    return {"dataset", Kind::string(), "Dataset name (or ID).", true};
}

// The caller supplies the description, since each tool gives its own example sentence; the key and
// the required flag stay the same for all of them.
IntelligenceToolSchema::Field reasonField(const char* why)
{
    return {"reason", Kind::string(), std::string(why), true};
}

} // namespace

// Throws on a missing or mistyped dataset or step. A missing rowLimit stays empty so that run can
// apply its own default, and a call without a reason still decodes.
DatasetStepArguments DatasetStepArguments::decode(const IntelligenceArguments& json)
{
    DatasetStepArguments arguments;
    arguments.dataset = json.requiredString("dataset");
    const auto step = json.optionalInteger("step");
    // optionalInteger gives nullopt for both an absent key and a JSON null, so both end here. Step
    // 0 is a real value and passes, because the test looks at the optional and not at the number.
    if (!step)
        throw IntelligenceToolCallError::invalidArguments("No value associated with key \"step\".");
    arguments.step = *step;
    arguments.rowLimit = json.optionalInteger("rowLimit");
    arguments.reason = json.optionalString("reason");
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
    // Out-of-range limits are adjusted, not refused: 0 or -5 becomes 1, and anything above
    // maxRowLimit becomes maxRowLimit. The default applies just when the argument is absent.
    const int64_t limit = arguments.rowLimit ? std::clamp<int64_t>(*arguments.rowLimit, 1, maxRowLimit) : defaultRowLimit;
    return IntelligenceToolOutput::table(store->previewAtHistoryStep(arguments.dataset, arguments.step, limit, context));
}

RunQueryAtHistoryPointTool::Arguments RunQueryAtHistoryPointTool::Arguments::decode(const IntelligenceArguments& json)
{
    const auto common = DatasetStepArguments::decode(json);
    // The braces fill the fields by position, so this order has to follow the declaration order in
    // Arguments.
    return {common.dataset, common.step, json.requiredString("sql"), common.rowLimit, common.reason};
}

IntelligenceToolSchema RunQueryAtHistoryPointTool::schema()
{
    return {{{"dataset", Kind::string(), "Dataset name (or ID) whose history point to query.", true},
        {"step", Kind::integer(), "How many of the dataset's history steps to apply: 0 for the raw source, N for after step N.", true},
        {"sql", Kind::string(),
            "VornSQL SELECT referencing the dataset as frame_reference('<dataset name>'). Other datasets may be referenced "
            "too; only this dataset is pinned to the step.",
            true},
        {"rowLimit", Kind::integer(),
            "Max rows to return (default " + std::to_string(defaultRowLimit) + ", max " + std::to_string(maxRowLimit) + ").", false},
        reasonField("Why this query, shown to the user. MUST be in the user's language. Short, present tense, no period: "
                    "\"Comparing totals before the cast\".")}};
}

// Appends "@step" to each frame reference that names the dataset, by name or by ID, and counts the
// changes. References to other datasets are left alone and so stay unpinned. With step 2 and
// dataset sales, frame_reference('sales') becomes frame_reference('sales@2') when textEnd lies
// just past the name.
RunQueryAtHistoryPointTool::Pinned RunQueryAtHistoryPointTool::pin(
    const std::string& sql, const std::string& dataset, const std::string& datasetId, int64_t step)
{
    const auto sameName = [](const std::string& a, const std::string& b) {
        // Going through QString gives a case-insensitive comparison that also covers letters
        // outside ASCII, so "Sales" matches "sales".
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
    };
    Pinned pinned{sql, 0};
    const auto references = findFrameReferences(sql);
    // From the last to the first, so earlier offsets stay valid.
    for (auto reference = references.rbegin(); reference != references.rend(); ++reference) {
        if (!sameName(reference->text, dataset) && !sameName(reference->text, datasetId))
            continue;
        pinned.sql.insert(reference->textEnd, "@" + std::to_string(step));
        ++pinned.replacements;
    }
    return pinned;
}

IntelligenceToolOutput RunQueryAtHistoryPointTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // The SQL may use the name or the ID whichever of the two the argument holds, so pin needs
    // both forms.
    const std::string id = store->resolveDatasetId(arguments.dataset);
    const Pinned pinned = pin(arguments.sql, arguments.dataset, id, arguments.step);
    // With no replacement the query would run on unpinned data yet be captioned as a history
    // result, so it stops before reaching the store.
    if (pinned.replacements == 0)
        throw RunQueryAtHistoryPointError::datasetNotReferenced(arguments.dataset);
    const int64_t limit = arguments.rowLimit ? std::clamp<int64_t>(*arguments.rowLimit, 1, maxRowLimit) : defaultRowLimit;
    IntelligenceTable table = store->runQuery(pinned.sql, limit, context);
    // Uses the dataset as the caller wrote it, not the resolved ID.
    table.caption = arguments.dataset + " queried at history step " + std::to_string(arguments.step);
    return IntelligenceToolOutput::table(std::move(table));
}

std::string RunQueryAtHistoryPointError::message() const
{
    return "The sql does not reference \"" + m_dataset + "\".";
}

std::optional<std::string> RunQueryAtHistoryPointError::recoveryHint() const
{
    return "Reference it as frame_reference('" + m_dataset + "') in the FROM clause.";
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
