/*
 * Shows the chart's structure as a tree and turns clicks, keys, drags and menu choices into
 * signals, leaving the chart itself to the listener. New rows arrive through reload(), which
 * resets the model and then lets rebuildTree() restore expansion and selectItem() restore the
 * selection that the reset dropped. Three flags keep the view's own work from passing for the
 * user's: m_isResetting and m_isSyncingSelection silence elementSelected, and m_isRebuilding stops
 * expansion from being remembered. While a name is being edited, a reload waits in m_pendingItems
 * until closeEditor() runs it.
 */
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"

#include "VornTrevani/ExplorationViews/ExplorationStructureCellDelegate.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace vorn {

ExplorationStructureView::ExplorationStructureView(QWidget* parent)
    : QTreeView(parent)
    , m_model(new ExplorationStructureModel(this))
{
    setObjectName(QStringLiteral("ExplorationStructureOutline"));
    setAccessibleName(tr("Chart structure"));
    // Must come before the selectionModel() connection below: setting a model gives the view a new
    // selection model.
    setModel(m_model);
    auto* delegate = new ExplorationStructureCellDelegate(this);
    setItemDelegate(delegate);
    setHeaderHidden(true);
    setIndentation(14);
    setUniformRowHeights(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens the editor by itself; beginRenaming() is the way in, so its checks
    // cover each rename.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    // Rows move within this outline only.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);

    // Told once the editor has closed: the rename reloads the outline.
    connect(
        m_model, &ExplorationStructureModel::renameRequested, this,
        [this](const std::string& id, const QString& text) {
            emit renameRequested(id, text);
            // After the listener has handled the name, so the keyboard goes on working in the
            // outline.
            setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    // The drop has already reset the model. Expansion and selection are put back on the moved row
    // before the listener hears of the order, since it may answer with a reload that reads the
    // selection.
    connect(m_model, &ExplorationStructureModel::rowDropped, this,
        [this](const std::string& id, const std::vector<std::string>& order) {
            rebuildTree(id);
            emit reorderRequested(order);
        });
    connect(delegate, &ExplorationStructureCellDelegate::visibilityToggled, this,
        [this](const QModelIndex& index, bool visible) {
            if (const StructureNode* node = m_model->node(index))
                emit visibilityRequested(node->id, visible);
        });
    // A reset clears the selection; the rebuild that follows puts it back.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_isResetting = true; });
    // Slots run in the order they were connected, and setModel() connected the view's own reset
    // handling earlier, so the flag is still up while that handling clears the selection.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_isResetting = false; });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_isSyncingSelection && !m_isResetting)
            emit elementSelected(selectedNodeId());
    });
    // Only items that start collapsed are tracked, so the set holds the exceptions the user made.
    // It stores ids rather than indexes, because ids survive a model reset.
    auto remember = [this](const QModelIndex& index, bool expanded) {
        const StructureNode* node = m_model->node(index);
        if (m_isRebuilding || !node || !node->collapsesByDefault)
            return;
        if (expanded)
            m_userExpandedIds.insert(node->id);
        else
            m_userExpandedIds.erase(node->id);
    };
    connect(this, &QTreeView::expanded, this, [remember](const QModelIndex& index) { remember(index, true); });
    connect(this, &QTreeView::collapsed, this, [remember](const QModelIndex& index) { remember(index, false); });
    rebuildTree(std::nullopt);
}

void ExplorationStructureView::reload(const std::vector<chart::ChartItem>& items)
{
    // Rebuilding the rows now would take the editor, and the name typed in
    // it, away: the reload waits until the name is committed or cancelled.
    if (state() == QAbstractItemView::EditingState) {
        // A later reload overwrites an earlier waiting one, so only the newest items are shown
        // when the editor closes.
        m_pendingItems = items;
        return;
    }
    m_pendingItems.reset();
    // Read before the reset, which empties the selection.
    const auto selected = selectedNodeId();
    m_model->setItemNodes(makeStructureItemNodes(items));
    rebuildTree(selected);
}

// Expects rows that were just replaced, with the view's expansion lost. Passing no id leaves
// nothing selected.
void ExplorationStructureView::rebuildTree(const std::optional<std::string>& selecting)
{
    m_isRebuilding = true;
    const QModelIndex root = m_model->rootIndex();
    expand(root);
    for (int row = 0; row < m_model->rowCount(root); ++row) {
        const QModelIndex index = m_model->index(row, 0, root);
        const StructureNode* node = m_model->node(index);
        if (node->children.empty())
            continue;
        // An item that collapses by default stays shut (false || false) until its id is in
        // m_userExpandedIds (false || true). Other items open at each rebuild, even if the user
        // had closed them.
        setExpanded(index, !node->collapsesByDefault || m_userExpandedIds.contains(node->id));
    }
    m_isRebuilding = false;
    // Runs with m_isRebuilding down, so an item that is opened to show its selected part is
    // remembered as expanded and stays open in later rebuilds.
    selectItem(selecting);
}

void ExplorationStructureView::updateWarnings(const std::vector<StructureWarning>& warnings)
{
    auto grouped = groupWarningsByItemId(warnings);
    // Equal warnings stop here, which spares a change signal for every level of the tree.
    if (grouped == m_model->warnings())
        return;
    m_model->setWarnings(std::move(grouped));
}

// A part's id starts with its item's id and "::". For "bar1::label" without a row, the fallback
// takes the 4 characters before the separator and looks up "bar1". An id without a separator gives
// an invalid index.
QModelIndex ExplorationStructureView::findRow(const std::string& id, bool fallBackToItem) const
{
    QModelIndex index = m_model->indexOfId(id);
    if (!index.isValid() && fallBackToItem)
        if (const size_t at = id.find("::"); at != std::string::npos)
            index = m_model->indexOfId(id.substr(0, at));
    return index;
}

void ExplorationStructureView::selectItem(const std::optional<std::string>& id)
{
    // Up for the whole method, the clearing included: a selection set from code must not come back
    // to the listener as the user's choice. Each return has to lower it again.
    m_isSyncingSelection = true;
    const QModelIndex index = id ? findRow(*id, true) : QModelIndex();
    if (!index.isValid()) {
        clearSelection();
        m_isSyncingSelection = false;
        return;
    }
    // A part's item row opens so the part shows.
    if (const QModelIndex parent = index.parent(); parent.isValid() && parent != m_model->rootIndex())
        expand(parent);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    m_isSyncingSelection = false;
}

void ExplorationStructureView::beginRenaming(const std::string& id)
{
    // No fallback here: if a part's row is gone, renaming its item instead would change the wrong
    // name.
    const QModelIndex index = findRow(id, false);
    const StructureNode* node = m_model->node(index);
    if (!node || !node->isRenamable)
        return;
    selectItem(id);
    if (state() != QAbstractItemView::EditingState)
        edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

const StructureNode* ExplorationStructureView::selectedNode() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->node(rows.front());
}

std::optional<std::string> ExplorationStructureView::selectedNodeId() const
{
    const StructureNode* node = selectedNode();
    return node ? std::optional(node->id) : std::nullopt;
}

std::optional<std::string> ExplorationStructureView::selectedDuplicableId() const
{
    const StructureNode* node = selectedNode();
    return node && node->isDuplicable ? std::optional(node->id) : std::nullopt;
}

std::optional<std::string> ExplorationStructureView::selectedRenamableId() const
{
    const StructureNode* node = selectedNode();
    return node && node->isRenamable ? std::optional(node->id) : std::nullopt;
}

std::optional<std::string> ExplorationStructureView::selectedDeletableId() const
{
    const StructureNode* node = selectedNode();
    return node && node->isDeletable ? std::optional(node->id) : std::nullopt;
}

// Keys and edit commands both end here, so the selected row's permissions are checked once for
// both. Delete, duplicate and copy do nothing without a fitting row, paste needs no row and sends
// no id, and rename stays inside the view until a name is committed.
void ExplorationStructureView::runKeyAction(StructureItemKeyAction action)
{
    switch (action) {
    case StructureItemKeyAction::delete_:
        if (const auto id = selectedDeletableId())
            emit keyActionRequested(action, id);
        break;
    case StructureItemKeyAction::duplicate:
    case StructureItemKeyAction::copy:
        if (const auto id = selectedDuplicableId())
            emit keyActionRequested(action, id);
        break;
    case StructureItemKeyAction::paste:
        emit keyActionRequested(action, std::nullopt);
        break;
    case StructureItemKeyAction::rename:
        if (const auto id = selectedRenamableId())
            beginRenaming(*id);
        break;
    }
}

void ExplorationStructureView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    // The base class comes first, so the view has left its editing state and reload() does not put
    // the items off again. The exchange empties m_pendingItems beforehand: should the hint have
    // opened another editor, reload() can store them anew.
    if (auto items = std::exchange(m_pendingItems, std::nullopt))
        reload(*items);
}

