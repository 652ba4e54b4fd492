/*
 * Pairs a column with the aggregation to compute on it, with a text id and a JSON form.
 */
#include "VornCore/Transforms/GroupByAggregateItem.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

GroupByAggregateItem::GroupByAggregateItem(std::string column_, AggregationType aggregation_)
    : column(std::move(column_))
    , aggregation(aggregation_)
{
}

// Column price with Sum gives "price-Sum"; two items with the same column and aggregation share an
// id.
std::string GroupByAggregateItem::id() const { return column + "-" + std::string(rawValue(aggregation)); }

Json GroupByAggregateItem::toJson() const
{
    Json out = Json::object();
    out["column"] = column;
    out["aggregation"] = vorn::toJson(aggregation);
    return out;
}

GroupByAggregateItem GroupByAggregateItem::fromJson(const Json& value)
{
    json::requireObject(value, "an aggregate item");
    // Read ahead of the aggregation so that the order of decoding is fixed.
    std::string column = json::string(value, "column");
    return GroupByAggregateItem(std::move(column), aggregationTypeFromJson(json::member(value, "aggregation")));
}

} // namespace vorn
