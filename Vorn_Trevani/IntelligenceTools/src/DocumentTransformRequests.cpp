// The store's write path for add_transform: one request checked against the
// frame's schema, then appended as one undoable change (main thread).

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include "ColumnTypeWords.h"
#include "MainThreadCall.h"

#include <VornTrevani/ColumnOps/ColumnOperations.h>
#include <VornTrevani/ColumnOps/FrameEdits.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/Pipeline/FrameRunner.h>

#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>

#include <QString>

#include <algorithm>
#include <map>

namespace vorn {

// Matching ignores case but not surrounding spaces: "BigInt" is lowered to "bigint" and found,
// while " int" is not. An unknown word gives nullopt, which castColumn reports as an invalid
// column type.
std::optional<CastableType> columnTypeNamed(const std::string& word)
{
    // Several words may share a type: "number" and "double" both give Double, while "float" keeps
    // a type of its own. Keys must be lower case, because the lookup lowers the word first.
    static const std::map<std::string, CastableTypeId> words = {{"integer", CastableTypeId::Integer},
        {"int", CastableTypeId::Integer}, {"bigint", CastableTypeId::BigInt}, {"float", CastableTypeId::Float},
        {"double", CastableTypeId::Double}, {"number", CastableTypeId::Double}, {"string", CastableTypeId::String},
        {"text", CastableTypeId::String}, {"bool", CastableTypeId::Bool}, {"boolean", CastableTypeId::Bool},
        {"date", CastableTypeId::Date}, {"timestamp", CastableTypeId::Timestamp}};
    const auto found = words.find(QString::fromStdString(word).toLower().toStdString());
    if (found == words.end())
        return std::nullopt;
    return CastableType(found->second);
}

namespace {

using Error = IntelligenceDataStoreError;
namespace rq = transformRequest;

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// An absent argument and one holding only whitespace count as the same thing, so callers can
// report both as missing. A false result also means the optional can be dereferenced.
bool isBlank(const std::optional<std::string>& text)
{
    return !text || trimmed(*text).empty();
}

std::string quotedList(const std::vector<SchemaItem>& items)
{
    std::string text;
    // The separator carries the opening quote of the next name. For a and b the loop adds "a" and
    // then , "b". An empty list gives an empty text.
    for (size_t i = 0; i < items.size(); ++i)
        text += (i > 0 ? ", \"" : "\"") + items[i].name + "\"";
    return text;
}

// Keeps the order of the items, which reorderColumns needs to place them.
std::vector<std::string> names(const std::vector<SchemaItem>& items)
{
    std::vector<std::string> list;
    for (const SchemaItem& item : items)
        list.push_back(item.name);
    return list;
}

// An empty list stands for no restriction rather than for zero values, matching how changeTextCase
// treats its subset. One entry reads "1 value", three read "3 values".
std::string countText(const std::vector<std::string>& values)
{
    if (values.empty())
        return "all values";
    return std::to_string(values.size()) + (values.size() == 1 ? " value" : " values");
}

// One request against the frame it names: what each operation reads.
struct TransformTarget {
    // The target holds references to the frame, schema, request and operation name, so it must not
    // outlive the applyTransform call that builds it.
    DataFrame& frame;
    // Refers to the copy taken by applyTransform, so it still describes the columns as they were
    // before the operation appended its steps.
    const Schema& schema;
    UndoManager* undo;
    const IntelligenceTransformRequest& request;
    // The same string as request.operation. It names the operation in argument errors, and
    // changeTextCase branches on it because four operations share that function.
    const std::string& op;
};

// Each operation checks its arguments, appends its steps and says what it
// did, in the words the model reads back.
using TransformOperation = std::string (*)(const TransformTarget&);

// The checks all come before the edit, so a refused name leaves no step behind. The new name is
// trimmed once and that form is used for the checks, the step and the reply.
std::string renameColumn(const TransformTarget& t)
{
    const SchemaItem column = rq::resolveColumn(t.request.column, t.op, t.schema);
    if (isBlank(t.request.newName))
        throw Error::missingTransformArgument(t.op, "newName");
    const std::string name = trimmed(*t.request.newName);
    static const std::vector<std::string> reserved = {"SELECT", "INSERT", "UPDATE", "DELETE", "FROM", "WHERE", "TABLE",
        "JOIN", "GROUP", "ORDER"};
    // The whole name is compared in upper case: "order" is refused, "order_id" passes.
    if (std::find(reserved.begin(), reserved.end(), QString::fromStdString(name).toUpper().toStdString()) != reserved.end())
        throw Error::invalidColumnName(name);
    // Names that differ only in case count as equal, so an existing "Price" blocks a rename to
    // "price".
    for (const SchemaItem& item : t.schema.columns)
        if (QString::fromStdString(item.name).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            throw Error::duplicateColumn(name);
    // Takes the new name, although the step that introduces it is appended only on the next line.
    frameRunner(t.frame).prioritizeColumns({name});
    addTransforms(t.frame, {AnyTransform(RenameColumnTransform(column.name, name))}, t.undo);
    return "renamed \"" + column.name + "\" to \"" + name + "\".";
}

std::string castColumn(const TransformTarget& t)
{
    const SchemaItem column = rq::resolveColumn(t.request.column, t.op, t.schema);
    if (isBlank(t.request.type))
        throw Error::missingTransformArgument(t.op, "type");
    const auto type = columnTypeNamed(*t.request.type);
    if (!type)
        throw Error::invalidColumnType(*t.request.type);
    // The column was copied out of the schema beforehand, so the reply can still name the type it
    // had before this cast.
    castColumns(t.frame, {column.name}, *type, t.undo);
    return "cast \"" + column.name + "\" from " + column.type.stringTypeRepresentation() + " to "
        + type->stringTypeRepresentation() + ".";
}

std::string deleteColumnsOperation(const TransformTarget& t)
{
    const auto columns = rq::resolveColumns(t.request.columns, t.op, t.schema);
    // Of three columns, two may be deleted but a request resolving to all three is refused before
    // anything is appended.
    if (columns.size() >= t.schema.columns.size())
        throw Error::invalidTransformArguments("Deleting every column would leave the dataset empty.");
    deleteColumns(t.frame, names(columns), t.undo);
    return "deleted " + quotedList(columns) + ".";
}

std::string keepColumnsOperation(const TransformTarget& t)
{
    const auto columns = rq::resolveColumns(t.request.columns, t.op, t.schema);
    keepColumns(t.frame, names(columns), t.undo);
    return "kept only " + quotedList(columns) + ".";
}

// The list may be partial. As the reply puts it, with columns a, b, c, d and a request for d, b,
// the result is d, b, a, c.
std::string reorderColumnsOperation(const TransformTarget& t)
{
    const auto columns = rq::resolveColumns(t.request.columns, t.op, t.schema);
    reorderColumns(t.frame, names(columns), t.undo);
    return "moved " + quotedList(columns) + " to the front; other columns keep their order.";
}

std::string filterRows(const TransformTarget& t)
{
    const auto rules = rq::requestedRules(t.request, t.op);
    // Runs on the whole set of rules before any is converted, since it judges them together and
    // not one at a time.
    rq::checkAllNegativeRules(rules);
    std::vector<FilterRule> converted;
    std::string texts;
    for (const FilterRulePayload& rule : rules) {
        // Every rule is converted before the filter is applied, so a rule refused halfway through
        // the list leaves the frame without a partial filter.
        converted.push_back(rq::filterRule(rule, t.schema));
        texts += (texts.empty() ? "" : " AND ") + rq::ruleText(rule);
    }
    applyFilterRules(t.frame, converted, t.undo);
    return "kept rows where " + texts + ".";
}

// Rows matching every rule go: one filter step where the rules invert into
// one, otherwise a flag column, a filter on it and the flag's removal.
std::string removeRows(const TransformTarget& t)
{
    const auto rules = rq::requestedRules(t.request, t.op);
    std::string conditions;
    for (const FilterRulePayload& rule : rules)
        conditions += (conditions.empty() ? "" : " AND ") + rq::ruleText(rule);
    // The short path: when the rules have a single inverse, keeping the rows that match it does
    // the removal in one step. Otherwise control falls through to the flag column below.
    if (const auto inverse = rq::inverseNullRule(rules, t.schema)) {
        applyFilterRules(t.frame, {*inverse}, t.undo);
        return "removed rows where " + conditions + " \u2014 one filter step, undoable.";
    }
    std::string sql;
    std::vector<std::string> referenced;
    for (const FilterRulePayload& rule : rules) {
        // The conditions are joined with AND, so a row is flagged only when every one of them is
        // true for it.
        sql += (sql.empty() ? "" : " AND ") + rq::sqlCondition(rule, t.schema);
        referenced.push_back(rule.column);
    }
    const auto taken = [&](const std::string& name) {
        return std::any_of(t.schema.columns.begin(), t.schema.columns.end(),
            [&](const SchemaItem& item) { return item.name == name; });
    };
    // Picks a flag name no column uses. If "__vorn_removed__" is taken the loop tries
    // "__vorn_removed__2", then "__vorn_removed__3", and it ends because the schema has finitely
    // many columns.
    std::string flag = "__vorn_removed__";
    for (int n = 2; taken(flag); ++n)
        flag = "__vorn_removed__" + std::to_string(n);
    // Keeps the rows flagged 0. Going through CASE matters for NULL: with the condition x > 5 and
    // a NULL x the comparison is NULL, so CASE takes the ELSE branch and the row stays. Filtering
    // on NOT (x > 5) would also be NULL there and would lose the row.
    FilterRule keep;
    keep.column = flag;
    keep.comparisonOperator = ComparisonOperator::EQUALS;
    keep.values = {AnyDatabaseValue(int64_t(0))};
    // The order is fixed: the flag must exist before the filter reads it, and it can be deleted
    // only after that. The three steps go in through one call, which is what lets a single undo
    // revert them, as the reply promises.
    addTransforms(t.frame,
        {AnyTransform(CustomColumnTransform("CASE WHEN " + sql + " THEN 1 ELSE 0 END", flag,
             CastableType(CastableTypeId::Integer), referenced)),
            AnyTransform(FilterTransform({keep})), AnyTransform(DeleteColumnsTransform({flag}))},
        t.undo);
    return "removed rows where " + conditions
        + "; rows with NULL in a condition column only match when the condition names NULL. One undo reverts it "
          "(it shows as three internal steps: flag, filter, cleanup).";
}

std::string sortRows(const TransformTarget& t)
{
    const auto columns = rq::resolveColumns(t.request.columns, t.op, t.schema);
    // One direction applies to all the sort columns, and leaving it out means ascending. The keys
    // follow the order of the resolved columns.
    const bool descending = t.request.descending.value_or(false);
    std::vector<FrameSortDescriptor> keys;
    for (const SchemaItem& column : columns)
        keys.emplace_back(column.name, descending ? SortOrder::reverse : SortOrder::forward);
    addSort(t.frame, keys, t.undo);
    return "sorted by " + quotedList(columns) + " " + (descending ? "descending" : "ascending") + ".";
}

// The value of an argument that must be given, read as the column's type.
AnyDatabaseValue requiredValue(const TransformTarget& t, const std::optional<std::string>& text, const char* argument,
    const SchemaItem& column)
{
    // Blank text is refused before parsing, so whitespace alone cannot serve as a value here, not
    // even for a text column. Other text is parsed as given, without trimming.
    if (isBlank(text))
        throw Error::missingTransformArgument(t.op, argument);
    return rq::parseValue(*text, column);
}

std::string replaceValue(const TransformTarget& t)
{
    const SchemaItem column = rq::resolveColumn(t.request.column, t.op, t.schema);
    // Both values are read in the column's type before the edit, so an error in either one leaves
    // the column as it was.
    const AnyDatabaseValue from = requiredValue(t, t.request.fromValue, "fromValue", column);
    const AnyDatabaseValue to = requiredValue(t, t.request.toValue, "toValue", column);
    replaceValues(t.frame, column.name, {ReplaceValuesMap(from, to)}, t.undo);
    return "replaced " + *t.request.fromValue + " with " + *t.request.toValue + " in \"" + column.name + "\".";
}

std::string fillNulls(const TransformTarget& t)
{
    const SchemaItem column = rq::resolveColumn(t.request.column, t.op, t.schema);
    const AnyDatabaseValue to = requiredValue(t, t.request.toValue, "toValue", column);
    // The nullopt on the source side stands for NULL, which makes filling a special case of
    // replacing a value.
    replaceValues(t.frame, column.name, {ReplaceValuesMap(std::nullopt, to)}, t.undo);
    return "filled NULLs in \"" + column.name + "\" with " + *t.request.toValue + ".";
}

std::string nullifyValuesOperation(const TransformTarget& t)
{
    const SchemaItem column = rq::resolveColumn(t.request.column, t.op, t.schema);
    // An absent list and an empty one are both refused; neither is taken to mean every value, as
    // it is in changeTextCase.
    if (!t.request.values || t.request.values->empty())
        throw Error::missingTransformArgument(t.op, "values");
    std::vector<AnyDatabaseValue> values;
    // Entries are not tested for blankness as requiredValue does, so an empty string reaches
    // parseValue like any other entry.
    for (const std::string& value : *t.request.values)
        values.push_back(rq::parseValue(value, column));
    nullifyValues(t.frame, column.name, values, t.undo);
    // Counts the values listed in the request, not the rows that were changed.
    const size_t n = values.size();
    return "made " + std::to_string(n) + (n == 1 ? " value" : " values") + " NULL in \"" + column.name + "\".";
}

std::string mergeValues(const TransformTarget& t)
{
    const SchemaItem column = rq::resolveColumn(t.request.column, t.op, t.schema);
    if (!t.request.values || t.request.values->empty())
        throw Error::missingTransformArgument(t.op, "values");
    const AnyDatabaseValue to = requiredValue(t, t.request.toValue, "toValue", column);
    // The element type is optional, but each entry added here holds a parsed value, so this
    // operation never lists NULL among the values to merge.
    std::vector<OptionalDatabaseValue> values;
    std::string listed;
    for (const std::string& value : *t.request.values) {
        values.emplace_back(rq::parseValue(value, column));
        listed += (listed.empty() ? "" : ", ") + value;
    }
    frameRunner(t.frame).prioritizeColumns({column.name});
    // Appends the step directly instead of calling a frame edit, which is why the event has to be
    // recorded here.
    addTransforms(t.frame, {AnyTransform(MergeValuesTransform(column.name, values, to))}, t.undo);
    // The other operations record their events in the frame edits they call.
    if (const Document* document = t.frame.document())
        document->services().track(QStringLiteral("Merge Column Values"), {{QStringLiteral("n_values"), qlonglong(values.size())}});
    return "merged " + listed + " into " + *t.request.toValue + " in \"" + column.name + "\".";
}

// trim, lowercase, uppercase and capitalize: text columns only, over the
// listed values or all of them.
std::string changeTextCase(const TransformTarget& t)
{
    const SchemaItem column = rq::resolveColumn(t.request.column, t.op, t.schema);
    // Checked before any values are looked at. A numeric column has to be cast to text first.
    if (column.type.id != CastableTypeId::String)
        throw Error::invalidTransformArguments(t.op + " only works on text columns; \"" + column.name + "\" is "
            + column.type.stringTypeRepresentation() + ".");
    // An absent list and an empty one both become an empty subset, and an empty subset means all
    // values.
    const std::vector<std::string> subset = t.request.values.value_or(std::vector<std::string>{});
    std::string verb;
    if (t.op == "trim") {
        trimValues(t.frame, {column.name}, subset, t.undo);
        verb = "trimmed surrounding whitespace from ";
    } else if (t.op == "lowercase") {
        lowercaseValues(t.frame, {column.name}, subset, t.undo);
        verb = "lowercased ";
    } else if (t.op == "uppercase") {
        uppercaseValues(t.frame, {column.name}, subset, t.undo);
        verb = "uppercased ";
    } else {
        // Reached for "capitalize", the one remaining name that transformOperations maps to this
        // function. Another name mapped here would also land in this branch unless it gets its own
        // test above.
        capitalizeValues(t.frame, column.name, subset, t.undo);
        verb = "capitalized ";
    }
    return verb + countText(subset) + " in \"" + column.name + "\".";
}

std::string dropDuplicateRows(const TransformTarget& t)
{
    // Columns are optional here: without them whole rows are compared, which the empty list passed
    // below expresses.
    if (!t.request.columns || t.request.columns->empty()) {
        dropDuplicates(t.frame, {}, DropDuplicatesKeepOption::ANY, t.undo);
        return "dropped rows that duplicate a whole earlier row.";
    }
    const auto columns = rq::resolveColumns(t.request.columns, t.op, t.schema);
    dropDuplicates(t.frame, names(columns), DropDuplicatesKeepOption::ANY, t.undo);
    return "dropped rows duplicating an earlier row over " + quotedList(columns) + ".";
}

// Keys are matched exactly, so "Trim" is not "trim". A new operation needs a function of the
// TransformOperation shape and an entry here. The table is built on first use and not changed
// afterwards.
const std::map<std::string, TransformOperation>& transformOperations()
{
    static const std::map<std::string, TransformOperation> operations = {
        {"rename_column", &renameColumn},
        {"cast_column", &castColumn},
        {"delete_columns", &deleteColumnsOperation},
        {"keep_columns", &keepColumnsOperation},
        {"reorder_columns", &reorderColumnsOperation},
        {"filter_rows", &filterRows},
        {"remove_rows", &removeRows},
        {"sort_rows", &sortRows},
        {"replace_value", &replaceValue},
        {"fill_nulls", &fillNulls},
        {"nullify_values", &nullifyValuesOperation},
        {"merge_values", &mergeValues},
        {"trim", &changeTextCase},
        {"lowercase", &changeTextCase},
        {"uppercase", &changeTextCase},
        {"capitalize", &changeTextCase},
        {"drop_duplicates", &dropDuplicateRows},
    };
    return operations;
}

} // namespace

// Refusals come in a fixed order: document, dataset, operation name, schema, and last the
// operation's own arguments. The lambda may capture by reference because onMainThread hands back
// its result, so the call has finished before the arguments go away.
std::string DocumentIntelligenceDataStore::applyTransform(const std::string& dataset, const IntelligenceTransformRequest& request)
{
    return onMainThread([&]() -> std::string {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        const auto operation = transformOperations().find(request.operation);
        // Comes before noteEdit, so a misspelled operation name does not hold the frame.
        if (operation == transformOperations().end())
            throw Error::unknownTransformOperation(request.operation);
        const auto schemaPointer = frame->state()->schema;
        // Prefers the name of the flow data frame when there is one and falls back to the frame's
        // own name.
        const std::string frameName = frame->flowDataFrame() ? frame->flowDataFrame()->name() : frame->name();
        if (!schemaPointer)
            throw Error::schemaUnavailable(frameName);
        // Held before the operation's own arguments are checked: a request
        // refused there still keeps the frame from recomputing mid-run.
        noteEdit(*frame);
        // A copy, because the operation appends steps to the frame while its target still refers
        // to this schema for checks and reply texts.
        const Schema schema = *schemaPointer;
        Document* document = frame->document();
        if (!document)
            throw Error::documentUnavailable();
        const std::string detail =
            operation->second(TransformTarget {*frame, schema, &document->undoManager(), request, request.operation});
        // The flow data frame's name is read again after the edit, so the reply uses the name it
        // has now. The earlier name serves only when there is no flow data frame.
        return "Applied " + request.operation + " to " + (frame->flowDataFrame() ? frame->flowDataFrame()->name() : frameName)
            + ": " + detail + " This is a new step in the change history; the user can undo it.";
    });
}

} // namespace vorn
