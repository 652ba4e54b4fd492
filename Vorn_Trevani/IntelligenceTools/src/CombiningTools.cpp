/*
 * Builds argument schemas for the tools that ask the user, join, union and rewrite datasets, and
 * carries out the join and union. Both runs follow one path: query the store to judge how well the
 * two datasets fit, put a question to the user when the fit is doubtful, then hand the work to the
 * store and return its text. The presenter is locked only when a question is needed, so a clear
 * match needs no user interface. Nothing is changed before the last store call, so a refused
 * question leaves the datasets as they were. Answers come back as text and are matched by keyword,
 * which ties the option labels to the parsing.
 */
#include "VornTrevani/IntelligenceTools/CombiningTools.h"

#include <QString>

#include <cmath>
#include <set>

namespace vorn {

namespace {

using Kind = IntelligenceToolSchema::Kind;

// Keeps the first cell of each row and ignores empty rows. The set drops duplicates, so its size
// is a count of distinct values, which the overlap ratio in the join relies on.
std::set<std::string> sampledValues(const IntelligenceTable& table)
{
    std::set<std::string> values;
    for (const auto& row : table.rows)
        if (!row.empty())
            values.insert(row.front());
    return values;
}

// Goes through QString so that non-ASCII letters are lowered too; a bytewise tolower would miss
// them in UTF-8 text.
std::string lowered(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

} // namespace

IntelligenceToolSchema AskUserTool::schema()
{
    // Each entry gives name, kind, the description the model reads, and a flag that is true for
    // arguments it must supply.
    return {{{"title", Kind::string(),
                 "The overarching question, shown large. MUST be in the user's language. Short and specific: \"The dataset has "
                 "severe issues. How should I proceed?\"",
                 true},
        {"subtitle", Kind::string(),
            "The specifics behind the question \u2014 metrics, examples, affected columns \u2014 shown smaller under the title, "
            "in the user's language: \"31.5% invalid dates (Feb 30, month 13), 30% negative prices, 5% null IDs\". Omit when "
            "the title alone is clear.",
            false},
        {"options", Kind::stringArray(), "Choices to offer, in the user's language. Omit for a free-text answer.", false},
        {"allowMultiple", Kind::boolean(), "Let the user pick several of the options.", false}}};
}

IntelligenceToolSchema JoinDatasetsTool::schema()
{
    return {{{"left", Kind::string(), "Left dataset name. Replaced in place by the result unless newDatasetName is given.", true},
        {"right", Kind::string(), "Right dataset name.", true},
        {"leftKey", Kind::string(), "Join key in the left dataset. Omit to auto-detect.", false},
        {"rightKey", Kind::string(), "Join key in the right dataset. Omit to auto-detect.", false},
        {"joinType", Kind::enumeration({"inner", "left", "right", "outer", "left_anti", "right_anti", "outer_exclusive"}),
            "Join type. Defaults to inner.", false},
        {"newDatasetName", Kind::string(), "Name for a NEW result dataset. Omit to replace the left dataset in place (the default).", false},
        {"reason", Kind::string(),
            "Why this join, shown to the user (and as the confirmation card's title). MUST be in the user's language. Short, "
            "present tense, no period: \"Joining orders with customers\".",
            true}}};
}

// Returns nullopt when no join word is found, which the caller treats as a refusal.
std::optional<std::string> JoinDatasetsTool::joinTypeOfAnswer(const std::string& answer)
{
    const std::string text = lowered(answer);
    // The order decides mixed answers: "Left outer join" gives "left" because that word is tested
    // before "outer", while "Full outer join" gives "outer".
    for (const char* word : {"inner", "left", "right", "outer"})
        if (text.find(word) != std::string::npos)
            return std::string(word);
    // Reached by answers such as "full join", which name the outer join without using the word.
    if (text.find("full") != std::string::npos)
        return std::string("outer");
    return std::nullopt;
}

IntelligenceToolOutput JoinDatasetsTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    std::string leftKey;
    std::string rightKey;
    // With both keys supplied, the column lists are not fetched at all.
    if (arguments.leftKey && arguments.rightKey) {
        leftKey = *arguments.leftKey;
        rightKey = *arguments.rightKey;
    } else {
        const IntelligenceColumnPage left = store->columns(arguments.left, 0, 200);
        const IntelligenceColumnPage right = store->columns(arguments.right, 0, 200);
        bool found = false;
        // Picks the first pair in left column order whose types are equal and whose names match
        // apart from case. "ID" pairs with "id" only if both have the same type. The found flag
        // keeps later matches from overwriting the first.
        for (const IntelligenceColumnInfo& a : left.columns) {
            for (const IntelligenceColumnInfo& b : right.columns)
                if (!found && a.type == b.type
                    && QString::fromStdString(a.name).compare(QString::fromStdString(b.name), Qt::CaseInsensitive) == 0) {
                    leftKey = a.name;
                    rightKey = b.name;
                    found = true;
                }
        }
        if (!found)
            throw JoinToolError(arguments.left, arguments.right);
    }
    std::string joinType = arguments.joinType.value_or("inner");
    // The sampled values come from the store's value counts, so the overlap below is an estimate,
    // not a full key comparison.
    const auto leftValues = sampledValues(store->valueCounts(arguments.left, leftKey, std::nullopt, 200, context));
    const auto rightValues = sampledValues(store->valueCounts(arguments.right, rightKey, std::nullopt, 200, context));
    size_t shared = 0;
    for (const std::string& value : leftValues)
        shared += rightValues.count(value);
    // Dividing by the smaller set lets a small lookup table fully covered by a large one score 1.
    // With 4 distinct values on the left, 10 on the right and 3 shared, the overlap is 3 / 4 =
    // 0.75. An empty side gives 0 instead of a division by zero.
    const size_t smaller = std::min(leftValues.size(), rightValues.size());
    const double overlap = smaller == 0 ? 0.0 : static_cast<double>(shared) / static_cast<double>(smaller);
    if (overlap < confidentOverlap) {
        const auto shown = presenter.lock();
        if (!shown)
            throw AskUserToolError();
        IntelligenceUserQuestion question;
        question.title = arguments.reason.value_or("Join " + arguments.left + " with " + arguments.right + "?");
        question.subtitle = arguments.left + ".\"" + leftKey + "\" = " + arguments.right + ".\"" + rightKey
            + "\" \u2014 sampled key overlap " + std::to_string(static_cast<int64_t>(std::round(overlap * 100))) + "%. "
            + (arguments.newDatasetName ? "Result: new dataset \"" + *arguments.newDatasetName + "\"." : "Result replaces " + arguments.left + ".");
        // Each label must contain a word that joinTypeOfAnswer recognises, or picking it would
        // count as not confirming.
        question.options = {"Inner join", "Left join", "Right join", "Full outer join"};
        const auto chosen = joinTypeOfAnswer(shown->presentQuestion(question));
        // Checked between the wait for the user and the join, so a cancellation made while the
        // question was open can take effect before any dataset changes.
        context.checkCancelled();
        if (!chosen)
            return IntelligenceToolOutput::text("The user did not confirm the join. Ask what keys or join they want, or drop it.");
        joinType = *chosen;
    }
    return IntelligenceToolOutput::text(
        store->joinDatasets(arguments.left, arguments.right, leftKey, rightKey, joinType, arguments.newDatasetName));
}

IntelligenceToolSchema UnionDatasetsTool::schema()
{
    return {{{"dataset1", Kind::string(),
                 "First dataset name; its column names win, and it is replaced in place unless newDatasetName is given.", true},
        {"dataset2", Kind::string(), "Second dataset name.", true},
        {"newDatasetName", Kind::string(), "Name for a NEW result dataset. Omit to replace dataset1 in place (the default).", false},
        {"reason", Kind::string(),
            "Why this union, shown to the user (and as the confirmation card's title). MUST be in the user's language. Short, "
            "present tense, no period: \"Combining 2023 and 2024 sales\".",
            true}}};
}

IntelligenceToolOutput UnionDatasetsTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    const auto suggestions = store->unionSuggestions(arguments.dataset1, arguments.dataset2, context);
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> unmatched;
    // Suggestions with both columns become pairs to union; one-sided ones are only listed for the
    // user. A column "region" found only in dataset1 "sales" is listed as "region (sales only)".
    for (const IntelligenceUnionSuggestion& suggestion : suggestions) {
        if (suggestion.column1 && suggestion.column2)
            pairs.emplace_back(*suggestion.column1, *suggestion.column2);
        else if (suggestion.column1)
            unmatched.push_back(*suggestion.column1 + " (" + arguments.dataset1 + " only)");
        else if (suggestion.column2)
            unmatched.push_back(*suggestion.column2 + " (" + arguments.dataset2 + " only)");
        else
            unmatched.push_back("? (" + arguments.dataset2 + " only)");
    }
    // Without a single matching column there is nothing to combine, so this fails before the user
    // is asked.
    if (pairs.empty())
        throw UnionToolError(arguments.dataset1, arguments.dataset2);
    // Unmatched columns are left out of the result, so their loss needs the user's consent; a full
    // match goes straight to the store.
    if (!unmatched.empty()) {
        const auto shown = presenter.lock();
        if (!shown)
            throw AskUserToolError();
        std::string listed;
        for (const std::string& item : unmatched)
            listed += (listed.empty() ? "" : ", ") + item;
        const std::string m = std::to_string(pairs.size());
        IntelligenceUserQuestion question;
        question.title = arguments.reason.value_or("Union " + arguments.dataset1 + " with " + arguments.dataset2 + "?");
        question.subtitle = m + " columns match; unmatched: " + listed + ". Unmatched columns would be dropped.";
        question.options = {"Union the " + m + " matched columns"};
        const std::string answer = lowered(shown->presentQuestion(question));
        context.checkCancelled();
        // The single option contains "Union", so choosing it passes this test after lowering.
        // Rewording or translating that label without changing the test would turn every
        // acceptance into a refusal.
        if (answer.find("union") == std::string::npos)
            return IntelligenceToolOutput::text(
                "The user did not confirm the union. The unmatched columns were: " + listed + ". Ask how they'd like to handle them.");
    }
    // Only the matched pairs are passed on, which is what leaves the unmatched columns out.
    return IntelligenceToolOutput::text(store->unionDatasets(arguments.dataset1, arguments.dataset2, pairs, arguments.newDatasetName));
}

// The query result becomes the dataset's whole contents, so a column missing from the SELECT is
// missing afterwards.
IntelligenceToolSchema ApplyQueryToDatasetTool::schema()
{
    return {{{"dataset", Kind::string(), "The dataset to replace, by name.", true},
        {"sql", Kind::string(),
            "Full VornSQL SELECT producing the dataset's new contents, referencing the dataset itself (and any others) as "
            "frame_reference('<dataset name>').",
            true},
        {"reason", Kind::string(),
            "Why this change, shown to the user. MUST be in the user's language. Short, present tense, no period: \"Rewriting "
            "prices without the $ prefix\".",
            true}}};
}

} // namespace vorn
