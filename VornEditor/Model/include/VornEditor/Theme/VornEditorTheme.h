#pragma once
// The editor's colours and fonts. A value: every view that draws with it
// keeps its own copy. Hosts start from lightTheme() or darkTheme() and change
// what they need.

#include "VornEditor/Theme/EditorColor.h"
#include "VornEditor/Theme/StyledText.h"

namespace vorn::editor {

// The variant of the completion panel; it also decides whether the editor's
// scroll view looks light or dark.
enum class AutocompletePanelTheme {
    light,
    dark,
};

struct VornEditorTheme {
    EditorColor backgroundColor;
    EditorColor selectionColor;
    EditorColor cursorColor;
    EditorColor currentLineColor;
    EditorColor invisiblesColor;
    EditorColor descriptionColor; // secondary texts of completion
    EntityStyle plainTextStyle;   // the base style of every stretch of text
    EntityStyle commentsStyle;
    EntityStyle stringStyle;
    EntityStyle doubleStringStyle; // carried, not used by highlighting
    EntityStyle builtinStyle;
    EntityStyle functionNameStyle;
    EntityStyle aggregateFunctionNameStyle;
    EntityStyle expandFunctionNameStyle;
    EntityStyle numberStyle;
    EntityStyle keywordStyle;
    EntityStyle dataTypeStyle;
    AutocompletePanelTheme panelTheme = AutocompletePanelTheme::light;

    [[nodiscard]] static VornEditorTheme lightTheme();
    [[nodiscard]] static VornEditorTheme darkTheme();

    friend bool operator==(const VornEditorTheme&, const VornEditorTheme&) = default;
};

} // namespace vorn::editor
