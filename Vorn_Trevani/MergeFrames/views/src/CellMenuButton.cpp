#include "VornTrevani/MergeFramesViews/CellMenuButton.h"

#include <QTableWidget>
#include <QToolButton>

namespace vorn {

QToolButton* reusedCellButton(QTableWidget& table, int row, int column)
{
    if (auto* button = qobject_cast<QToolButton*>(table.cellWidget(row, column)))
        return button;
    if (!table.item(row, column))
        table.setItem(row, column, new QTableWidgetItem);
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    table.setCellWidget(row, column, button);
    return button;
}

} // namespace vorn
