#pragma once
// Whether data files added to a project also open in a tab, as the user chose
// it in the settings ("Settings.FileOpenBehavior": "canvas" or
// "fullScreenTab"). Read when a file is added, so a change applies to the
// next file.

class QSettings;

namespace vorn {

enum class FileOpenBehavior {
    canvas,        // files added to a project are only placed on the canvas
    fullScreenTab, // files added to a project also open in a tab
};

// "canvas" reads as canvas; anything else (absent, another text, another
// type) as fullScreenTab.
[[nodiscard]] FileOpenBehavior readFileOpenBehavior(const QSettings& settings);
// The application's settings.
[[nodiscard]] FileOpenBehavior readFileOpenBehavior();

} // namespace vorn
