/*
 * Describes a grouping by columns, each with an optional date granularity, plus the aggregates to
 * compute per group. Columns and granularities are parallel lists matched by index, and
 * granularity() bridges a difference in length. Output names and the description go through it,
 * while JSON stores both lists as they are.
 */
#include "VornCore/Transforms/GroupByTransform.h"

#include "VornCore/Foundation/Json.h"
#include "StringListJson.h"

namespace vorn {

GroupByTransform::GroupByTransform(std::vector<std::string> groupingColumns_,
    std::vector<GroupByAggregateItem> groupingAggregates_, std::vector<DateGroupGranularity> groupingGranularities_)
    : groupingColumns(std::move(groupingColumns_))
    , groupingAggregates(std::move(groupingAggregates_))
    , groupingGranularities(std::move(groupingGranularities_))
{
}

// A column without an entry counts as ungrouped by date, so the granularity list may be shorter
// than the column list or empty.
DateGroupGranularity GroupByTransform::granularity(size_t index) const
{
    return index < groupingGranularities.size() ? groupingGranularities[index] : DateGroupGranularity::none;
}

// Gives the column's name after grouping: created with the MONTH prefix is MONTH(created), and
// with none it stays created. An index past the last column gives an empty string.
std::string GroupByTransform::groupingColumnOutputName(size_t index) const
{
    if (index >= groupingColumns.size())
        return {};
    return outputColumnName(granularity(index), groupingColumns[index]);
}

std::string GroupByTransform::title() const
{
    // Returns markup, for instance ^[2 column](inflect:true), not finished text;
    // AnyTransform::displayTitle passes titles through inflectedText for display.
    return "Grouping by ^[" + std::to_string(groupingColumns.size()) + " column](inflect:true)";
}

std::string GroupByTransform::description() const
{
    std::string grouping;
    for (size_t i = 0; i < groupingColumns.size(); ++i) {
        if (i > 0)
            grouping += ", ";
        grouping += "\"" + groupingColumnOutputName(i) + "\"";
    }
    std::string aggregates;
    for (size_t i = 0; i < groupingAggregates.size(); ++i) {
        if (i > 0)
            aggregates += ", ";
        const GroupByAggregateItem& item = groupingAggregates[i];
        aggregates += std::string(rawValue(item.aggregation)) + " of \"" + item.column + "\"";
    }
    // Every column adds at least its two quotes, so an empty string here means that there are no
    // grouping columns.
    if (grouping.empty())
        return "Computes " + aggregates + " over all rows";
    if (aggregates.empty())
        return "By " + grouping;
    // One column created by month and a Sum of price read: By "MONTH(created)", computing Sum of
    // "price".
    return "By " + grouping + ", computing " + aggregates;
}

Json GroupByTransform::toJson() const
{
    Json aggregates = Json::array();
    for (const GroupByAggregateItem& item : groupingAggregates)
        aggregates.push_back(item.toJson());
    // Written without padding to the number of columns; the lookup supplies the missing ones after
    // decoding too.
    Json granularities = Json::array();
    for (DateGroupGranularity granularity : groupingGranularities)
        granularities.push_back(vorn::toJson(granularity));

    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["groupingColumns"] = Json(groupingColumns);
    out["groupingAggregates"] = std::move(aggregates);
    out["groupingGranularities"] = std::move(granularities);
    return out;
}

GroupByTransform GroupByTransform::fromJson(const Json& object)
{
    json::readKindTag(object);
    std::vector<std::string> columns = detail::readStringList(object, "groupingColumns");
    std::vector<GroupByAggregateItem> aggregates;
    for (const Json& entry : json::array(object, "groupingAggregates"))
        aggregates.push_back(GroupByAggregateItem::fromJson(entry));
    std::vector<DateGroupGranularity> granularities;
    for (const Json& entry : json::array(object, "groupingGranularities"))
        granularities.push_back(dateGroupGranularityFromJson(entry));
    return GroupByTransform(std::move(columns), std::move(aggregates), std::move(granularities));
}

std::unique_ptr<Transform> GroupByTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // The copy brings the granularities along unchanged, since they belong to positions and not to
    // names. Grouping columns and aggregate columns both hold references, so both are mapped.
    auto out = std::make_unique<GroupByTransform>(*this);
    out->groupingColumns = detail::mappedColumns(groupingColumns, oldName, newName);
    for (GroupByAggregateItem& item : out->groupingAggregates)
        item.column = mappedColumn(item.column, oldName, newName);
    return out;
}

} // namespace vorn
