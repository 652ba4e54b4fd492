/*
 * Shows a row of icon buttons, one for each item, and marks the one whose key equals the
 * selection. A click only emits chosen() with the item's key; the mark moves when the owner
 * answers with setSelection(). The item and button lists run in parallel by index, so rebuild()
 * has to follow each change of the items.
 */
#include "VornTrevani/ControlsViews/CustomPicker.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>

namespace vorn {

CustomPicker::CustomPicker(int horizontalSpacing, QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(horizontalSpacing);
    m_layout->setAlignment(Qt::AlignCenter);
}

void CustomPicker::setItems(QList<CustomPickerItem> items)
{
    // An equal list keeps the existing buttons, and with them keyboard focus.
    if (items == m_items)
        return;
    m_items = std::move(items);
    rebuild();
}

void CustomPicker::setSelection(const QVariant& key)
{
    m_selection = key;
    updateLooks();
}

QToolButton* CustomPicker::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

// An invalid selection matches no item, not even one whose own key is invalid.
bool CustomPicker::isShownSelected(int index) const
{
    return index >= 0 && index < m_items.size() && m_selection.isValid() && m_items[index].key == m_selection;
}

void CustomPicker::rebuild()
{
    // Deleting a button also takes it out of the layout and drops its connection.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const CustomPickerItem& item = m_items[index];
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setFixedSize(buttonSide, buttonSide);
        button->setIconSize(QSize(symbolSide, symbolSide));
        button->setToolTip(item.helpText);
        button->setAccessibleName(item.helpText);
        button->setObjectName(item.accessibilityIdentifier);
        button->setCheckable(false);
        button->setFocusPolicy(Qt::TabFocus);
        // Copied for the lambda, since the item reference would dangle once the list is replaced.
        const QVariant key = item.key;
        connect(button, &QToolButton::clicked, this, [this, key] { emit chosen(key); });
        m_layout->addWidget(button);
        m_buttons.append(button);
    }
    updateLooks();
}

void CustomPicker::updateLooks()
{
    for (qsizetype index = 0; index < m_buttons.size(); ++index) {
        const bool selected = isShownSelected(int(index));
        const CustomPickerItem& item = m_items[index];
        // The selected-content colour for the chosen item, the secondary one otherwise.
        const QColor color = palette().color(selected ? QPalette::Highlight : QPalette::PlaceholderText);
        // The colour is rendered into the icon, which is why a palette change has to come back
        // through here.
        m_buttons[index]->setIcon(symbolIcon(selected ? item.iconOn : item.iconOff, color, QSize(symbolSide, symbolSide)));
        m_buttons[index]->setProperty("shownSelected", selected);
        // Assistive technology hears which one is chosen.
        m_buttons[index]->setAccessibleDescription(selected ? tr("Selected") : QString());
    }
}

void CustomPicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateLooks();
}

} // namespace vorn
