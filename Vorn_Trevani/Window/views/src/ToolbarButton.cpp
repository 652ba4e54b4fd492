/*
 * Draws a flat tool button whose icon comes either from a ready picture or from a named symbol
 * painted in one colour. The constructor, both setters and palette changes all end in updateIcon,
 * which reads the stored fields, so a value must be stored before that call. A picture wins over
 * the symbol while it is set.
 */
#include "VornTrevani/WindowViews/ToolbarButton.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>

namespace vorn {

ToolbarButton::ToolbarButton(const QString& accessibilityIdentifier, const QString& image, int size,
                             std::function<void()> action, bool isEnabled, QWidget* parent)
    : QToolButton(parent)
    , m_image(image)
    , m_size(size)
{
    // The identifier names the object; the toolbar gives it its human name.
    setObjectName(accessibilityIdentifier);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(size, size));
    setEnabled(isEnabled);
    // The inactive window's colours are the active ones.
    QPalette palette = this->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Inactive, colorRole, palette.color(QPalette::Active, colorRole));
    }
    setPalette(palette);
    updateIcon();
    // An empty std::function throws when called, so a button without an action gets no connection.
    if (action)
        connect(this, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
}

void ToolbarButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateIcon();
}

void ToolbarButton::setImage(const QString& image, const QColor& tint)
{
    m_image = image;
    m_tint = tint;
    updateIcon();
}

void ToolbarButton::setPicture(const QIcon& picture)
{
    m_picture = picture;
    updateIcon();
}

void ToolbarButton::updateIcon()
{
    if (!m_picture.isNull())
        return setIcon(m_picture);
    // A default QColor is invalid, so without a tint the symbol follows the palette's button text.
    const QColor color = m_tint.isValid() ? m_tint : palette().color(QPalette::Active, QPalette::ButtonText);
    setIcon(symbolIcon(m_image, color, QSize(m_size, m_size)));
}

} // namespace vorn
