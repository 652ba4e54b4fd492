#pragma once
// Seconds of a clock that only goes forward (not the time of day): what new
// canvas items take as their stacking value, so that later ones lie above
// earlier ones within a run.

#include <chrono>

namespace vorn {

[[nodiscard]] inline double mediaTime()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace vorn
