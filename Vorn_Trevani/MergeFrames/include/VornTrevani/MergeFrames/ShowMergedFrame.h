#pragma once
// Where the user looks when two frames become one: the frame made of them
// opens in a tab of its own when a tab was shown as the sheet closed (the
// tabs of the two frames close with them), and is brought into view on the
// canvas otherwise — centred, selected and in front.
//
// Main thread only.

#include "VornTrevani/Distributions/FrameCommands.h"

namespace vorn {

// What to do with the made frame, decided by what the window shows now.
[[nodiscard]] MadeFrame showMergedFrame(Document& document);

} // namespace vorn
