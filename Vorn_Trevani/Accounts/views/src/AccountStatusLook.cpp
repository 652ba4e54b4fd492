/*
 * Decides how an account's status looks and supplies the colours and small font that rows and
 * sheets share. The colours are worked out from the palette passed in. The functions that take a
 * widget read its current palette or font, change a copy and set that back.
 */
#include "VornTrevani/AccountsViews/AccountStatusLook.h"

#include "VornTrevani/ControlsViews/Appearance.h"

#include <QWidget>

namespace vorn {

QString statusSymbolName(AccountStatus status)
{
    switch (status) {
    case AccountStatus::connected: return QStringLiteral("checkmark.circle.fill");
    case AccountStatus::disconnected: return QStringLiteral("circle");
    // The row delegate draws a spinner for this status and does not ask for a symbol.
    case AccountStatus::connecting: return {};
    case AccountStatus::refused: return QStringLiteral("exclamationmark.triangle.fill");
    }
    return {};
}

QColor connectedGreen(const QPalette& palette)
{
    return isDarkAppearance(palette) ? QColor(48, 209, 88) : QColor(36, 150, 64);
}

QColor errorRed(const QPalette& palette)
{
    return isDarkAppearance(palette) ? QColor(255, 105, 97) : QColor(204, 36, 29);
}

QColor secondaryText(const QPalette& palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.6);
    return color;
}

QFont smallFont(const QFont& font)
{
    QFont small = font;
    // Scales in proportion to the given font, so 13 points become 11 and 26 become 22.
    small.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    return small;
}

void useSmallFont(QWidget& widget)
{
    widget.setFont(smallFont(widget.font()));
}

namespace {

void useColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    // Starting from the widget's own palette leaves its other colour roles as they were.
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

} // namespace

void useSecondaryText(QWidget& widget, QPalette::ColorRole role)
{
    useColour(widget, role, secondaryText(widget.palette()));
}

void useErrorText(QWidget& widget, QPalette::ColorRole role)
{
    useColour(widget, role, errorRed(widget.palette()));
}

QColor statusTint(AccountStatus status, const QPalette& palette)
{
    // Refused has one amber for light and dark; connected follows the appearance, and the
    // remaining statuses use the faded text colour.
    if (status == AccountStatus::refused)
        return QColor(214, 160, 0);
    return status == AccountStatus::connected ? connectedGreen(palette) : secondaryText(palette);
}

} // namespace vorn
