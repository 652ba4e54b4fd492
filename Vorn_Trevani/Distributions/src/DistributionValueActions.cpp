/*
 * Applies edits to the values and the name of a distribution's column by passing them on to the
 * column operations with the document's undo manager. Input that leaves nothing to do is turned
 * away first, so no empty step is added to the frame. Filtering takes nulls along with other
 * values, while converting to null and cleaning text skip them.
 */
#include "VornTrevani/Distributions/DistributionValueActions.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <VornCore/Filters/FilterRule.h>

namespace vorn {

namespace {

UndoManager* undoManagerOf(const DataFrame& frame)
{
    Document* document = frame.document();
    // A frame without a document has no undo manager, so the edit is made with a null one.
    return document ? &document->undoManager() : nullptr;
}

bool filterValues(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values,
    ComparisonOperator comparison)
{
    // An empty list would keep no rows or exclude none, so no rule is made.
    if (values.empty())
        return false;
    FilterRule rule;
    rule.column = column;
    rule.comparisonOperator = comparison;
    rule.values = values;
    applyFilterRules(frame, {rule}, undoManagerOf(frame));
    return true;
}

} // namespace

bool keepOnlyValues(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values)
{
    return filterValues(frame, column, values, ComparisonOperator::IS_IN);
}

bool excludeValues(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values)
{
    return filterValues(frame, column, values, ComparisonOperator::IS_NOT_IN);
}

bool convertValuesToNull(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values)
{
    std::vector<AnyDatabaseValue> present;
    for (const OptionalDatabaseValue& value : values)
        if (value)
            present.push_back(*value);
    if (present.empty())
        return false;
    nullifyValues(frame, column, present, undoManagerOf(frame));
    return true;
}

bool cleanDistributionValues(DataFrame& frame, const std::string& column, const std::vector<OptionalDatabaseValue>& values,
    DistributionTextCleaning cleaning)
{
    std::vector<std::string> texts;
    // Cleaning matches values by their text form, so each one is turned into a string, and nulls,
    // which have no text, are left out.
    for (const OptionalDatabaseValue& value : values)
        if (value)
            texts.push_back(value->toString());
    if (texts.empty())
        return false;
    switch (cleaning) {
    case DistributionTextCleaning::trim: trimValues(frame, {column}, texts, undoManagerOf(frame)); break;
    case DistributionTextCleaning::uppercase: uppercaseValues(frame, {column}, texts, undoManagerOf(frame)); break;
    case DistributionTextCleaning::lowercase: lowercaseValues(frame, {column}, texts, undoManagerOf(frame)); break;
    }
    return true;
}

bool renameDistributionColumn(DataFrame& frame, const std::string& column, const std::string& newName)
{
    // An empty name or the unchanged one is no rename. Past this check, the result is whatever the
    // column operation reports.
    if (newName.empty() || newName == column)
        return false;
    return renameColumn(frame, column, newName, undoManagerOf(frame));
}

} // namespace vorn
