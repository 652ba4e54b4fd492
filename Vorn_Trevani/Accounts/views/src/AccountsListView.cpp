/*
 * Lists the external accounts with single selection, animates the rows that are connecting and
 * lets rows be dragged within the list. A model reset or data change makes the view look for a
 * connecting row, and a timer runs only while there is one, passing the angle to the delegate and
 * repainting. Drags from elsewhere are turned away, and a drop is handed to the model.
 */
#include "VornTrevani/AccountsViews/AccountsListView.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"
#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/Accounts/ExternalAccountsModel.h"
#include "VornTrevani/AccountsViews/AccountRowDelegate.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>

namespace vorn {

AccountsListView::AccountsListView(QWidget* parent)
    : QListView(parent)
    , m_delegate(new AccountRowDelegate(this))
{
    setObjectName(QStringLiteral("accountsList"));
    setAccessibleName(tr("External accounts"));
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    // A step of 18 degrees each 50 ms makes 20 steps, so a full turn takes one second.
    m_spin.setInterval(50);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 18) % 360;
        m_delegate->setSpinnerAngle(m_angle);
        viewport()->update();
    });
}

void AccountsListView::setModel(QAbstractItemModel* model)
{
    // Comes first, because updateSpinning below reads the rows through model().
    QListView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &AccountsListView::updateSpinning);
    connect(model, &QAbstractItemModel::dataChanged, this, &AccountsListView::updateSpinning);
    updateSpinning();
}

void AccountsListView::updateSpinning()
{
    bool connecting = false;
    // Stops at the first connecting row, since one is enough to need the timer. The check of
    // model() makes a view without a model count as having none.
    for (int row = 0; model() && row < model()->rowCount() && !connecting; ++row)
        connecting = model()->index(row, 0).data(ExternalAccountsModel::statusRole).toInt() == int(AccountStatus::connecting);
    // Starting a running timer again would restart its interval, so a quick series of data changes
    // could hold the spinner still.
    if (connecting && !m_spin.isActive())
        m_spin.start();
    else if (!connecting)
        m_spin.stop();
}

int AccountsListView::rowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void AccountsListView::startDrag(Qt::DropActions)
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !model())
        return;
    // The caller owns this data until setMimeData passes it to the drag.
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The row itself follows the pointer.
    const QRect row = visualRect(indexes.first());
    // The pixmap is sized in device pixels: a 300 by 44 row at ratio 2 gets 600 by 88. Setting the
    // ratio lets the delegate paint in the row's usual coordinates.
    QPixmap picture(row.size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // The pixmap holds just this row, so the row is painted at the origin and not at its place
        // in the viewport.
        option.rect = QRect(QPoint(0, 0), row.size());
        option.state |= QStyle::State_Selected;
        m_delegate->paint(&painter, option, indexes.first());
    }
    drag->setPixmap(picture);
    // Keeps the picture under the pointer where it was grabbed: a pointer at (50, 100) over a row
    // starting at (0, 88) gives (50, 12).
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - row.topLeft());
    // The move is the model's request: nothing is removed here afterwards.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void AccountsListView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag from another widget, or from another program, where the source is null, is ignored
    // here and likewise on move and drop.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
}

void AccountsListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
}

void AccountsListView::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // Straight to the model's drop (a list view would first try to move the
    // rows itself, which this model leaves to the manager).
    QAbstractItemView::dropEvent(event);
}

void AccountsListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // An empty list with the keyboard has no row to show it on.
    paintFocusOfEmptyView(*this);
}

} // namespace vorn
