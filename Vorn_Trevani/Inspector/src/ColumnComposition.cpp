/*
 * Turns a frame's schema into the list of columns to display and writes such a list back to the
 * frame. displayedColumns sorts first and then filters by search, and isDisplayActive tells
 * whether either step is in force. Titles go to the menu and come back as choices through
 * sortOrderTitle, so both directions must see the same translation. The frame itself is touched
 * only by applyComposition, which hands the displayed names to keepColumns.
 */
#include "VornTrevani/Inspector/ColumnComposition.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Exploration/ColumnSearch.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>

namespace vorn {

QString sortOrderTitle(ColumnSortOrder order)
{
    switch (order) {
    case ColumnSortOrder::none: return QCoreApplication::translate("ColumnInfoSection", "Default Order");
    case ColumnSortOrder::ascending: return QCoreApplication::translate("ColumnInfoSection", "Sort A-Z");
    case ColumnSortOrder::descending: return QCoreApplication::translate("ColumnInfoSection", "Sort Z-A");
    }
    return {};
}

QStringList sortMenuTitles()
{
    QStringList titles;
    for (ColumnSortOrder order : allColumnSortOrders)
        titles.append(sortOrderTitle(order));
    return titles;
}

ColumnSortOrder sortOrderChosen(const QString& title, ColumnSortOrder current)
{
    // An empty title resets to the default order, while a title that matches no order keeps
    // `current`.
    if (title.isEmpty())
        return ColumnSortOrder::none;
    for (ColumnSortOrder order : allColumnSortOrders)
        if (sortOrderTitle(order) == title)
            return order;
    return current;
}

std::vector<SchemaItem> sortedColumns(const std::vector<SchemaItem>& columns, ColumnSortOrder order)
{
    if (order == ColumnSortOrder::none)
        return columns;
    // Keys made once: each name as its canonically composed code points.
    std::vector<std::u32string> keys;
    keys.reserve(columns.size());
    for (const SchemaItem& column : columns) {
        // Composing makes an é stored as one code point equal to an e followed by a combining
        // accent. The comparison is by code point, not by locale, so "Z" (90) comes before "a"
        // (97).
        const QList<uint> points = QString::fromStdString(column.name).normalized(QString::NormalizationForm_C).toUcs4();
        keys.emplace_back(points.begin(), points.end());
    }
    std::vector<size_t> indexes(columns.size());
    std::iota(indexes.begin(), indexes.end(), size_t(0));
    // Descending swaps the operands instead of reversing the ascending result, so columns with
    // equal keys keep their schema order both ways.
    if (order == ColumnSortOrder::ascending)
        std::stable_sort(indexes.begin(), indexes.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    else
        std::stable_sort(indexes.begin(), indexes.end(), [&](size_t a, size_t b) { return keys[b] < keys[a]; });
    std::vector<SchemaItem> sorted;
    sorted.reserve(columns.size());
    for (size_t index : indexes)
        sorted.push_back(columns[index]);
    return sorted;
}

std::vector<SchemaItem> displayedColumns(const std::vector<SchemaItem>& columns, ColumnSortOrder order,
    const FilterState& filter)
{
    // Unsorted, the schema's own list is filtered without a copy first.
    if (order == ColumnSortOrder::none)
        return filterColumnsBySearch(columns, filter.filters);
    return filterColumnsBySearch(sortedColumns(columns, order), filter.filters);
}

bool isDisplayActive(ColumnSortOrder order, const FilterState& filter)
{
    return order != ColumnSortOrder::none || !filter.filters.empty();
}

ApplyOutcome applyComposition(DataFrame& frame, const std::vector<std::string>& displayedNames, UndoManager* undoManager)
{
    // Keeping no column at all is refused here, before keepColumns runs, and the caller learns why
    // from the outcome.
    if (displayedNames.empty())
        return ApplyOutcome::nothingDisplayed;
    keepColumns(frame, displayedNames, undoManager);
    return ApplyOutcome::applied;
}

} // namespace vorn
