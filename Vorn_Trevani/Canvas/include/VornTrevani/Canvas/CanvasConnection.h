#pragma once
// A link drawn on the canvas from one frame item to one chart item. In `read`
// mode data flows from the frame to the chart; in `readWrite` the chart may
// also write filters back into the frame.
//
// Stored as {"id", "dataFrameId", "dataChartId", "mode", "dynamicFrameId"}
// (the last only when present); "mode" is "read" or "readWrite".

#include <VornCore/Foundation/Uuid.h>

#include <optional>

namespace vorn {

struct CanvasConnection {
    enum class Mode { read, readWrite };

    Uuid id;
    Uuid dataFrameId;
    Uuid dataChartId;
    Mode mode = Mode::read;
    std::optional<Uuid> dynamicFrameId;

    friend bool operator==(const CanvasConnection&, const CanvasConnection&) = default;

    [[nodiscard]] Json toJson() const;
    static CanvasConnection fromJson(const Json& value);
};

} // namespace vorn
