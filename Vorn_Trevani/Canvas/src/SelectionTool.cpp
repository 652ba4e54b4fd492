/*
 * Converts the selection tool to and from JSON, with one name table serving both directions.
 */
#include "VornTrevani/Canvas/SelectionTool.h"

#include "VornCore/Foundation/Json.h"
#include <array>
#include <string_view>
#include <utility>

namespace vorn {

namespace {

constexpr std::array<std::pair<SelectionTool, std::string_view>, 2> toolNames{{
    {SelectionTool::select, "select"},
    {SelectionTool::drag, "drag"},
}};

} // namespace

Json toJson(SelectionTool tool)
{
    // The indexes rely on the table's order, select before drag. Any value other than drag is
    // written as select.
    return json::caseObject(tool == SelectionTool::drag ? toolNames[1].second : toolNames[0].second);
}

SelectionTool selectionToolFromJson(const Json& value)
{
    return json::onlyCase(value, "a selection tool", toolNames, [](const auto& entry) { return entry.second; }).first.first;
}

} // namespace vorn
