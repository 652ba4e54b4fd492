#pragma once
// The application's icon (the SVG the desktop entry names too), and the icon
// of its project files.
//
// Main thread only (GUI).

#include <QIcon>

namespace vorn {

[[nodiscard]] QIcon applicationIcon();
// The desktop theme's icon for project files, else the application's icon.
[[nodiscard]] QIcon projectFileIcon();

} // namespace vorn
