/*
 * Presents a tree of shared project nodes to Qt item views as one column of rows. An index carries
 * a raw node pointer, so moving between index and node needs no lookup, but it relies on the row
 * numbers stored in the nodes being current. Structural changes therefore run inside Qt's begin
 * and end notifications, with the top-level nodes renumbered before the end call. Renaming,
 * dragging and dropping are passed to handlers set from outside, and the model answers with what
 * they return.
 */
#include "VornTrevani/Sidebar/ProjectOutlineModel.h"

#include <QMimeData>

namespace vorn {

namespace {

// Folder is tested first, then the chart kinds; whatever remains is announced as a frame.
QString kindName(DocumentItemType type)
{
    if (type == DocumentItemType::Folder)
        return ProjectOutlineModel::tr("folder");
    if (isChartKind(type))
        return ProjectOutlineModel::tr("chart");
    return ProjectOutlineModel::tr("frame");
}

} // namespace

ProjectOutlineModel::ProjectOutlineModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

void ProjectOutlineModel::resetRootNodes(std::vector<ProjectNavigationNodePtr> roots)
{
    beginResetModel();
    // The old nodes live until the views have let go of them (the reset's end).
    std::vector<ProjectNavigationNodePtr> retired = std::exchange(m_roots, std::move(roots));
    // Views may ask for indexes as soon as the reset ends, and those are built from the stored row
    // numbers.
    ProjectNavigationNode::renumber(m_roots);
    endResetModel();
}

void ProjectOutlineModel::appendRootNodes(const std::vector<ProjectNavigationNodePtr>& nodes)
{
    // With nothing to add, the last row would come before the first, a range Qt does not accept.
    if (nodes.empty())
        return;
    const int first = int(m_roots.size());
    // The range is inclusive: two nodes added to three roots take rows 3 to 4.
    beginInsertRows({}, first, first + int(nodes.size()) - 1);
    m_roots.insert(m_roots.end(), nodes.begin(), nodes.end());
    ProjectNavigationNode::renumber(m_roots);
    endInsertRows();
}

void ProjectOutlineModel::appendChild(ProjectNavigationNode& parent, const ProjectNavigationNodePtr& node)
{
    // The child count before the append is the row the new node will take.
    const int row = int(parent.children().size());
    beginInsertRows(indexOf(&parent), row, row);
    parent.appendChild(node);
    endInsertRows();
}

void ProjectOutlineModel::removeNode(ProjectNavigationNode& node)
{
    ProjectNavigationNode* parent = node.parent();
    // Parent and row are read while the node is still in the tree, because the begin call needs
    // its old position.
    const int row = node.row();
    beginRemoveRows(parent ? indexOf(parent) : QModelIndex(), row, row);
    // Kept alive until the rows are gone from the views.
    ProjectNavigationNodePtr held;
    if (parent) {
        held = parent->children().at(size_t(row));
        parent->removeChild(node);
    } else {
        held = m_roots.at(size_t(row));
        m_roots.erase(m_roots.begin() + row);
        ProjectNavigationNode::renumber(m_roots);
    }
    endRemoveRows();
}

void ProjectOutlineModel::nodeChanged(ProjectNavigationNode& node)
{
    const QModelIndex index = indexOf(&node);
    emit dataChanged(index, index);
}

// A null node gives the invalid index, which stands for the invisible root. The parent of a
// top-level row is reported this way.
QModelIndex ProjectOutlineModel::indexOf(const ProjectNavigationNode* node) const
{
    if (!node)
        return {};
    return createIndex(node->row(), 0, const_cast<ProjectNavigationNode*>(node));
}

ProjectNavigationNode* ProjectOutlineModel::nodeOf(const QModelIndex& index)
{
    // The static cast holds because both createIndex calls in this model store a node pointer.
    return index.isValid() ? static_cast<ProjectNavigationNode*>(index.internalPointer()) : nullptr;
}

const std::vector<ProjectNavigationNodePtr>& ProjectOutlineModel::childrenOf(const QModelIndex& parent) const
{
    const ProjectNavigationNode* node = nodeOf(parent);
    return node ? node->children() : m_roots;
}

QModelIndex ProjectOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    // Bounds are checked before the element is read, so a stale or negative row yields an invalid
    // index.
    const auto& children = childrenOf(parent);
    if (column != 0 || row < 0 || size_t(row) >= children.size())
        return {};
    return createIndex(row, 0, children[size_t(row)].get());
}

