/*
 * Holds one column name and the type it is cast to, and turns the pair into display text and JSON.
 * Decoding reads back the keys that toJson writes, and a rename yields a new step and leaves this
 * one as it was.
 */
#include "VornCore/Transforms/ColumnCastTransform.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

ColumnCastTransform::ColumnCastTransform(std::string columnName, CastableType type)
    : column(std::move(columnName))
    , toType(std::move(type))
{
}

std::string ColumnCastTransform::title() const { return "Cast column: " + column; }

std::string ColumnCastTransform::description() const { return "To " + toType.description(); }

Json ColumnCastTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["column"] = column;
    out["toType"] = toType.toJson();
    return out;
}

ColumnCastTransform ColumnCastTransform::fromJson(const Json& value)
{
    json::requireObject(value, "column cast step");
    // The tag is read but its value is not used to build the step.
    json::readKindTag(value);
    return ColumnCastTransform(json::string(value, "column"), CastableType::fromJson(json::member(value, "toType")));
}

std::unique_ptr<Transform> ColumnCastTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    auto out = std::make_unique<ColumnCastTransform>(*this);
    // Only the column is a reference; toType comes over with the copy.
    out->column = mappedColumn(column, oldName, newName);
    return out;
}

} // namespace vorn
