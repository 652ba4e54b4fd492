#include "VornTrevani/ShellViews/WelcomeControls.h"

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QPainter>
#include <QPainterPath>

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
    const QColor window = palette.color(QPalette::Window);
    return window.lightness() > 128 ? window.darker(110) : window.lighter(140);
}

} // namespace

WelcomeButton::WelcomeButton(const QString& title, const QIcon& icon, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setIcon(icon);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
}

QSize WelcomeButton::sizeHint() const
{
    const QFontMetrics metrics(titleFont(*this));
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
    const QRect textRect(iconRect.right() + 1 + spacing, 0, width() - iconRect.right() - spacing - horizontalPadding, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

SlackLinkButton::SlackLinkButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(tr("Join our Slack Community"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setAccessibleName(text());
}

QColor SlackLinkButton::titleColor() const
{
    return m_isHovered ? palette().color(QPalette::WindowText) : palette().color(QPalette::PlaceholderText);
}

QSize SlackLinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 4};
}

void SlackLinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(titleColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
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
    if (m_isHovered == hovered)
        return;
    m_isHovered = hovered;
    update();
    emit hoveredChanged();
}

} // namespace vorn
