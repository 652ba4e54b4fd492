/*
 * Remembers the row under a context menu request before the base class handles the event; a
 * request over empty space clears it.
 */
#include "VornTrevani/ControlsViews/ClickedCollectionView.h"

#include <QContextMenuEvent>

namespace vorn {

ClickedCollectionView::ClickedCollectionView(QWidget* parent)
    : QListView(parent)
{
}

void ClickedCollectionView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    m_clickedIndex = index.isValid() ? std::optional<int>(index.row()) : std::nullopt;
    QListView::contextMenuEvent(event);
}

} // namespace vorn
