/*
 * Turns a table diff into colours for column titles and cells, and into the names of deleted
 * columns to show at a given position. The constructor reads the diff's transform once and keeps
 * the affected column and the resulting values as text, so that colouring a cell needs only
 * comparisons. A recorded column change takes precedence over what the transform did to the
 * values.
 */
#include "VornTrevani/TableGrid/TableDiffAnnotation.h"

#include <VornCore/Transforms/CapitalizeTransform.h>
#include <VornCore/Transforms/LowercaseTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/NullifyTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Transforms/TrimTransform.h>
#include <VornCore/Transforms/UppercaseTransform.h>

namespace vorn {

namespace {

// The column of a step that rewrites its values in place.
std::optional<std::string> rewrittenColumn(const AnyTransform& step)
{
    if (const auto* trim = step.as<TrimTransform>())
        return trim->column;
    if (const auto* upper = step.as<UppercaseTransform>())
        return upper->column;
    if (const auto* lower = step.as<LowercaseTransform>())
        return lower->column;
    if (const auto* capitalize = step.as<CapitalizeTransform>())
        return capitalize->column;
    if (const auto* nullify = step.as<NullifyTransform>())
        return nullify->column;
    return std::nullopt;
}

} // namespace

TableDiffAnnotation::TableDiffAnnotation(TableDiff diff)
    : m_diff(std::move(diff))
{
    if (!m_diff.transform)
        return;
    const AnyTransform& step = *m_diff.transform;
    if (const auto* merge = step.as<MergeValuesTransform>()) {
        m_mergeColumn = merge->column;
        if (merge->toValue)
            m_mergeToValue = merge->toValue->toString();
    }
    // A mapping to NULL adds no text here, so cells it turned into NULL get no colour from this
    // set.
    if (const auto* replace = step.as<ReplaceValuesTransform>()) {
        m_replaceColumn = replace->column;
        for (const ReplaceValuesMap& mapping : replace->mappings) {
            if (mapping.toValue)
                m_replaceToValues.insert(mapping.toValue->toString());
        }
    }
    m_valueTransformColumn = rewrittenColumn(step);
}

std::optional<TableGridColor> TableDiffAnnotation::columnColor(const QString& title) const
{
    const std::string name = title.toStdString();
    if (const auto change = m_diff.columnChanges.find(name); change != m_diff.columnChanges.end()) {
        switch (change->second.kind) {
        case ColumnChange::Kind::renamed:
        case ColumnChange::Kind::typeChanged: return changedTitle;
        case ColumnChange::Kind::added: return addedColumn;
        case ColumnChange::Kind::deleted: return deletedColumn;
        }
    }
    // An absent optional equals no string, so without a rewriting step this matches no column.
    if (m_valueTransformColumn == name)
        return changedTitle;
    return std::nullopt;
}

// Added and deleted columns are coloured whole, whereas a renamed or retyped column colours its
// title alone. Otherwise the cell's text decides: after a merge into "x", each cell of that column
// reading "x" is coloured, including one that held "x" before the merge.
std::optional<TableGridColor> TableDiffAnnotation::cellColor(
    const QString& title, const std::optional<QString>& value) const
{
    const std::string name = title.toStdString();
    if (const auto change = m_diff.columnChanges.find(name); change != m_diff.columnChanges.end()) {
        switch (change->second.kind) {
        case ColumnChange::Kind::renamed:
        case ColumnChange::Kind::typeChanged: return std::nullopt;
        case ColumnChange::Kind::added: return addedColumn;
        case ColumnChange::Kind::deleted: return deletedColumn;
        }
    }
    const std::optional<std::string> text = value ? std::optional(value->toStdString()) : std::nullopt;
    // The check that a merge value exists matters: two absent optionals compare equal, so a merge
    // into NULL would otherwise colour the NULL cells.
    if (m_mergeColumn == name && m_mergeToValue && text == m_mergeToValue)
        return changedValue;
    if (m_replaceColumn == name && text && m_replaceToValues.contains(*text))
        return changedValue;
    // A rewriting step colours the whole column, because the cell's earlier value is not at hand
    // to compare.
    if (m_valueTransformColumn == name)
        return changedValue;
    return std::nullopt;
}

std::vector<std::string> TableDiffAnnotation::deletedColumnsAt(int64_t column, int64_t columnCount) const
{
    std::vector<std::string> names;
    for (const DeletedColumnMarker& marker : m_diff.deletedColumnMarkers) {
        // A position past the last column gathers the markers at or beyond the end. With 3
        // columns, position 1 takes the marker at 1, and position 3 takes those at 3 or more.
        const bool here = column < columnCount ? marker.afterIndex == column : marker.afterIndex >= columnCount;
        if (here)
            names.insert(names.end(), marker.columnNames.begin(), marker.columnNames.end());
    }
    return names;
}

} // namespace vorn
