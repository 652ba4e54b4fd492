#pragma once
// Hue, saturation, brightness and alpha of the colour picker: our own
// conversion to and from the project's sRGB colours, and the picker's state
// that keeps the hue and saturation the user chose while the colour passes
// through greys and black.
//
// Pure values and a small state class; main thread (owned by its view).

#include "ChartSpec/Values/Color.h"

#include <QString>

namespace vorn::inspector {

// Fractions 0...1; a hue of 1 is the same red as 0.
struct Hsba {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double alpha = 1;
};

// Components outside 0...1 (possible in stored charts) are limited first.
[[nodiscard]] Hsba hsbaFromColor(const chart::Color& color);
[[nodiscard]] chart::Color colorFromHsba(const Hsba& hsba);
// Red, green, blue and alpha each differ by less than 0.001.
[[nodiscard]] bool colorsAreClose(const chart::Color& a, const chart::Color& b);

// The five entry fields under the picker.
struct HsbFieldTexts {
    QString hex; // "FF8000", no "#"
    QString red;
    QString green;
    QString blue;
    QString alpha; // percent
    friend bool operator==(const HsbFieldTexts&, const HsbFieldTexts&) = default;
};

// What one change in the picker asks its view to report.
struct HsbReport {
    bool changed = false;   // the colour changed: a live change
    bool committed = false; // a commit
};

class HsbPickerState {
public:
    HsbPickerState();

    [[nodiscard]] const chart::Color& color() const { return m_color; }
    [[nodiscard]] const Hsba& components() const { return m_components; }
    // The alpha strip's colour: the components at full alpha.
    [[nodiscard]] chart::Color opaqueColor() const;
    [[nodiscard]] HsbFieldTexts fieldTexts() const;

    // A colour from outside: components re-read, a grey keeping the hue and
    // black the hue and saturation. Reports nothing.
    void setColor(const chart::Color& color);

    // Drags: the colour follows the components; a change smaller than
    // colorsAreClose counts as none.
    [[nodiscard]] HsbReport setSaturationBrightness(double saturation, double brightness);
    [[nodiscard]] HsbReport setHue(double hue);
    [[nodiscard]] HsbReport setAlpha(double alpha);

    // Field entries at the end of an edit. A refused entry reports nothing
    // (the view shows fieldTexts() again). Hex and red/green/blue entries
    // report a change and a commit even when the colour stays; an alpha
    // entry reports a change only when the colour changed, and always commits.
    [[nodiscard]] HsbReport enterHex(const QString& text);
    [[nodiscard]] HsbReport enterRgb(const QString& red, const QString& green, const QString& blue);
    [[nodiscard]] HsbReport enterAlpha(const QString& text);

private:
    HsbReport followComponents();

    chart::Color m_color;
    Hsba m_components;
};

} // namespace vorn::inspector
