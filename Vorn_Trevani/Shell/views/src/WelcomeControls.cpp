/*
 * Two push controls drawn by hand: a wide button with an icon and a title, and a small text link.
 * Both take their text from QAbstractButton, so sizeHint and paintEvent measure and draw the same
 * string in the same font. Both turn a plain Return or Enter into an animated click and share one
 * helper for the focus ring. The link also keeps a hover flag, set by enter and leave events,
 * which helps pick its text colour.
 */
#include "VornTrevani/ShellViews/WelcomeControls.h"

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vorn {

namespace {

constexpr int iconSide = 16;
constexpr int spacing = 12;
constexpr int verticalPadding = 10;
constexpr int horizontalPadding = 8;
constexpr qreal cornerRadius = 6;

// Sizes are in the design's points, one to a logical pixel.
QFont titleFont(const QWidget& widget)
{
    QFont font = widget.font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The field behind a welcome button: the palette's colour for a selection
// that does not have the focus, as a button at rest shows it.
QColor fieldColor(const QPalette& palette)
{
    // Moves away from the window's own shade so the field shows in light and dark themes: a grey
    // of 240 is darkened to about 218, a grey of 50 lightened to 70.
    const QColor window = palette.color(QPalette::Window);
    return window.lightness() > 128 ? window.darker(110) : window.lighter(140);
}

// The ring a control with the keyboard shows, in the selection colour.
void drawFocusRing(QPainter& painter, const QRectF& bounds, qreal radius, const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.color(QPalette::Active, QPalette::Highlight), 2));
    // The pen is 2 wide and centred on its path, so an inset of 1 keeps the whole stroke inside
    // bounds, where the widget would otherwise clip it.
    painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace

WelcomeButton::WelcomeButton(const QString& title, const QIcon& icon, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setIcon(icon);
    // Tab reaches each action; Space or Return presses it.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    // Takes the width the layout offers but keeps to the height from sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
}

QSize WelcomeButton::sizeHint() const
{
    const QFontMetrics metrics(titleFont(*this));
    // The taller of icon and text sets the height: a 15 pixel line gives 16 + 2 * 10 = 36.
    const int height = std::max(iconSide, metrics.height()) + 2 * verticalPadding;
    return {horizontalPadding * 2 + iconSide + spacing + textWidth(titleFont(*this), text()), height};
}

void WelcomeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath field;
    field.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    QColor background = fieldColor(palette());
    if (isDown())
        background = background.darker(115);
    painter.fillPath(field, background);

    const QRect iconRect(horizontalPadding, (height() - iconSide) / 2, iconSide, iconSide);
    icon().paint(&painter, iconRect);
    painter.setFont(titleFont(*this));
    painter.setPen(palette().color(QPalette::WindowText));
    // QRect::right() is the last pixel inside, 8 + 16 - 1 = 23, hence the + 1: the text starts at
    // 36.
    const QRect textRect(iconRect.right() + 1 + spacing, 0, width() - iconRect.right() - spacing - horizontalPadding, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus())
        drawFocusRing(painter, QRectF(rect()), cornerRadius, palette());
}

void WelcomeButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // The click comes a moment later, once the button has shown itself pressed, not within
        // this call.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

SlackLinkButton::SlackLinkButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(tr("Join our Slack Community"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setAccessibleName(text());
}

QColor SlackLinkButton::titleColor() const
{
    return m_isHovered || hasFocus() ? palette().color(QPalette::WindowText) : palette().color(QPalette::PlaceholderText);
}

QSize SlackLinkButton::sizeHint() const
{
    // Room for the focus ring around the text.
    const QFontMetricsF metrics(font());
    // Rounded up so a fractional width does not cut the last letter: 120.2 becomes 121, plus 5 on
    // each side.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 10, int(std::ceil(metrics.height())) + 6};
}

void SlackLinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(titleColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus())
        drawFocusRing(painter, QRectF(rect()), 3, palette());
}

void SlackLinkButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SlackLinkButton::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void SlackLinkButton::leaveEvent(QEvent* event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void SlackLinkButton::setHovered(bool hovered)
{
    // A repeat of the same state neither repaints nor signals.
    if (m_isHovered == hovered)
        return;
    // Set before the signal so that a slot asking for titleColor gets the new colour.
    m_isHovered = hovered;
    update();
    emit hoveredChanged();
}

} // namespace vorn
