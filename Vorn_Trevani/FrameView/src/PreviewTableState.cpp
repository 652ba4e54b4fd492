/*
 * Converts the table's column widths and its column and row selections to a JSON object and back.
 * Both directions rely on the same three key names, so a key renamed in one must be renamed in the
 * other.
 */
#include "VornTrevani/FrameView/PreviewTableState.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

Json PreviewTableState::toJson() const
{
    Json widths = Json::array();
    for (double width : columnWidths)
        widths.push_back(width);
    Json object = Json::object();
    object["columnWidths"] = std::move(widths);
    object["selectedColumns"] = selectedColumns.toJson();
    object["selectedRows"] = selectedRows.toJson();
    return object;
}

PreviewTableState PreviewTableState::fromJson(const Json& value)
{
    json::requireObject(value, "PreviewTableState");
    PreviewTableState state;
    // Widths carry no column names: their order in the array is what ties them to columns.
    for (const Json& width : json::array(value, "columnWidths"))
        state.columnWidths.push_back(json::asNumber(width, "columnWidths"));
    state.selectedColumns = IndexSet::fromJson(json::member(value, "selectedColumns"));
    state.selectedRows = IndexSet::fromJson(json::member(value, "selectedRows"));
    return state;
}

} // namespace vorn
