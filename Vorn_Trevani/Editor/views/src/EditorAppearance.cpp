/*
 * Turns the document's theme choice and a palette's lightness into what an editor and the bars
 * around it are drawn with. The theme functions share one rule: a fixed choice wins, and only the
 * system choice looks at the palette, so editor and bars agree when given the same appearance.
 */
#include "VornTrevani/EditorViews/EditorAppearance.h"

#include "VornTrevani/ControlsViews/Appearance.h"

#include <VornEditorBridge/EditorLanguageBridge.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace vorn {

editor::VornEditorLanguage editorLanguage(LanguageType type)
{
    return asEditorLanguage(VornEditorLanguage(type));
}

editor::VornEditorTheme editorThemeFor(EditorTheme choice, bool darkAppearance)
{
    switch (choice) {
    case EditorTheme::light: return editor::VornEditorTheme::lightTheme();
    case EditorTheme::dark: return editor::VornEditorTheme::darkTheme();
    // Leaves the switch so that the appearance decides below; the two fixed choices have already
    // returned.
    case EditorTheme::system: break;
    }
    return darkAppearance ? editor::VornEditorTheme::darkTheme() : editor::VornEditorTheme::lightTheme();
}

bool editorThemeIsDark(const DocumentLayoutManager* layout, const QPalette& appearance)
{
    const EditorTheme choice = layout ? layout->editorTheme() : EditorTheme::system;
    // Asks the resolved theme rather than the choice, so a system choice on a dark palette and an
    // explicit dark choice give the same answer.
    return editorThemeFor(choice, isDarkAppearance(appearance)).panelTheme == editor::AutocompletePanelTheme::dark;
}

QPalette editorBarPalette(bool dark)
{
    const QPalette application = QApplication::palette();
    // Returning the application's palette unchanged keeps its own colours whenever its lightness
    // already fits.
    if (isDarkAppearance(application) == dark)
        return application;
    // The two-colour constructor takes the button colour first and the window colour second, and
    // Qt derives the remaining roles from them; the lines below replace those that need a definite
    // shade.
    QPalette made = dark ? QPalette(QColor(58, 58, 62), QColor(44, 44, 48)) : QPalette(QColor(236, 236, 236), QColor(246, 246, 246));
    const QColor text = dark ? QColor(235, 235, 235) : QColor(30, 30, 30);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        made.setColor(role, text);
    made.setColor(QPalette::Base, dark ? QColor(36, 36, 40) : Qt::white);
    made.setColor(QPalette::PlaceholderText, dark ? QColor(150, 150, 155) : QColor(130, 130, 135));
    // Dividers draw in Mid: on the bar, not in the bar's own shade.
    made.setColor(QPalette::Mid, dark ? QColor(100, 100, 106) : QColor(190, 190, 190));
    // A disabled control reads as disabled: Apply while a reason stands.
    const QColor disabled = dark ? QColor(120, 120, 125) : QColor(165, 165, 165);
    // Must follow the text colours above: setColor without a group sets the role for all groups,
    // so running it later would overwrite the disabled shade.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        made.setColor(QPalette::Disabled, role, disabled);
    return made;
}

editor::VornEditorTheme editorThemeFor(const DocumentLayoutManager* layout, const QWidget& widget)
{
    // Reads the widget's own palette, which can differ from the application's.
    return editorThemeFor(layout ? layout->editorTheme() : EditorTheme::system, isDarkAppearance(widget.palette()));
}

} // namespace vorn
