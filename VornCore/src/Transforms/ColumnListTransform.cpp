/*
 * Shared helpers for steps whose whole content is a list of column names: summary text, JSON in
 * both directions and renaming. The free functions work on a plain vector, while the class
 * template's toJson adds the kind from its Self parameter and hands over to them.
 */
#include "VornCore/Transforms/ColumnListTransform.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/ColumnOrderTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"
#include "VornCore/Transforms/ReorderColumnsTransform.h"

#include "VornCore/Values/ValueDisplayText.h"

#include "StringListJson.h"

namespace vorn::columnListTransform {

std::string description(const std::vector<std::string>& columns)
{
    return summaryList(summaryListLimit, columns);
}

Json toJson(TransformType type, const std::vector<std::string>& columns)
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(type);
    out["columns"] = Json(columns);
    return out;
}

// Returns only the names; the kind tag is read without its value being passed on, so the caller
// must already know which step it is building.
std::vector<std::string> columnsFromJson(const Json& object)
{
    json::readKindTag(object);
    return detail::readStringList(object, "columns");
}

std::vector<std::string> renamed(
    const std::vector<std::string>& columns, const std::string& oldName, const std::string& newName)
{
    return detail::mappedColumns(columns, oldName, newName);
}

} // namespace vorn::columnListTransform

namespace vorn {

template <class Self>
Json ColumnListTransform<Self>::toJson() const
{
    return columnListTransform::toJson(Self::kind, columns);
}

// The template's body is visible only in this source file, so every Self whose toJson is used
// elsewhere needs an instantiation here; a missing one shows up as a link error.
template Json ColumnListTransform<ColumnOrderTransform>::toJson() const;
template Json ColumnListTransform<DeleteColumnsTransform>::toJson() const;
template Json ColumnListTransform<KeepColumnsTransform>::toJson() const;
template Json ColumnListTransform<ReorderColumnsTransform>::toJson() const;

} // namespace vorn
