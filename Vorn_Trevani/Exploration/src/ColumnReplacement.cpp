/*
 * Finds chart columns that the data lacks, lists names in a steady order, and swaps one column for
 * another across a chart's setup. replacingColumn edits copies of the layout, filters and chart
 * together and reports whether anything changed. The inputs stay untouched, so the caller decides
 * whether to adopt the result.
 */
#include "VornTrevani/Exploration/ColumnReplacement.h"

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <algorithm>

namespace vorn {

std::set<std::string> missingChartColumns(const ExplorationAggregateState& aggregate, const ShelfColumns& shelfColumns,
    const std::vector<RequestColumn>& columns, const std::vector<std::string>& available)
{
    std::set<std::string> out;
    // With no available columns nothing is reported, rather than every column being called
    // missing.
    if (available.empty())
        return out;
    const auto lacks = [&](const std::string& name) {
        return std::find(available.begin(), available.end(), name) == available.end();
    };
    if (!aggregate.isActive()) {
        for (const RequestColumn& column : columns)
            if (lacks(column.lookup))
                out.insert(column.lookup);
        return out;
    }
    for (const std::string& column : aggregate.effectiveGroupingColumns())
        if (lacks(column))
            out.insert(column);
    for (const auto& [shelf, column] : shelfColumns) {
        // A shelf with an aggregate is checked by the column it measures, since the aggregate's
        // own name is not a source column.
        const std::string source = aggregate.aggregate(shelf) ? aggregate.measureSourceColumn(shelf, column) : column;
        if (lacks(source))
            out.insert(source);
    }
    return out;
}

QStringList sortedColumnNames(const std::set<std::string>& names)
{
    std::vector<std::u32string> keys;
    // UTF-32 keys sort by code point. UTF-16 would put U+1F600, stored as D83D DE00, before
    // U+FF21. The names returned are the NFC forms, which can differ in bytes from those passed
    // in.
    for (const std::string& name : names)
        keys.push_back(QString::fromStdString(name).normalized(QString::NormalizationForm_C).toStdU32String());
    std::sort(keys.begin(), keys.end());
    QStringList out;
    for (const std::u32string& key : keys)
        out.append(QString::fromStdU32String(key));
    return out;
}

ColumnReplacement replacingColumn(const ShelfLayout& layout, const ExplorationFilterState& filters,
    const std::optional<chart::Chart>& chart, const std::string& oldName, const std::string& newName)
{
    ColumnReplacement out {layout, filters, chart, false};
    if (oldName == newName)
        return out;
    for (auto& [shelf, bindings] : out.layout.bindingLists)
        for (ShelfBinding& binding : bindings)
            if (binding.column == oldName) {
                binding.column = newName;
                out.changed = true;
            }
    auto& groups = out.layout.explicitGroupColumns;
    // A granularity is keyed by column name, so it has to move with its group.
    if (const auto group = std::find(groups.begin(), groups.end(), oldName); group != groups.end()) {
        *group = newName;
        out.changed = true;
        auto& granularities = out.layout.granularities;
        const auto moved = granularities.find(oldName);
        if (moved != granularities.end()) {
            // Copied out first, because erase invalidates the iterator.
            const DateGroupGranularity granularity = moved->second;
            granularities.erase(moved);
            granularities[newName] = granularity;
        } else {
            // The old group had no granularity, so one left under the new name is removed;
            // otherwise the renamed group would pick it up.
            granularities.erase(newName);
        }
    }
    if (out.layout.seriesColumn == oldName) {
        out.layout.seriesColumn = newName;
        out.changed = true;
    }
    for (ExplorationFilterState::Entry& entry : out.filters.entries)
        if (entry.column == oldName) {
            entry.column = newName;
            // Rules carry their own column name, so changing the entry alone would leave them
            // filtering on the old one.
            for (FilterRule& rule : entry.rules)
                if (rule.column == oldName)
                    rule.column = newName;
            out.changed = true;
            break;
        }
    if (out.chart) {
        bool marksChanged = false;
        for (chart::ChartItem& item : out.chart->items) {
            const auto mark = ExplorationMark::from(item);
            // Items that are not exploration marks stay as they are, even if they mention the
            // column.
            if (!mark)
                continue;
            const auto bindings = mark->encodingBindings();
            if (std::none_of(bindings.begin(), bindings.end(), [&](const auto& b) { return b.columnName == oldName; }))
                continue;
            item = mark->replacingColumn(oldName, newName);
            marksChanged = true;
        }
        if (marksChanged) {
            // The animation goes only when a mark was rewritten; a change in the layout or filters
            // alone keeps it.
            out.chart->animation.reset();
            out.changed = true;
        }
    }
    return out;
}

} // namespace vorn
