#pragma once
// Columns dragged within a document: the names as a JSON array of strings
// under "com.vorn-trevani.columns", their frame's id, and (for one column)
// its name under "com.vorn-trevani.column-name". Read back from any drag
// (outside input): anything but an array of strings gives nothing.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace vorn {

[[nodiscard]] QMimeData* makeColumnDragData(const std::vector<std::string>& columns, const std::optional<Uuid>& frameId);
[[nodiscard]] std::vector<std::string> draggedColumns(const QMimeData& data);
// The one column a shelf takes from a drag: the first of the array, else the
// column-name text; none for anything else or an empty name.
[[nodiscard]] std::optional<std::string> draggedColumnName(const QMimeData& data);

} // namespace vorn
