#pragma once
// The frames a command acts on: the frame of the selected tab when it shows
// one, else the frames selected on the canvas (or whose data is selected), in
// the document's item order.
//
// Main thread only.

#include <memory>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

[[nodiscard]] std::vector<std::shared_ptr<DataFrame>> selectedDataFrames(const Document& document);

// The frames the menu bar's frame commands act on: the frame of the selected
// tab when that tab shows a frame; for another selected tab, the working
// frame of the timeline edit open in the change history, else none; with
// no tab selected, the frames selected on the canvas (selectedDataFrames).
[[nodiscard]] std::vector<std::shared_ptr<DataFrame>> frameMenuTargets(const Document& document);

// The working frame of the timeline edit open in the document's change
// history (the page its window shows), or none.
[[nodiscard]] std::shared_ptr<DataFrame> timelineEditFrame(const Document& document);

} // namespace vorn
