#pragma once
// Columns dragged from a frame's table or column list onto the canvas become
// a new frame of those columns. A drag names its frame
// ("com.vorn-trevani.frame-id", an upper-case UUID) and either one column
// ("com.vorn-trevani.column-name") or several ("com.vorn-trevani.columns",
// a JSON array of strings).
//
// A drag from a frame's table also carries the project it started in
// ("com.vorn-trevani.document", the bytes of its project file), so that a
// drop on the canvas of another open project builds its new frame from the
// dragged frame's record there.
//
// Drag data is outside input: anything else (no frame id, an id that is no
// UUID, an empty name, a list that is not all strings) does not read.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace vorn {

class DataFrame;

struct CanvasColumnDrag {
    Uuid frameId;
    std::vector<std::string> columns; // never empty
};

// Whether the data offers dragged columns at all (the drag may be welcomed;
// the drop still reads it with readCanvasColumnDrag).
[[nodiscard]] bool offersCanvasColumnDrag(const QMimeData& data);
[[nodiscard]] std::optional<CanvasColumnDrag> readCanvasColumnDrag(const QMimeData& data);

// The project a column drag carries, and the dragged frame's record in it.
struct DraggedProject {
    enum class State {
        absent,     // the drag carries no project
        unreadable, // it carries bytes that are no project file (logged)
        read,
    };
    State state = State::absent;
    Uuid projectId;                  // when read
    std::shared_ptr<DataFrame> frame; // when read and it holds that frame
};
[[nodiscard]] DraggedProject readDraggedProject(const QMimeData& data, const Uuid& frameId);

} // namespace vorn
