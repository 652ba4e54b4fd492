/*
 * Builds the light and the dark theme as plain values. Each function fills a fresh theme field by
 * field, passes its text styles through one helper that fixes the font, and returns it by value,
 * so changing a returned theme does not affect later calls. The two functions share no base, so a
 * new field needs a value in both.
 */
#include "VornEditor/Theme/VornEditorTheme.h"

namespace vorn::editor {

namespace {

// Every style of the built-in themes is the monospaced system font of 12
// points; only keywords are semibold.
EntityStyle style(const EditorColor& color, EditorFont::Weight weight = EditorFont::Weight::regular)
{
    // The one place that sets the font for both themes; the values go in by position, font before
    // color.
    return {EditorFont::monospaced(12, weight), color};
}

} // namespace

VornEditorTheme VornEditorTheme::lightTheme()
{
    using C = EditorColor;
    VornEditorTheme theme;
    theme.backgroundColor = C::white();
    theme.selectionColor = C::named(C::System::selectedTextBackground);
    theme.cursorColor = C::named(C::System::blue);
    theme.currentLineColor = C::rgb255(232, 242, 255, 0.2);
    theme.invisiblesColor = C::rgb255(204, 204, 204);
    theme.descriptionColor = C::rgb255(136, 137, 142);
    theme.plainTextStyle = style(C::black(0.85));
    theme.commentsStyle = style(C::rgb255(93, 108, 121));
    // The same color as data types below, so color alone does not tell the two apart in this
    // theme.
    theme.stringStyle = style(C::rgb255(108, 54, 169));
    theme.doubleStringStyle = style(C::rgb255(196, 26, 22));
    theme.builtinStyle = style(C::rgb255(253, 143, 63));
    theme.functionNameStyle = style(C::rgb255(57, 0, 160));
    theme.aggregateFunctionNameStyle = style(C::rgb255(0, 133, 117));
    theme.expandFunctionNameStyle = style(C::rgb255(197, 83, 0));
    theme.numberStyle = style(C::rgb255(28, 0, 207));
    // Only keywords pass a weight; the other styles take the helper's regular default.
    theme.keywordStyle = style(C::rgb255(155, 35, 147), EditorFont::Weight::semibold);
    theme.dataTypeStyle = style(C::rgb255(108, 54, 169));
    // Set by hand, as nothing here derives it from the background; it has to change along with the
    // theme.
    theme.panelTheme = AutocompletePanelTheme::light;
    return theme;
}

VornEditorTheme VornEditorTheme::darkTheme()
{
    using C = EditorColor;
    VornEditorTheme theme;
    theme.backgroundColor = C::rgb255(30, 32, 40);
    theme.selectionColor = C::rgb255(84, 85, 74);
    theme.cursorColor = C::white();
    theme.currentLineColor = C::rgb255(45, 45, 45);
    theme.invisiblesColor = C::rgb255(76, 76, 76);
    theme.descriptionColor = C::rgb255(136, 137, 142);
    theme.plainTextStyle = style(C::white());
    theme.commentsStyle = style(C::rgb255(65, 182, 69));
    theme.stringStyle = style(C::rgb255(219, 44, 56));
    theme.doubleStringStyle = style(C::rgb255(65, 161, 192));
    theme.builtinStyle = style(C::rgb255(198, 124, 72));
    // Shared with data types here, whereas in the light theme data types share their color with
    // strings.
    theme.functionNameStyle = style(C::rgb255(0, 160, 190));
    theme.aggregateFunctionNameStyle = style(C::rgb255(43, 162, 133));
    theme.expandFunctionNameStyle = style(C::named(C::System::orange));
    theme.numberStyle = style(C::rgb255(120, 109, 196));
    theme.keywordStyle = style(C::rgb255(178, 24, 137), EditorFont::Weight::semibold);
    theme.dataTypeStyle = style(C::rgb255(0, 160, 190));
    theme.panelTheme = AutocompletePanelTheme::dark;
    return theme;
}

} // namespace vorn::editor