QModelIndex ProjectOutlineModel::parent(const QModelIndex& child) const
{
    const ProjectNavigationNode* node = nodeOf(child);
    return node ? indexOf(node->parent()) : QModelIndex();
}

int ProjectOutlineModel::rowCount(const QModelIndex& parent) const
{
    // Qt's convention for trees: children hang off column 0 alone.
    if (parent.column() > 0)
        return 0;
    return int(childrenOf(parent).size());
}

int ProjectOutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// A folder claims children even when empty, so views can show it as expandable; other nodes do so
// only when they have some.
bool ProjectOutlineModel::hasChildren(const QModelIndex& parent) const
{
    const ProjectNavigationNode* node = nodeOf(parent);
    if (!node)
        return !m_roots.empty();
    return node->isFolder() || !node->children().empty();
}

QVariant ProjectOutlineModel::data(const QModelIndex& index, int role) const
{
    const ProjectNavigationNode* node = nodeOf(index);
    if (!node || !node->item.base)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // The edit role returns the plain name, so an editor opens with the current text.
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(node->item.base->name());
    case Qt::AccessibleTextRole:
        return tr("%1, %2").arg(QString::fromStdString(node->item.base->name()), kindName(node->item.type));
    case IconNameRole:
        return node->item.iconName();
    case ItemIdRole:
        return QString::fromStdString(node->id().toString());
    case ItemTypeRole:
        return QString::fromUtf8(node->item.type.name().data(), qsizetype(node->item.type.name().size()));
    default:
        return {};
    }
}

// The rename handler's result decides success; the model does not change the name itself or emit
// dataChanged here.
bool ProjectOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const ProjectNavigationNode* node = nodeOf(index);
    if (!node || role != Qt::EditRole || !m_handlers.rename)
        return false;
    return m_handlers.rename(node->id(), value.toString());
}

Qt::ItemFlags ProjectOutlineModel::flags(const QModelIndex& index) const
{
    const ProjectNavigationNode* node = nodeOf(index);
    // The invalid index accepts drops so that items can land at the top level.
    if (!node)
        return Qt::ItemIsDropEnabled;
    // Every row takes drops onto itself, so that the middle of a frame or
    // chart row is a drop onto that row (which the outline refuses) and not
    // one between its neighbours; only a row's edges mean "between".
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList ProjectOutlineModel::mimeTypes() const
{
    return {QString::fromLatin1(nodeMimeType), QStringLiteral("text/uri-list")};
}

QMimeData* ProjectOutlineModel::mimeData(const QModelIndexList& indexes) const
{
    return m_handlers.mimeData ? m_handlers.mimeData(indexes) : nullptr;
}

Qt::DropActions ProjectOutlineModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions ProjectOutlineModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

// Asks the same handler as the real drop, with false as the last argument to mark a query. A null
// node means the top level, and Qt passes row -1 for a drop onto the parent itself. The action
// proposed by the view is ignored; any answer but IgnoreAction accepts.
bool ProjectOutlineModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const
{
    return m_handlers.drop && m_handlers.drop(data, nodeOf(parent), row, false) != Qt::IgnoreAction;
}

bool ProjectOutlineModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    return m_handlers.drop && m_handlers.drop(data, nodeOf(parent), row, true) != Qt::IgnoreAction;
}

} // namespace vorn
