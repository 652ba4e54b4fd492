#pragma once
// Styling shared by the completion entities.

#include "VornEditor/Theme/VornEditorTheme.h"

namespace vorn::editor {

// A description under the selected entry: the system font of 12 points in
// the theme's description colour.
[[nodiscard]] inline StyledText descriptionText(const QString& text, const VornEditorTheme& theme)
{
    return StyledText().append(text, EditorFont::system(12), theme.descriptionColor);
}

} // namespace vorn::editor
