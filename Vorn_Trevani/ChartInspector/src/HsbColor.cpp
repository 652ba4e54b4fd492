#include "VornTrevani/ChartInspector/HsbColor.h"

#include "VornTrevani/ChartInspector/HexText.h"
#include "VornTrevani/Controls/SharedDefaults.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vorn::inspector {
namespace {

double unit(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

// A decimal integer from `low` to `high`, digits only (no blanks, no sign).
std::optional<int> boundedInteger(const QString& text, int low, int high)
{
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

Hsba hsbaFromColor(const chart::Color& color)
{
    const double r = unit(color.red);
    const double g = unit(color.green);
    const double b = unit(color.blue);
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double span = high - low;
    Hsba hsba;
    hsba.brightness = high;
    hsba.saturation = high > 0 ? span / high : 0;
    hsba.alpha = unit(color.alpha);
    if (span > 0) {
        double hue = 0;
        if (high == r)
            hue = (g - b) / span;
        else if (high == g)
            hue = 2 + (b - r) / span;
        else
            hue = 4 + (r - g) / span;
        hue /= 6;
        if (hue < 0)
            hue += 1;
        hsba.hue = hue;
    }
    return hsba;
}

chart::Color colorFromHsba(const Hsba& hsba)
{
    const double s = unit(hsba.saturation);
    const double v = unit(hsba.brightness);
    double h = unit(hsba.hue) * 6;
    if (h >= 6)
        h = 0;
    const int sector = int(std::floor(h));
    const double f = h - sector;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return chart::Color::srgb(r, g, b, unit(hsba.alpha));
}

bool colorsAreClose(const chart::Color& a, const chart::Color& b)
{
    return std::fabs(a.red - b.red) < 0.001 && std::fabs(a.green - b.green) < 0.001 && std::fabs(a.blue - b.blue) < 0.001
        && std::fabs(a.alpha - b.alpha) < 0.001;
}

HsbPickerState::HsbPickerState()
    : m_color(sharedDefaults::initialPickedColor)
{
    const auto& [hue, saturation, brightness, alpha] = sharedDefaults::colorPickerHSBA;
    m_components = Hsba {hue, saturation, brightness, alpha};
    setColor(m_color);
}

chart::Color HsbPickerState::opaqueColor() const
{
    Hsba opaque = m_components;
    opaque.alpha = 1;
    return colorFromHsba(opaque);
}

HsbFieldTexts HsbPickerState::fieldTexts() const
{
    HsbFieldTexts texts;
    texts.hex = rgbHexDigits(m_color);
    texts.red = QString::number(componentByte(m_color.red));
    texts.green = QString::number(componentByte(m_color.green));
    texts.blue = QString::number(componentByte(m_color.blue));
    texts.alpha = QString::number(std::lround(unit(m_color.alpha) * 100));
    return texts;
}

void HsbPickerState::setColor(const chart::Color& color)
{
    m_color = color;
    const Hsba read = hsbaFromColor(color);
    if (read.brightness > 0) {
        if (read.saturation > 0)
            m_components.hue = read.hue;
        m_components.saturation = read.saturation;
    }
    m_components.brightness = read.brightness;
    m_components.alpha = read.alpha;
}

HsbReport HsbPickerState::followComponents()
{
    const chart::Color made = colorFromHsba(m_components);
    if (colorsAreClose(made, m_color))
        return {};
    m_color = made;
    return HsbReport {true, false};
}

HsbReport HsbPickerState::setSaturationBrightness(double saturation, double brightness)
{
    m_components.saturation = unit(saturation);
    m_components.brightness = unit(brightness);
    return followComponents();
}

HsbReport HsbPickerState::setHue(double hue)
{
    m_components.hue = unit(hue);
    return followComponents();
}

HsbReport HsbPickerState::setAlpha(double alpha)
{
    m_components.alpha = unit(alpha);
    return followComponents();
}

HsbReport HsbPickerState::enterHex(const QString& text)
{
    const std::optional<chart::Color> rgb = sixDigitHexColor(text);
    if (!rgb)
        return {};
    setColor(rgb->withAlpha(m_components.alpha));
    return HsbReport {true, true};
}

HsbReport HsbPickerState::enterRgb(const QString& red, const QString& green, const QString& blue)
{
    const auto r = boundedInteger(red, 0, 255);
    const auto g = boundedInteger(green, 0, 255);
    const auto b = boundedInteger(blue, 0, 255);
    if (!r || !g || !b)
        return {};
    setColor(chart::Color::srgb(*r / 255.0, *g / 255.0, *b / 255.0, m_components.alpha));
    return HsbReport {true, true};
}

HsbReport HsbPickerState::enterAlpha(const QString& text)
{
    const auto percent = boundedInteger(text, 0, 100);
    if (!percent)
        return {};
    m_components.alpha = *percent / 100.0;
    HsbReport report = followComponents();
    report.committed = true;
    return report;
}

} // namespace vorn::inspector
