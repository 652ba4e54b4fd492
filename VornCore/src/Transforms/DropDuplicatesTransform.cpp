/*
 * Describes dropping duplicate rows, judged by some columns or by all of them, and what is kept of
 * each duplicate group. An empty column list is meaningful: it stands for all columns, and the
 * description spells that out.
 */
#include "VornCore/Transforms/DropDuplicatesTransform.h"

#include "VornCore/Foundation/Json.h"
#include "StringListJson.h"

namespace vorn {

DropDuplicatesTransform::DropDuplicatesTransform(std::vector<std::string> columns_, DropDuplicatesKeepOption keep_)
    : columns(std::move(columns_))
    , keep(keep_)
{
}

std::string DropDuplicatesTransform::title() const { return "Drop Duplicates"; }

std::string DropDuplicatesTransform::description() const
{
    std::string out = "Duplicates ";
    if (columns.empty()) {
        out += "across all columns";
    } else {
        out += "by ";
        for (size_t i = 0; i < columns.size(); ++i) {
            // The separator goes before each name but the first, so none trails at the end.
            if (i > 0)
                out += ", ";
            out += "\"" + columns[i] + "\"";
        }
    }
    out += ", ";
    // For columns a and b with ANY the whole text is: Duplicates by "a", "b", keeping one row per
    // duplicate group.
    out += keep == DropDuplicatesKeepOption::ANY ? "keeping one row per duplicate group"
                                                 : "keeping only rows that were never duplicated";
    return out;
}

Json DropDuplicatesTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["columns"] = Json(columns);
    out["keep"] = vorn::toJson(keep);
    return out;
}

DropDuplicatesTransform DropDuplicatesTransform::fromJson(const Json& object)
{
    json::readKindTag(object);
    std::vector<std::string> columns = detail::readStringList(object, "columns");
    // Decoded after the columns, in a separate statement, so the order of reading is fixed.
    const DropDuplicatesKeepOption keep = dropDuplicatesKeepOptionFromJson(json::member(object, "keep"));
    return DropDuplicatesTransform(std::move(columns), keep);
}

std::unique_ptr<Transform> DropDuplicatesTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // The keep option names no column and is passed on as it is.
    return std::make_unique<DropDuplicatesTransform>(detail::mappedColumns(columns, oldName, newName), keep);
}

} // namespace vorn
