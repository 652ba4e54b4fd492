/*
 * A tool button that paints just a symbol, without the style's button frame. Its colour comes from
 * the palette and is then brightened according to press, theme and active state, while its opacity
 * follows the window and the enabled state. The setters either repaint or ask for a new layout,
 * depending on whether the size hint is affected.
 */
#include "VornTrevani/ControlsViews/IconButton.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

bool isDark(const QPalette& palette)
{
    // A palette counts as dark when its window colour is below half lightness.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

// The colour with `brightness` added to each of its components.
QColor brightened(QColor color, double brightness)
{
    // Clamped, so that 0.9 with 0.2 added gives 1.0 and a negative brightness stops at 0; alpha is
    // left as it was.
    const auto add = [brightness](float component) { return std::clamp(component + float(brightness), 0.0F, 1.0F); };
    color.setRgbF(add(color.redF()), add(color.greenF()), add(color.blueF()), color.alphaF());
    return color;
}

} // namespace

IconButton::IconButton(const QString& symbol, IconButtonStyle style, QWidget* parent)
    : QToolButton(parent)
    , m_symbol(symbol)
    , m_style(style)
{
    setAutoRaise(true);
    setCursor(Qt::ArrowCursor);
    if (m_style.size)
        setFixedSize(*m_style.size);
}

void IconButton::setActive(bool active)
{
    if (m_style.active() == active)
        return;
    m_style.isActive = active;
    update();
}

void IconButton::setHorizontalPadding(int padding)
{
    m_padding = padding;
    updateGeometry();
}

void IconButton::setDisabledOpacity(double opacity)
{
    m_disabledOpacity = opacity;
    update();
}

QString IconButton::shownSymbol() const
{
    const QString filled = m_symbol + QStringLiteral(".fill");
    // The filled form is used only if such a symbol exists; otherwise an active button differs by
    // colour alone.
    return m_style.active() && hasSymbol(filled) ? filled : m_symbol;
}

int IconButton::symbolSide() const
{
    return int(std::lround(m_style.resolvedPointSize()));
}

QSize IconButton::sizeHint() const
{
    if (m_style.size)
        return *m_style.size;
    // A symbol of 14 with a padding of 4 asks for 22 by 14: the padding widens the button but does
    // not make it taller.
    return QSize(symbolSide() + 2 * m_padding, symbolSide());
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight is taken from the active group even in an inactive window, as the fading is
    // done by the opacity below.
    const QColor base = m_style.active() ? palette().color(QPalette::Active, QPalette::Highlight)
                                         : palette().color(QPalette::PlaceholderText);
    const QColor color = brightened(base, iconButtonBrightness(isDown(), isDark(palette()), m_style.active()));
    // A window that is not visible counts as active, so a button rendered before its window is
    // shown is not faded.
    const bool windowActive = !window() || window()->isActiveWindow() || !window()->isVisible();
    painter.setOpacity(iconButtonOpacity(windowActive) * (isEnabled() ? 1.0 : m_disabledOpacity));
    const int side = symbolSide();
    drawSymbol(painter, shownSymbol(), QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), color);
    if (hasFocus()) {
        // The focus frame is drawn at full strength, even when the symbol is faded.
        painter.setOpacity(1.0);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Set by hand, since a style may leave the frame out when this state is missing.
        focus.state |= QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void IconButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    // The symbol fades with its window.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace vorn
