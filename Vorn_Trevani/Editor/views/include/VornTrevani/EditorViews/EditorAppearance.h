#pragma once
// What an editor host hands its editor besides text: the language, the core's
// definition carried over into the editor's (the bridge), and the theme the
// document's editor-theme choice asks for, resolved against an appearance.
//
// Main thread only (palettes).

#include "VornTrevani/Document/DocumentLayoutManager.h"

#include <VornCore/Language/VornEditorLanguage.h>
#include <VornEditor/Language/VornEditorLanguage.h>
#include <VornEditor/Theme/VornEditorTheme.h>

class QPalette;
class QWidget;

namespace vorn {

// The core's language of that kind (its catalogue), as the editor reads it.
[[nodiscard]] editor::VornEditorLanguage editorLanguage(LanguageType type);

// light → the light theme, dark → the dark one, system → by `darkAppearance`.
[[nodiscard]] editor::VornEditorTheme editorThemeFor(EditorTheme choice, bool darkAppearance);
// The theme for a widget: the document's choice resolved against the
// widget's own palette (light while there is no layout manager).
[[nodiscard]] editor::VornEditorTheme editorThemeFor(const DocumentLayoutManager* layout, const QWidget& widget);
// Whether the choice shows dark against an appearance (a palette).
[[nodiscard]] bool editorThemeIsDark(const DocumentLayoutManager* layout, const QPalette& appearance);
// The palette of the bars around a code editor for the choice: the
// application's own when it already is light or dark as asked, else a light
// or dark one made from the application's.
[[nodiscard]] QPalette editorBarPalette(bool dark);

} // namespace vorn
