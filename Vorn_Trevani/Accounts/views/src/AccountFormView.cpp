/*
 * Lays out a form as a grid of right-aligned captions, fixed-width fields and a third column that
 * stretches to take up the spare width. Rows and separators draw their numbers from one counter,
 * so the number addRow returns is the key that caption, setRowVisible and isRowVisible expect
 * later.
 */
#include "VornTrevani/AccountsViews/AccountFormView.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace vorn {

AccountFormView::AccountFormView(QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(10);
    m_grid->setColumnStretch(2, 1);
}

int AccountFormView::addRow(const QString& caption, QWidget* field, int width)
{
    // Separators use up numbers too: a field, a separator and another field get rows 0, 1 and 2.
    const int row = m_rows++;
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(field);
    field->setParent(this);
    field->setFixedWidth(width);
    m_grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return row;
}

void AccountFormView::addSeparator()
{
    const int row = m_rows++;
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setContentsMargins(0, 6, 0, 6);
    m_grid->addWidget(line, row, 0, 1, 3);
}

QLabel* AccountFormView::caption(int row) const
{
    QLayoutItem* item = m_grid->itemAtPosition(row, 0);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// Hiding leaves the widgets in the grid, so the other rows keep their numbers.
void AccountFormView::setRowVisible(int row, bool visible)
{
    for (int column = 0; column < 2; ++column)
        if (QLayoutItem* item = m_grid->itemAtPosition(row, column); item && item->widget())
            item->widget()->setVisible(visible);
}

bool AccountFormView::isRowVisible(int row) const
{
    // Asks isHidden and not isVisible, so a row still counts as visible while the form around it
    // is not on screen.
    QLayoutItem* item = m_grid->itemAtPosition(row, 1);
    return item && item->widget() && !item->widget()->isHidden();
}

} // namespace vorn