bool ExplorationStructureView::event(QEvent* event)
{
    // F2 renames the outline's row, never something elsewhere in the window.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver F2 as an ordinary key press, which
        // keyPressEvent() turns into a rename, instead of triggering a window shortcut. During
        // editing the key is left alone.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && state() != QAbstractItemView::EditingState) {
            event->accept();
            return true;
        }
    }
    return QTreeView::event(event);
}

void ExplorationStructureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const StructureNode* node = m_model->node(indexAt(event->position().toPoint()));
    if (event->button() == Qt::LeftButton && node && node->isRenamable) {
        // The base class is skipped, so a double-click that renames does not also expand or
        // collapse the row.
        beginRenaming(node->id);
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void ExplorationStructureView::keyPressEvent(QKeyEvent* event)
{
    if (state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runKeyAction(StructureItemKeyAction::rename);
            // Accepted even if the selected row cannot be renamed, so the key does not travel on
            // to a parent widget.
            event->accept();
            return;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            runKeyAction(StructureItemKeyAction::delete_);
            event->accept();
            return;
        default:
            break;
        }
    }
    // Enter on the number pad carries KeypadModifier and so fails the NoModifier test above.
    if (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter) {
        runKeyAction(StructureItemKeyAction::rename);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ExplorationStructureView::dragMoveEvent(QDragMoveEvent* event)
{
    // The item view keeps drawing the line of the last place that took the
    // drop while the pointer is over one that does not: the line shows only
    // where the row would land.
    setDropIndicatorShown(true);
    QTreeView::dragMoveEvent(event);
    if (!event->isAccepted()) {
        setDropIndicatorShown(false);
        viewport()->update();
    }
}

void ExplorationStructureView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const StructureNode* node = m_model->node(index);
    if (!node || !node->isReorderable || !m_menuProvider) {
        event->ignore();
        return;
    }
    // A copy, because the selection change below is reported and a listener may reload the rows,
    // which would free the node.
    const std::string id = node->id;
    if (!selectionModel()->isSelected(index))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect); // reported as a user's choice
    // The provider hands over the menu: it is deleted when this method returns, after exec() has
    // closed it.
    std::unique_ptr<QMenu> menu(m_menuProvider(id));
    if (!menu || menu->isEmpty())
        return;
    menu->exec(event->globalPos());
    event->accept();
}

