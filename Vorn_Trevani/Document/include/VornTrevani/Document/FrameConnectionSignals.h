#pragma once
// What a frame's computation tells the canvas links that carry the frame's
// data to charts: the links of a frame end their data-transfer animation
// before a new preview is published (or when the computation fails), and
// every connected chart is told once per new preview. The canvas's
// connections implement it as one of the document's managers
// (Document::manager<FrameConnectionSignals>()); without one nothing is told.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <set>

namespace vorn {

class FrameConnectionSignals {
public:
    virtual ~FrameConnectionSignals() = default;

    // Ends the data-transfer animation of every connection of the frame.
    virtual void stopTransferAnimations(const Uuid& frameId) = 0;
    // Signals new data over every connection of the frame, in stored order;
    // animated unless the connection's chart is among `unanimatedCharts`
    // (charts that pushed the change themselves).
    virtual void signalFrameDataUpdate(const Uuid& frameId, const std::set<Uuid>& unanimatedCharts) = 0;
};

} // namespace vorn
