#pragma once
// A change of one frame's display settings, for the frame's views: its
// controller announces it (FrameChange::settings) and the views read the
// frame's settings again.

namespace vorn {

class DataFrame;

// Announces that the frame's settings changed, through the frame's
// controller (nothing when the frame has no document or controller yet: its
// views read the settings when they are built).
void postSettingsDidChange(DataFrame& frame);

} // namespace vorn
