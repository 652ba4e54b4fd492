// The store's write path for add_transform: one request checked against the
// frame's schema, then appended as one undoable change (main thread).

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include "MainThreadCall.h"

#include <VornTrevani/ColumnOps/ColumnOperations.h>
#include <VornTrevani/ColumnOps/FrameEdits.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>

#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>

#include <QString>

#include <algorithm>
#include <map>

namespace vorn {

namespace {

using Error = IntelligenceDataStoreError;
namespace rq = transformRequest;

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

bool isBlank(const std::optional<std::string>& text)
{
    return !text || trimmed(*text).empty();
}

std::string quotedList(const std::vector<SchemaItem>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i > 0 ? ", \"" : "\"") + items[i].name + "\"";
    return text;
}

std::vector<std::string> names(const std::vector<SchemaItem>& items)
{
    std::vector<std::string> list;
    for (const SchemaItem& item : items)
        list.push_back(item.name);
    return list;
}

std::optional<CastableType> castTypeNamed(const std::string& word)
{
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

std::string countText(const std::vector<std::string>& values)
{
    if (values.empty())
        return "all values";
    return std::to_string(values.size()) + (values.size() == 1 ? " value" : " values");
}

} // namespace

std::string DocumentIntelligenceDataStore::applyTransform(const std::string& dataset, const IntelligenceTransformRequest& request)
{
    return onMainThread([&]() -> std::string {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        noteEdit(*frame);
        const auto& operations = intelligenceTransformOperations();
        if (std::find(operations.begin(), operations.end(), request.operation) == operations.end())
            throw Error::unknownTransformOperation(request.operation);
        const auto schemaPointer = frame->state()->schema;
        const std::string frameName = frame->flowDataFrame() ? frame->flowDataFrame()->name() : frame->name();
        if (!schemaPointer)
            throw Error::schemaUnavailable(frameName);
        const Schema schema = *schemaPointer;
        Document* document = frame->document();
        if (!document)
            throw Error::documentUnavailable();
        UndoManager* undo = &document->undoManager();
        const std::string& op = request.operation;
        std::string detail;

        if (op == "rename_column") {
            const SchemaItem column = rq::resolveColumn(request.column, op, schema);
            if (isBlank(request.newName))
                throw Error::missingTransformArgument(op, "newName");
            const std::string name = trimmed(*request.newName);
            static const std::vector<std::string> reserved = {"SELECT", "INSERT", "UPDATE", "DELETE", "FROM", "WHERE", "TABLE",
                "JOIN", "GROUP", "ORDER"};
            if (std::find(reserved.begin(), reserved.end(), QString::fromStdString(name).toUpper().toStdString()) != reserved.end())
                throw Error::invalidColumnName(name);
            for (const SchemaItem& item : schema.columns)
                if (QString::fromStdString(item.name).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                    throw Error::duplicateColumn(name);
            addTransforms(*frame, {AnyTransform(RenameColumnTransform(column.name, name))}, undo);
            detail = "renamed \"" + column.name + "\" to \"" + name + "\".";
        } else if (op == "cast_column") {
            const SchemaItem column = rq::resolveColumn(request.column, op, schema);
            if (isBlank(request.type))
                throw Error::missingTransformArgument(op, "type");
            const auto type = castTypeNamed(*request.type);
            if (!type)
                throw Error::invalidColumnType(*request.type);
            castColumns(*frame, {column.name}, *type, undo);
            detail = "cast \"" + column.name + "\" from " + column.type.stringTypeRepresentation() + " to "
                + type->stringTypeRepresentation() + ".";
        } else if (op == "delete_columns" || op == "keep_columns" || op == "reorder_columns") {
            const auto columns = rq::resolveColumns(request.columns, op, schema);
            if (op == "delete_columns") {
                if (columns.size() >= schema.columns.size())
                    throw Error::invalidTransformArguments("Deleting every column would leave the dataset empty.");
                deleteColumns(*frame, names(columns), undo);
                detail = "deleted " + quotedList(columns) + ".";
            } else if (op == "keep_columns") {
                addTransforms(*frame, {AnyTransform(KeepColumnsTransform(names(columns)))}, undo);
                detail = "kept only " + quotedList(columns) + ".";
            } else {
                addTransforms(*frame, {AnyTransform(ReorderColumnsTransform(names(columns)))}, undo);
                detail = "moved " + quotedList(columns) + " to the front; other columns keep their order.";
            }
        } else if (op == "filter_rows") {
            const auto rules = rq::requestedRules(request, op);
            rq::checkAllNegativeRules(rules);
            std::vector<FilterRule> converted;
            std::string texts;
            for (const FilterRulePayload& rule : rules) {
                converted.push_back(rq::filterRule(rule, schema));
                texts += (texts.empty() ? "" : " AND ") + rq::ruleText(rule);
            }
            applyFilterRules(*frame, converted, undo);
            detail = "kept rows where " + texts + ".";
        } else if (op == "remove_rows") {
            const auto rules = rq::requestedRules(request, op);
            std::string conditions;
            for (const FilterRulePayload& rule : rules)
                conditions += (conditions.empty() ? "" : " AND ") + rq::ruleText(rule);
            if (const auto inverse = rq::inverseNullRule(rules, schema)) {
                applyFilterRules(*frame, {*inverse}, undo);
                detail = "removed rows where " + conditions + " \u2014 one filter step, undoable.";
            } else {
                std::string sql;
                std::vector<std::string> referenced;
                for (const FilterRulePayload& rule : rules) {
                    sql += (sql.empty() ? "" : " AND ") + rq::sqlCondition(rule, schema);
                    referenced.push_back(rule.column);
                }
                const auto taken = [&](const std::string& name) {
                    return std::any_of(schema.columns.begin(), schema.columns.end(), [&](const SchemaItem& item) { return item.name == name; });
                };
                std::string flag = "__vorn_removed__";
                for (int n = 2; taken(flag); ++n)
                    flag = "__vorn_removed__" + std::to_string(n);
                FilterRule keep;
                keep.column = flag;
                keep.comparisonOperator = ComparisonOperator::EQUALS;
                keep.values = {AnyDatabaseValue(int64_t(0))};
                addTransforms(*frame,
                    {AnyTransform(CustomColumnTransform("CASE WHEN " + sql + " THEN 1 ELSE 0 END", flag,
                         CastableType(CastableTypeId::Integer), referenced)),
                        AnyTransform(FilterTransform({keep})), AnyTransform(DeleteColumnsTransform({flag}))},
                    undo);
                detail = "removed rows where " + conditions
                    + "; rows with NULL in a condition column only match when the condition names NULL. One undo reverts it "
                      "(it shows as three internal steps: flag, filter, cleanup).";
            }
        } else if (op == "sort_rows") {
            const auto columns = rq::resolveColumns(request.columns, op, schema);
            const bool descending = request.descending.value_or(false);
            std::vector<FrameSortDescriptor> keys;
            for (const SchemaItem& column : columns)
                keys.emplace_back(column.name, descending ? SortOrder::reverse : SortOrder::forward);
            addSort(*frame, keys, undo);
            detail = "sorted by " + quotedList(columns) + " " + (descending ? "descending" : "ascending") + ".";
        } else if (op == "replace_value") {
            const SchemaItem column = rq::resolveColumn(request.column, op, schema);
            if (isBlank(request.fromValue))
                throw Error::missingTransformArgument(op, "fromValue");
            const AnyDatabaseValue from = rq::parseValue(*request.fromValue, column);
            if (isBlank(request.toValue))
                throw Error::missingTransformArgument(op, "toValue");
            const AnyDatabaseValue to = rq::parseValue(*request.toValue, column);
            replaceValues(*frame, column.name, {ReplaceValuesMap(from, to)}, undo);
            detail = "replaced " + *request.fromValue + " with " + *request.toValue + " in \"" + column.name + "\".";
        } else if (op == "fill_nulls") {
            const SchemaItem column = rq::resolveColumn(request.column, op, schema);
            if (isBlank(request.toValue))
                throw Error::missingTransformArgument(op, "toValue");
            const AnyDatabaseValue to = rq::parseValue(*request.toValue, column);
            replaceValues(*frame, column.name, {ReplaceValuesMap(std::nullopt, to)}, undo);
            detail = "filled NULLs in \"" + column.name + "\" with " + *request.toValue + ".";
        } else if (op == "nullify_values") {
            const SchemaItem column = rq::resolveColumn(request.column, op, schema);
            if (!request.values || request.values->empty())
                throw Error::missingTransformArgument(op, "values");
            std::vector<AnyDatabaseValue> values;
            for (const std::string& value : *request.values)
                values.push_back(rq::parseValue(value, column));
            nullifyValues(*frame, column.name, values, undo);
            const size_t n = values.size();
            detail = "made " + std::to_string(n) + (n == 1 ? " value" : " values") + " NULL in \"" + column.name + "\".";
        } else if (op == "merge_values") {
            const SchemaItem column = rq::resolveColumn(request.column, op, schema);
            if (!request.values || request.values->empty())
                throw Error::missingTransformArgument(op, "values");
            if (isBlank(request.toValue))
                throw Error::missingTransformArgument(op, "toValue");
            const AnyDatabaseValue to = rq::parseValue(*request.toValue, column);
            std::vector<OptionalDatabaseValue> values;
            std::string listed;
            for (const std::string& value : *request.values) {
                values.emplace_back(rq::parseValue(value, column));
                listed += (listed.empty() ? "" : ", ") + value;
            }
            addTransforms(*frame, {AnyTransform(MergeValuesTransform(column.name, values, to))}, undo);
            detail = "merged " + listed + " into " + *request.toValue + " in \"" + column.name + "\".";
        } else if (op == "trim" || op == "lowercase" || op == "uppercase" || op == "capitalize") {
            const SchemaItem column = rq::resolveColumn(request.column, op, schema);
            if (column.type.id != CastableTypeId::String)
                throw Error::invalidTransformArguments(
                    op + " only works on text columns; \"" + column.name + "\" is " + column.type.stringTypeRepresentation() + ".");
            const std::vector<std::string> subset = request.values.value_or(std::vector<std::string>{});
            std::string verb;
            if (op == "trim") {
                trimValues(*frame, {column.name}, subset, undo);
                verb = "trimmed surrounding whitespace from ";
            } else if (op == "lowercase") {
                lowercaseValues(*frame, {column.name}, subset, undo);
                verb = "lowercased ";
            } else if (op == "uppercase") {
                uppercaseValues(*frame, {column.name}, subset, undo);
                verb = "uppercased ";
            } else {
                capitalizeValues(*frame, column.name, subset, undo);
                verb = "capitalized ";
            }
            detail = verb + countText(subset) + " in \"" + column.name + "\".";
        } else { // drop_duplicates
            if (!request.columns || request.columns->empty()) {
                dropDuplicates(*frame, {}, DropDuplicatesKeepOption::ANY, undo);
                detail = "dropped rows that duplicate a whole earlier row.";
            } else {
                const auto columns = rq::resolveColumns(request.columns, op, schema);
                dropDuplicates(*frame, names(columns), DropDuplicatesKeepOption::ANY, undo);
                detail = "dropped rows duplicating an earlier row over " + quotedList(columns) + ".";
            }
        }
        return "Applied " + op + " to " + (frame->flowDataFrame() ? frame->flowDataFrame()->name() : frameName) + ": " + detail
            + " This is a new step in the change history; the user can undo it.";
    });
}

} // namespace vorn
