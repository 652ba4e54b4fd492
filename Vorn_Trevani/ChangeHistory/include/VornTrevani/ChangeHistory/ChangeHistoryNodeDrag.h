#pragma once
// The drag of a change-history node: the node's id as plain text and,
// under "com.vorntrevani.changeHistoryNode", the JSON of the frame as it
// stood at the node. A drop is taken only from a drag this process started
// (a token that lives only in this process travels with it), and its frame
// is decoded and checked like any outside input: bad bytes are refused, not
// thrown.
//
// Main thread only (QMimeData).

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QMimeData>

#include <memory>

namespace vorn {

class ChangeHistoryNodeDrag {
public:
    static constexpr const char* mimeType = "com.vorntrevani.changeHistoryNode";

    [[nodiscard]] static std::unique_ptr<QMimeData> mimeData(const Uuid& nodeId, const FlowDataFrame& state);
    // Whether the data is a node drag of this process (what a drop target
    // checks before it accepts).
    [[nodiscard]] static bool isOwnNodeDrag(const QMimeData& data);
    // The dropped frame as a new frame: a fresh id and "<name> (Copy)".
    // None for a foreign drag or a payload that does not decode.
    [[nodiscard]] static FlowDataFramePtr droppedCopy(const QMimeData& data);
};

} // namespace vorn
