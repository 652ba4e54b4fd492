#pragma once
// Columns dragged from a frame's table or column list onto the canvas become
// a new frame of those columns. A drag names its frame
// ("com.vorn-trevani.frame-id", an upper-case UUID) and either one column
// ("com.vorn-trevani.column-name") or several ("com.vorn-trevani.columns",
// a JSON array of strings).
//
// Drag data is outside input: anything else (no frame id, an id that is no
// UUID, an empty name, a list that is not all strings) does not read.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace vorn {

struct CanvasColumnDrag {
    Uuid frameId;
    std::vector<std::string> columns; // never empty
};

// Whether the data offers dragged columns at all (the drag may be welcomed;
// the drop still reads it with readCanvasColumnDrag).
[[nodiscard]] bool offersCanvasColumnDrag(const QMimeData& data);
[[nodiscard]] std::optional<CanvasColumnDrag> readCanvasColumnDrag(const QMimeData& data);

} // namespace vorn
