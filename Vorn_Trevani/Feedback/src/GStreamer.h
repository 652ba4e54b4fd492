#pragma once
// GStreamer, initialised once for the process; false when it can't be.
namespace vorn {
[[nodiscard]] bool gstreamerReady();
} // namespace vorn
