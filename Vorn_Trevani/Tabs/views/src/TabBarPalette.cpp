/*
 * Chooses the tab bar's colours and opacities from the palette and from flags for tab and window.
 * The functions keep no state, so a result holds only for the arguments it was asked with.
 */
#include "VornTrevani/TabsViews/TabBarPalette.h"

namespace vorn::tabBarPalette {

bool isDark(const QPalette& palette)
{
    // Judged by the window background: #202020 has lightness 0.125 and is dark, while exactly 0.5
    // counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor accent(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Highlight);
}

double selectedTintOpacity(bool dark, bool windowActive, bool pressedOrDragged)
{
    // An inactive window outranks a press or drag, so those change nothing there.
    if (!windowActive)
        return dark ? 0.22 : 0.1;
    if (pressedOrDragged)
        return dark ? 0.33 : 0.27;
    return dark ? 0.26 : 0.2;
}

double darkWashOpacity(bool selected, bool windowActive, bool pressed, bool dragged)
{
    if (selected) {
        if (!windowActive)
            return 0.04;
        return pressed || dragged ? 0.14 : 0.09;
    }
    return pressed ? 0.05 : 0;
}

CloseMarkFill closeMarkFill(const QPalette& palette, bool tabSelected, bool pressed, bool hovered)
{
    // Tested first, so on a dark palette the selection has no effect; in each case pressed
    // outranks hovered.
    if (isDark(palette))
        return {QColor(Qt::white), pressed ? 0.1 : hovered ? 0.05 : 0};
    if (tabSelected)
        return {accent(palette), pressed ? 0.25 : hovered ? 0.1 : 0};
    return {QColor(0x8e, 0x8e, 0x93), pressed ? 0.25 : hovered ? 0.06 : 0};
}

QColor dividerColor(bool dark)
{
    QColor color = dark ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(0.12);
    return color;
}

double overflowShadowOpacity(bool dark, bool windowActive)
{
    if (dark)
        return windowActive ? 1.0 : 0.25882353;
    return windowActive ? 0.25882353 : 0.09803922;
}

int overflowShadowWidth(bool dark)
{
    return dark ? 5 : 7;
}

} // namespace vorn::tabBarPalette
