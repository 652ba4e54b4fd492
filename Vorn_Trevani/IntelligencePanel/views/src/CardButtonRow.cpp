/*
 * Places pill buttons side by side from the left, 28 pixels high with 8 between them. addButton
 * makes the row their parent and resizes it, and that resize brings the resizeEvent that positions
 * them.
 */
#include "VornTrevani/IntelligencePanelViews/CardButtonRow.h"

#include "VornTrevani/IntelligencePanelViews/StackableView.h"

namespace vorn {

CardButtonRow::CardButtonRow(QWidget* parent)
    : QWidget(parent)
{
}

PillButton* CardButtonRow::addButton(const QString& title, CardColor fill, CardColor titleColor, const QString& objectName)
{
    auto* button = new PillButton(title, fill, titleColor, this);
    button->setObjectName(objectName);
    button->setAccessibleName(title);
    m_buttons.push_back(button);
    resize(sizeHint());
    return button;
}

bool CardButtonRow::activateReturnButton()
{
    // The null test comes first, as the later ones read the button. False means that nothing was
    // clicked.
    if (!m_returnButton || !m_returnButton->isEnabled() || !isVisible() || widgetAlpha(this) < 0.5)
        return false;
    m_returnButton->click();
    return true;
}

void CardButtonRow::setButtonsEnabled(bool enabled)
{
    for (PillButton* button : m_buttons)
        button->setEnabled(enabled);
}

QSize CardButtonRow::sizeHint() const
{
    int width = 0;
    for (const PillButton* button : m_buttons)
        width += button->sizeHint().width();
    // Buttons 80 and 100 wide give 188. The cast to int precedes the subtraction, so an empty row
    // counts 0 gaps.
    width += 8 * std::max<int>(0, static_cast<int>(m_buttons.size()) - 1);
    return {width, 28};
}

void CardButtonRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    int x = 0;
    for (PillButton* button : m_buttons) {
        const int w = button->sizeHint().width();
        button->setGeometry(x, 0, w, 28);
        x += w + 8;
    }
}

} // namespace vorn
