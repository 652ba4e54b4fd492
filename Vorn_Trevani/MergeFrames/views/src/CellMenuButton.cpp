/*
 * Makes cell buttons on demand and links those already present into one tab chain, so the buttons
 * must exist before the chain is built.
 */
#include "VornTrevani/MergeFramesViews/CellMenuButton.h"

#include <QTableWidget>
#include <QToolButton>

namespace vorn {

QToolButton* reusedCellButton(QTableWidget& table, int row, int column)
{
    if (auto* button = qobject_cast<QToolButton*>(table.cellWidget(row, column)))
        return button;
    // selectedItems() lists items and not cell widgets, so the cell needs an item for its row's
    // selection to be seen.
    if (!table.item(row, column))
        table.setItem(row, column, new QTableWidgetItem);
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    table.setCellWidget(row, column, button);
    return button;
}

void chainCellButtons(QTableWidget& table, QWidget* before, QWidget* after)
{
    table.setTabKeyNavigation(false);
    QWidget* previous = before;
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            if (QWidget* cell = table.cellWidget(row, column)) {
                // With both ends given, two rows of three buttons make seven links.
                if (previous)
                    QWidget::setTabOrder(previous, cell);
                previous = cell;
            }
    if (previous && after)
        QWidget::setTabOrder(previous, after);
}

} // namespace vorn
