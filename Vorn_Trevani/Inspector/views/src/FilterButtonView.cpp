/*
 * A tool button whose menu offers a list of sort options and checks the chosen one. Choosing an
 * entry stores it, refreshes the icon and the menu, and then emits optionSelected, while
 * setSelectedOption alone changes the display without a signal.
 */
#include "VornTrevani/InspectorViews/FilterButtonView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Inspector/ColumnComposition.h"

#include <QEvent>
#include <QMenu>

namespace vorn {

FilterButtonView::FilterButtonView(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("SortColumnsButton"));
    setAutoRaise(true);
    setFixedSize(24, 24);
    setIconSize(QSize(14, 14));
    setAccessibleName(tr("Sort columns"));
    setToolTip(tr("Sort columns"));
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton { border-radius: 4px; } QToolButton::menu-indicator { image: none; width: 0; }"
                                 " QToolButton:focus { border: 1px solid palette(highlight); }"));
    m_menu = new QMenu(this);
    rebuildMenu();
    updateButtonAppearance();
}

void FilterButtonView::setMenuItems(QStringList items)
{
    m_items = std::move(items);
    rebuildMenu();
}

void FilterButtonView::setSelectedOption(const QString& option)
{
    m_selected = option;
    updateButtonAppearance();
    rebuildMenu();
}

// Unlike setSelectedOption, this tells listeners, with an empty string for no choice.
void FilterButtonView::clearFilterSelected()
{
    setSelectedOption(QString());
    emit optionSelected(QString());
}

// Builds the actions anew from m_items, so the check mark follows m_selected. A selection that
// matches no title leaves all of them unchecked.
void FilterButtonView::rebuildMenu()
{
    m_menu->clear();
    for (const QString& title : std::as_const(m_items)) {
        QAction* action = m_menu->addAction(title);
        action->setCheckable(true);
        action->setChecked(title == m_selected);
        connect(action, &QAction::triggered, this, [this, title] {
            setSelectedOption(title);
            emit optionSelected(title);
        });
    }
    // With no items a click does nothing.
    setMenu(m_items.isEmpty() ? nullptr : m_menu);
}

void FilterButtonView::updateButtonAppearance()
{
    // An empty selection and the title of ColumnSortOrder::none both count as unsorted and keep
    // the icon grey.
    m_tinted = !m_selected.isEmpty() && m_selected != sortOrderTitle(ColumnSortOrder::none);
    const QColor color = palette().color(m_tinted ? QPalette::Highlight : QPalette::PlaceholderText);
    setIcon(symbolIcon(QStringLiteral("arrow.up.arrow.down"), color, QSize(14, 14)));
}

void FilterButtonView::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    // The colour is drawn into the icon, so a new palette needs a new icon.
    if (event->type() == QEvent::PaletteChange)
        updateButtonAppearance();
}

} // namespace vorn
