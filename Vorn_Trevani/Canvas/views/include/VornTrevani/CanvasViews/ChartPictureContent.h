#pragma once
// What a chart card on the canvas draws, as one comparable key: the chart
// item's record without what the card does not draw (its name, shown in the
// header, where it sits on the canvas, and how it was last exported). A
// change of the item that leaves the key as it was draws nothing again.

#include <string>

namespace vorn {

class DataChart;

[[nodiscard]] std::string chartPictureContent(const DataChart& chart);

} // namespace vorn
