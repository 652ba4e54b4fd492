/*
 * Pairs a column name with a sort order and reads and writes the pair as a JSON object with the
 * keys "column" and "order". It carries no kind tag, unlike the transform steps.
 */
#include "VornCore/Transforms/FrameSortDescriptor.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

FrameSortDescriptor::FrameSortDescriptor(std::string column_, SortOrder order_)
    : column(std::move(column_))
    , order(order_)
{
}

Json FrameSortDescriptor::toJson() const
{
    Json out = Json::object();
    out["column"] = column;
    out["order"] = vorn::toJson(order);
    return out;
}

FrameSortDescriptor FrameSortDescriptor::fromJson(const Json& value)
{
    json::requireObject(value, "a sort descriptor");
    return FrameSortDescriptor(json::string(value, "column"), sortOrderFromJson(json::member(value, "order")));
}

} // namespace vorn
