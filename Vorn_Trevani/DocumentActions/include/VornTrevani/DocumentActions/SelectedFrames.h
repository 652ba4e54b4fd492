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

} // namespace vorn
