/*
 * Presents a tree of StructureNode values to Qt item views: one top-level row, the Plot Area,
 * holds the items, and an item's children are its parts. An index carries a pointer to its node
 * inside m_root, and m_parents leads from a node back to its owner and row, so parent() needs no
 * search. setItemNodes() replaces both within a model reset, after which earlier indexes must not
 * be used. Edits leave as signals: a rename changes nothing here, while a drop reorders the rows
 * first and then reports the new order.
 */
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"

#include <QMimeData>

#include <algorithm>

namespace vorn {

ExplorationStructureModel::ExplorationStructureModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(makePlotAreaNode({}))
{
    indexParents(m_root);
}

// Assigning the new root frees the old nodes, so pointers held by old indexes and the keys of
// m_parents go stale together. Both are replaced before endResetModel(), because views ask for
// rows again at that moment. m_warnings is keyed by id and stays, so a row that comes back under
// the same id still shows its warnings.
void ExplorationStructureModel::setItemNodes(std::vector<StructureNode> itemNodes)
{
    beginResetModel();
    m_root = makePlotAreaNode(std::move(itemNodes));
    m_parents.clear();
    indexParents(m_root);
    endResetModel();
}

void ExplorationStructureModel::setWarnings(std::map<std::string, std::vector<std::string>> warnings)
{
    m_warnings = std::move(warnings);
    // Every row, the Plot Area's and the parts' too: a warning names any
    // row's id. The rows keep their place, expansion and selection.
    warningsChanged({});
}

// dataChanged covers siblings under one parent, so it is sent once per level, walking down from
// the invalid index above the Plot Area. A parent without rows ends the recursion and keeps
// index(-1, ...) from being asked for.
void ExplorationStructureModel::warningsChanged(const QModelIndex& parent)
{
    const int rows = rowCount(parent);
    if (rows == 0)
        return;
    emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent),
        {WarningsRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    for (int row = 0; row < rows; ++row)
        warningsChanged(index(row, 0, parent));
}

// The keys are addresses of vector elements: a children vector must not grow, shrink or change
// order after this walk. The root gets no entry, which is how parent() knows the top row.
void ExplorationStructureModel::indexParents(const StructureNode& node)
{
    for (size_t row = 0; row < node.children.size(); ++row) {
        m_parents[&node.children[row]] = {&node, int(row)};
        indexParents(node.children[row]);
    }
}

const StructureNode* ExplorationStructureModel::node(const QModelIndex& index) const
{
    // An index of another model, a proxy's for example, carries a pointer that is not a
    // StructureNode, so the model is compared before the cast.
    return index.isValid() && index.model() == this ? static_cast<const StructureNode*>(index.internalPointer()) : nullptr;
}

QModelIndex ExplorationStructureModel::indexOfId(const std::string& id) const
{
    if (m_root.id == id)
        return rootIndex();
    // Depth first, a node before its children, children in order.
    std::vector<std::pair<const StructureNode*, QModelIndex>> stack {{&m_root, rootIndex()}};
    while (!stack.empty()) {
        // Copied, not referenced: pop_back() destroys the entry.
        const auto [current, currentIndex] = stack.back();
        stack.pop_back();
        if (current->id == id)
            return currentIndex;
        // Pushed last to first, so the first child is popped next. If two rows shared an id, the
        // upper one would be found.
        for (int row = int(current->children.size()) - 1; row >= 0; --row)
            stack.emplace_back(&current->children[size_t(row)], index(row, 0, currentIndex));
    }
    return {};
}

QModelIndex ExplorationStructureModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, const_cast<StructureNode*>(&m_root)) : QModelIndex();
    const StructureNode* owner = node(parent);
    if (!owner || row >= int(owner->children.size()))
        return {};
    // The cast only suits createIndex(): node() hands the pointer back as const.
    return createIndex(row, 0, const_cast<StructureNode*>(&owner->children[size_t(row)]));
}

QModelIndex ExplorationStructureModel::parent(const QModelIndex& child) const
{
    const StructureNode* current = node(child);
    const auto found = current ? m_parents.find(current) : m_parents.end();
    if (found == m_parents.end())
        return {};
    const StructureNode* owner = found->second.first;
    if (owner == &m_root)
        return rootIndex();
    // An index needs the owner's own row, not the child's. at() finds it because indexParents()
    // gave an entry to every node below the root.
    return createIndex(m_parents.at(owner).second, 0, const_cast<StructureNode*>(owner));
}

int ExplorationStructureModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.column() != 0)
        return 0;
    const StructureNode* owner = node(parent);
    return owner ? int(owner->children.size()) : 0;
}

int ExplorationStructureModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ExplorationStructureModel::data(const QModelIndex& index, int role) const
{
    const StructureNode* current = node(index);
    if (!current)
        return {};
    auto warningList = [&] {
        QStringList list;
        // Looked up at each request, so a warning whose id has no row does no harm and shows as
        // soon as such a row exists.
        if (const auto found = m_warnings.find(current->id); found != m_warnings.end())
            for (const std::string& message : found->second)
                list.append(QString::fromStdString(message));
        return list;
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return current->name;
    case Qt::ToolTipRole: {
        const QStringList list = warningList();
        return list.isEmpty() ? QVariant() : QVariant(list.join(QLatin1Char('\n')));
    }
    case Qt::AccessibleDescriptionRole:
        // What the orange badge says to someone who cannot see it.
        return warningList().isEmpty() ? QVariant() : QVariant(tr("Warning"));
    case IdRole:
        return QString::fromStdString(current->id);
    case SymbolRole:
        return QString::fromStdString(current->symbol);
    case ItemVisibleRole:
        return current->visible;
    case CanToggleVisibilityRole:
        return current->canToggleVisibility;
    case WarningsRole:
        return warningList();
    default:
        return {};
    }
}

Qt::ItemFlags ExplorationStructureModel::flags(const QModelIndex& index) const
{
    const StructureNode* current = node(index);
    if (!current)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (current->isRenamable)
        flags |= Qt::ItemIsEditable;
    // An item row is a drop target only so that a drag over its middle aims
    // at the row itself, which canDropMimeData refuses: without it the view
    // would read the middle as "above" or "below" and drop beside a row the
    // user was not aiming between. Only the rows' edges aim between them.
    if (current->isReorderable)
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (current == &m_root)
        flags |= Qt::ItemIsDropEnabled;
    if (current->children.empty())
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

bool ExplorationStructureModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const StructureNode* current = node(index);
    if (!current || role != Qt::EditRole || !current->isRenamable)
        return false;
    // The node keeps its old name, and a new one shows only once setItemNodes() brings it. True
    // tells the delegate that the edit was taken.
    emit renameRequested(current->id, value.toString());
    return true;
}

QStringList ExplorationStructureModel::mimeTypes() const
{
    return {structureRowMimeType};
}

QMimeData* ExplorationStructureModel::mimeData(const QModelIndexList& indexes) const
{
    for (const QModelIndex& index : indexes)
        if (const StructureNode* current = node(index); current && current->isReorderable) {
            auto* data = new QMimeData;
            data->setData(structureRowMimeType, QByteArray::fromStdString(current->id));
            return data;
        }
    // Without data the view starts no drag, so the Plot Area row or a part stays put unless it is
    // marked reorderable.
    return nullptr;
}

bool ExplorationStructureModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
    const QModelIndex& parent) const
{
    // Only between the Plot Area's children: onto a row, at the top level or
    // inside an item is refused.
    return data && data->hasFormat(structureRowMimeType) && action == Qt::MoveAction && row >= 0
        && node(parent) == &m_root;
}

bool ExplorationStructureModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
    const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::string id = data->data(structureRowMimeType).toStdString();
    // Works on a copy, so an id that matches no item leaves the model untouched.
    std::vector<StructureNode> nodes = m_root.children;
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&id](const StructureNode& each) { return each.id == id; });
    if (found == nodes.end())
        return false;
    const int from = int(found - nodes.begin());
    StructureNode moved = std::move(*found);
    nodes.erase(found);
    // The row counts positions before the moved item is taken out. With A, B, C, dropping A
    // between B and C gives from 0 and row 2, so it goes in at 1: B, A, C. Dropping C at the top
    // gives from 2 and row 0, which needs no shift: C, A, B.
    int to = row > from ? row - 1 : row;
    to = std::clamp(to, 0, int(nodes.size()));
    nodes.insert(nodes.begin() + to, std::move(moved));
    std::vector<std::string> order;
    for (const StructureNode& each : nodes)
        order.push_back(each.id);
    // The ids were gathered above because the nodes are moved away here. The rows change before
    // the signal, so a listener can look up the dropped id in the new order.
    setItemNodes(std::move(nodes));
    emit rowDropped(id, order);
    return true;
}

} // namespace vorn
