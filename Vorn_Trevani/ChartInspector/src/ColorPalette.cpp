/*
 * Supplies the fixed colour palettes, each a list of colours with a translated title. Three are
 * written as hex texts and parsed when asked for, while the system one takes its colours from the
 * shared system colours. Nothing is cached, so each call builds the palettes anew.
 */
#include "VornTrevani/ChartInspector/ColorPalette.h"

#include "VornTrevani/ChartInspector/HexText.h"
#include "VornTrevani/Controls/SystemColors.h"

#include <QCoreApplication>

#include <initializer_list>

namespace vorn::inspector {
namespace {

std::vector<chart::Color> fromHexTexts(std::initializer_list<const char*> texts)
{
    std::vector<chart::Color> colors;
    colors.reserve(texts.size());
    // Text that cannot be read becomes black, so the list keeps one colour per text and no later
    // colour moves up a place.
    for (const char* text : texts)
        colors.push_back(ColorPalette::colorFromHex(QString::fromLatin1(text)).value_or(systemColors::black));
    return colors;
}

} // namespace

std::optional<chart::Color> ColorPalette::colorFromHex(const QString& text) { return sixDigitHexColor(text); }

ColorPalette ColorPalette::basic()
{
    // Thirty colours, six to a row. Black closes the list twice, so a colour does not identify a
    // position; the same holds for a repeated entry in the autumn palette.
    return ColorPalette {
        fromHexTexts({"#61AEF0", "#98F8EA", "#A5F66A", "#FEFC7F", "#F09B91", "#F094C4", //
            "#479FF7", "#6CE2CE", "#81D554", "#F5E359", "#ED6D56", "#DD68A5", //
            "#3374B6", "#4BA59D", "#54AE32", "#EEBC40", "#DA3B26", "#BA3A78", //
            "#1E4C7D", "#357A76", "#316F1D", "#F09937", "#A62A17", "#8D265E", //
            "#FFFFFF", "#D5D5D5", "#929292", "#646464", "#000000", "#000000"}),
        //: Color palette category name - Basic
        QCoreApplication::translate("ColorPalette", "Basic"),
    };
}

ColorPalette ColorPalette::system()
{
    using namespace systemColors;
    // The directive is local to this function, so short names such as red or blue do not spill
    // into the rest of the namespace.
    return ColorPalette {
        {red, orange, yellow, green, mint, teal, cyan, blue, indigo, purple, brown, white, gray, black},
        //: Color palette category name - System
        QCoreApplication::translate("ColorPalette", "System"),
    };
}

ColorPalette ColorPalette::subdued()
{
    return ColorPalette {
        fromHexTexts({"#E6B8AF", "#F4CCCC", "#FCE5CD", "#FFF2CC", "#D9EAD3", "#D0E0E3", //
            "#DD7E6B", "#EA9999", "#F9CB9C", "#FFE599", "#B6D7A8", "#A2C4C9", //
            "#CC4125", "#E06666", "#F6B26B", "#FFD966", "#93C47D", "#76A5AF", //
            "#A61C00", "#CC0000", "#E69138", "#F1C232", "#6AA84F", "#45818E", //
            "#85200C", "#990000", "#B45F06", "#BF9000", "#38761D", "#28515A"}),
        //: Color palette category name - Subdued
        QCoreApplication::translate("ColorPalette", "Subdued"),
    };
}

ColorPalette ColorPalette::autumn()
{
    // This list has 29 colours where the basic and subdued ones have 30, so a grid six wide ends
    // with one free cell.
    return ColorPalette {
        fromHexTexts({"#79A1A1", "#A2B386", "#F75C36", "#E8A791", "#AD7135", "#F0EDE4", //
            "#0C4B52", "#768F79", "#E76029", "#EB7B6D", "#4E4934", "#C1916B", //
            "#491F07", "#115E2A", "#B5541D", "#C22924", "#46463E", "#9D5D41", //
            "#402351", "#2C351A", "#C79361", "#AD111E", "#19282F", "#422100", //
            "#301B3C", "#20261A", "#EFB219", "#CB0A17", "#19282F"}),
        //: Color palette category name - Autumn
        QCoreApplication::translate("ColorPalette", "Autumn"),
    };
}

// The titles are translated during this call; a list kept by the caller does not follow a later
// change of language.
std::vector<ColorPalette> ColorPalette::defaultPalettes() { return {basic(), system(), subdued(), autumn()}; }

} // namespace vorn::inspector
