/*
 * Wraps one borderless QToolButton in a fixed 20 by 20 widget and redraws its symbol when the
 * image name or the color changes. Both setters store their value and then call refresh(), which
 * builds the icon from the two together. A click runs the stored action with this widget as its
 * argument.
 */
#include "VornTrevani/FrameViewViews/DataFrameHeaderButton.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QToolButton>

namespace vorn {

DataFrameHeaderButton::DataFrameHeaderButton(QString image, QColor color, QString helpText,
    QString accessibilityIdentifier, Action action, QWidget* parent)
    : QWidget(parent)
    , m_image(std::move(image))
    , m_color(color)
    , m_helpText(std::move(helpText))
    , m_action(std::move(action))
{
    setFixedSize(20, 20);
    m_button = new QToolButton(this);
    m_button->setObjectName(accessibilityIdentifier);
    // The identifier names the object; a person hears what the button does.
    m_button->setAccessibleName(m_helpText);
    m_button->setAutoRaise(true);
    // Tab reaches it; a ring shows while it has the keyboard.
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setToolTip(m_helpText);
    // A 16-pixel icon in the 20-pixel square leaves 2 pixels on each side, room for the 1-pixel
    // focus ring.
    m_button->setIconSize(QSize(16, 16));
    m_button->setGeometry(0, 0, 20, 20);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"
                                           " QToolButton:focus { border: 1px solid palette(highlight); border-radius: 4px; }"));
    // The action may be empty; the click then does nothing.
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (m_action)
            m_action(*this);
    });
    refresh();
}

void DataFrameHeaderButton::setImage(const QString& image)
{
    m_image = image;
    refresh();
}

void DataFrameHeaderButton::setColor(const QColor& color)
{
    m_color = color;
    refresh();
}

void DataFrameHeaderButton::refresh()
{
    m_button->setIcon(symbolIcon(m_image, m_color));
    m_button->update();
}

} // namespace vorn
