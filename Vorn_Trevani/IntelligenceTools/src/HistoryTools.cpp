#include "VornTrevani/IntelligenceTools/HistoryTools.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <string_view>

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

RunQueryAtHistoryPointTool::Arguments RunQueryAtHistoryPointTool::Arguments::decode(const IntelligenceArguments& json)
{
    const auto common = DatasetStepArguments::decode(json);
    return {common.dataset, common.step, json.requiredString("sql"), common.rowLimit};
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

namespace {

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool sameName(std::string_view a, const std::string& b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The quoted text of a frame_reference( '…' ) call starting at `at`, as
// [begin, end) offsets into `sql`, and where the call ends; none when the text
// at `at` is not such a call. A hand scan rather than a regular expression:
// the sql is the model's and may be long.
struct Reference {
    size_t begin;
    size_t end;
    size_t callEnd;
};

std::optional<Reference> referenceAt(const std::string& sql, size_t at)
{
    static constexpr std::string_view keyword = "frame_reference(";
    if (sql.size() - at < keyword.size())
        return std::nullopt;
    for (size_t i = 0; i < keyword.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(sql[at + i])) != keyword[i])
            return std::nullopt;
    }
    size_t i = at + keyword.size();
    while (i < sql.size() && isSpace(sql[i]))
        ++i;
    if (i == sql.size() || sql[i] != '\'')
        return std::nullopt;
    const size_t begin = ++i;
    const size_t close = sql.find('\'', begin);
    if (close == std::string::npos)
        return std::nullopt;
    i = close + 1;
    while (i < sql.size() && isSpace(sql[i]))
        ++i;
    if (i == sql.size() || sql[i] != ')')
        return std::nullopt;
    return Reference{begin, close, i + 1};
}

} // namespace

RunQueryAtHistoryPointTool::Pinned RunQueryAtHistoryPointTool::pin(
    const std::string& sql, const std::string& dataset, const std::string& datasetId, int64_t step)
{
    Pinned pinned;
    pinned.sql.reserve(sql.size() + 16);
    size_t copied = 0;
    for (size_t at = 0; at < sql.size();) {
        const auto reference = referenceAt(sql, at);
        if (!reference) {
            ++at;
            continue;
        }
        const std::string_view quoted(sql.data() + reference->begin, reference->end - reference->begin);
        if (sameName(quoted, dataset) || sameName(quoted, datasetId)) {
            pinned.sql.append(sql, copied, reference->end - copied);
            pinned.sql += "@" + std::to_string(step);
            copied = reference->end;
            ++pinned.replacements;
        }
        at = reference->callEnd;
    }
    pinned.sql.append(sql, copied, std::string::npos);
    return pinned;
}

IntelligenceToolOutput RunQueryAtHistoryPointTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    const std::string id = store->resolveDatasetId(arguments.dataset);
    const Pinned pinned = pin(arguments.sql, arguments.dataset, id, arguments.step);
    if (pinned.replacements == 0)
        throw RunQueryAtHistoryPointError::datasetNotReferenced(arguments.dataset);
    const int64_t limit = arguments.rowLimit ? std::clamp<int64_t>(*arguments.rowLimit, 1, maxRowLimit) : defaultRowLimit;
    IntelligenceTable table = store->runQuery(pinned.sql, limit, context);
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
