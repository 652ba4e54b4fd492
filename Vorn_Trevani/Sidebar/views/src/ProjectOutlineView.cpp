#include "VornTrevani/SidebarViews/ProjectOutlineView.h"

#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Sidebar/ProjectOutline.h"
#include "VornTrevani/Sidebar/ProjectOutlineModel.h"
#include "VornTrevani/Sidebar/SidebarNavigationMenu.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vorn {

namespace {

// Draws each row's symbol in the text colour and tells the outline while a
// name is being edited, so that the tree stands still under the editor.
class OutlineRowDelegate final : public QStyledItemDelegate {
public:
    OutlineRowDelegate(ProjectOutline& outline, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_outline(&outline)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_outline)
            m_outline->setEditing(true);
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        QStyledItemDelegate::destroyEditor(editor, index);
        if (m_outline)
            m_outline->setEditing(false);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString symbol = index.data(ProjectOutlineModel::IconNameRole).toString();
        if (symbol.isEmpty())
            return;
        const bool selected = option->state & QStyle::State_Selected;
        const QColor color = option->palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        option->icon = symbolIcon(symbol, color);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(16, 16);
    }

private:
    QPointer<ProjectOutline> m_outline;
};

Uuid idOf(const QModelIndex& index)
{
    const ProjectNavigationNode* node = ProjectOutlineModel::nodeOf(index);
    return node ? node->id() : Uuid();
}

} // namespace

ProjectOutlineView::ProjectOutlineView(ProjectOutline& outline, QWidget* parent)
    : QTreeView(parent)
    , m_outline(&outline)
{
    setObjectName(QStringLiteral("ProjectOutline"));
    setAccessibleName(tr("Project outline"));
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    setIndentation(levelIndent);
    // The thin scroller floats over the rows: the narrow pane keeps its width
    // for names.
    new OverlayScroller(*this);
    setModel(outline.model());
    setSelectionModel(outline.selectionModel());
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setItemDelegate(new OutlineRowDelegate(outline, this));
    // Renaming starts from Return, F2 or the menu; a double-click opens.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setExpandsOnDoubleClick(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::CustomContextMenu);

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (m_outline)
            m_outline->setExpanded(idOf(index), true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (m_outline)
            m_outline->setExpanded(idOf(index), false);
    });
    connect(&outline, &ProjectOutline::expansionRequested, this,
        [this](const QModelIndex& index, bool expand) { setExpanded(index, expand); });
    // The outline made the row current and chose the rows; the view only
    // shows it (its own setCurrentIndex would select that row alone).
    connect(&outline, &ProjectOutline::scrollRequested, this, [this](const QModelIndex& index) { scrollTo(index); });
    connect(&outline, &ProjectOutline::editRequested, this, [this](const QModelIndex& index) {
        setCurrentIndex(index);
        edit(index);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const ProjectNavigationNode* node = ProjectOutlineModel::nodeOf(index);
        if (!m_outline || !node)
            return;
        if (node->isFolder())
            setExpanded(index, !isExpanded(index));
        else
            m_outline->openItem(node->id());
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        QMenu* menu = makeContextMenu(position);
        if (!menu)
            return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(position));
    });
}

QMenu* ProjectOutlineView::makeContextMenu(const QPoint& position)
{
    if (!m_outline)
        return nullptr;
    const ProjectNavigationNode* clicked = ProjectOutlineModel::nodeOf(indexAt(position));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ProjectOutlineMenu"));
    fillMenu(*menu, m_outline->menu().configure(clicked));
    return menu;
}

void ProjectOutlineView::fillMenu(QMenu& menu, const std::vector<SidebarMenuEntry>& entries)
{
    for (const SidebarMenuEntry& entry : entries) {
        if (entry.separatorBefore && !menu.isEmpty())
            menu.addSeparator();
        if (!entry.submenu.empty()) {
            QMenu* submenu = menu.addMenu(entry.title);
            submenu->setEnabled(entry.enabled);
            fillMenu(*submenu, entry.submenu);
            continue;
        }
        QAction* action = menu.addAction(entry.title);
        action->setEnabled(entry.enabled);
        const SidebarMenuAction which = entry.action;
        connect(action, &QAction::triggered, this, [this, which] {
            if (m_outline)
                m_outline->menu().perform(which);
        });
    }
}

bool ProjectOutlineView::respondsTo(EditCommand command) const
{
    return command == EditCommand::duplicate || command == EditCommand::delete_;
}

bool ProjectOutlineView::canPerform(EditCommand command) const
{
    if (!m_outline || state() == QAbstractItemView::EditingState)
        return false;
    const std::vector<ProjectNavigationNode*> selected = m_outline->selectedNodes();
    if (command == EditCommand::delete_)
        return !selected.empty();
    if (command != EditCommand::duplicate)
        return false;
    return std::any_of(selected.begin(), selected.end(),
        [](const ProjectNavigationNode* node) { return node->item.type == DocumentItemType::Frame; });
}

void ProjectOutlineView::perform(EditCommand command)
{
    if (!m_outline)
        return;
    if (command == EditCommand::duplicate)
        m_outline->duplicateSelectedFrames();
    else if (command == EditCommand::delete_)
        deleteSelection();
}

void ProjectOutlineView::deleteSelection()
{
    const std::vector<Uuid> selected = m_outline->selectedIds();
    m_outline->deleteItems(std::set<Uuid>(selected.begin(), selected.end()));
}

void ProjectOutlineView::keyPressEvent(QKeyEvent* event)
{
    if (!m_outline || state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // A choice the outline made itself (the row of the tab shown, a new
    // copy) is where Shift and an arrow widen from, as a click there would
    // be: the view's own anchor may still be an older row.
    const bool widens = event->modifiers().testFlag(Qt::ShiftModifier)
        && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_Home || event->key() == Qt::Key_End
            || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown);
    if (widens && currentIndex().isValid()) {
        const QModelIndexList chosen = selectionModel()->selectedRows();
        if (chosen.size() == 1 && chosen.front() == currentIndex().siblingAtColumn(0)) {
            // Made current again as a plain choice (the view reads the
            // modifiers held, Shift now, without a single selection), which
            // makes it the view's anchor; the row stays chosen alone.
            setSelectionMode(QAbstractItemView::SingleSelection);
            setCurrentIndex(currentIndex());
            setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (currentIndex().isValid()) {
            m_outline->beginRenaming(idOf(currentIndex()));
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The outline's key, whatever it finds to delete: with nothing
        // selected it does nothing, and nothing around the outline acts.
        deleteSelection();
        event->accept();
        return;
    default: break;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace vorn