// Says which commands belong to the outline at all, whatever is selected; canPerform() says
// whether one would work now.
bool ExplorationStructureView::respondsTo(EditCommand command) const
{
    return command == EditCommand::copy || command == EditCommand::paste || command == EditCommand::delete_
        || command == EditCommand::duplicate;
}

bool ExplorationStructureView::canPerform(EditCommand command) const
{
    switch (command) {
    case EditCommand::copy:
    case EditCommand::duplicate:
        return selectedDuplicableId().has_value();
    case EditCommand::delete_:
        return selectedDeletableId().has_value();
    case EditCommand::paste:
        // Without a callback, paste counts as available.
        return !m_pasteAvailable || m_pasteAvailable();
    default:
        return false;
    }
}

void ExplorationStructureView::perform(EditCommand command)
{
    switch (command) {
    case EditCommand::copy: runKeyAction(StructureItemKeyAction::copy); break;
    case EditCommand::paste: runKeyAction(StructureItemKeyAction::paste); break;
    case EditCommand::delete_: runKeyAction(StructureItemKeyAction::delete_); break;
    case EditCommand::duplicate: runKeyAction(StructureItemKeyAction::duplicate); break;
    default: break;
    }
}

void ExplorationStructureView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    const QModelIndex current = currentIndex();
    // The ring is drawn only if no visible selected row shows where the focus is. clearSelection()
    // can leave a current index that is not selected, and a row inside a collapsed item has no
    // valid rectangle, so being current is not enough. It is painted after the rows, so it lies on
    // top.
    if (hasFocus() && !(current.isValid() && selectionModel()->isSelected(current) && visualRect(current).isValid()))
        paintFocusRing(*viewport(), *this);
}

} // namespace vorn
