#pragma once
// What a document window shows while no tab is selected, as the user chose
// it in the settings ("Settings.DefaultPage": "canvas" or "tab").

#include <QString>

class QSettings;

namespace vorn {

enum class DefaultPage { canvas, tab };

// "canvas" reads as canvas; anything else (absent, another text, another
// type) as tab.
[[nodiscard]] DefaultPage readDefaultPage(const QSettings& settings);
// The application's settings.
[[nodiscard]] DefaultPage readDefaultPage();

} // namespace vorn
