#include "VornTrevani/Dictionary/AdvisoryListModel.h"

#include <QHash>
#include <QSet>

namespace vorn {

struct AdvisoryListModel::Node {
    const AdvisoryDataItem* item = nullptr; // within m_root (or the tree being taken in)
    Node* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;

    void build(const AdvisoryDataItem& of, Node* up, int at)
    {
        item = &of;
        parent = up;
        row = at;
        children.clear();
        children.reserve(of.children.size());
        for (size_t i = 0; i < of.children.size(); ++i) {
            children.push_back(std::make_unique<Node>());
            children.back()->build(of.children[i], this, int(i));
        }
    }
    void renumber(size_t from = 0)
    {
        for (size_t i = from; i < children.size(); ++i)
            children[i]->row = int(i);
    }
};

namespace {

// What a row shows, its children aside.
bool sameRow(const AdvisoryDataItem& a, const AdvisoryDataItem& b)
{
    return a.id == b.id && a.icon == b.icon && a.category == b.category && a.title == b.title && a.subTitle == b.subTitle;
}

} // namespace

AdvisoryListModel::AdvisoryListModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

AdvisoryListModel::~AdvisoryListModel() = default;

void AdvisoryListModel::setContent(AdvisoryDataItem root, std::vector<Advisory> advisories)
{
    std::vector<std::string> ids;
    ids.reserve(advisories.size());
    for (const Advisory& advisory : advisories)
        ids.push_back(advisory.id());
    if (m_hasContent && *m_root == root && ids == m_advisoryIds) {
        m_advisories = std::move(advisories); // the same ids; their names may be newer
        return;
    }
    m_advisories = std::move(advisories);
    m_advisoryIds = std::move(ids);
    replaceTree(std::move(root));
}

void AdvisoryListModel::setTree(AdvisoryDataItem root)
{
    if (m_hasContent && *m_root == root)
        return;
    if (!m_hasContent || !canMerge(*m_nodes->children[0], root)) {
        replaceTree(std::move(root));
        return;
    }
    // Rows the new tree keeps stay (and with them what the user collapsed);
    // the others leave and new ones come in their place, so a keystroke of
    // the filter moves only the rows it changes.
    auto taken = std::make_unique<AdvisoryDataItem>(std::move(root));
    merge(*m_nodes->children[0], *taken, index(0, 0));
    m_root = std::move(taken);
}

// Both trees list their rows in the same order (frames by id, columns by
// name), so the rows both have come in the same order: checked here, for
// the node and every group both keep.
bool AdvisoryListModel::canMerge(const Node& node, const AdvisoryDataItem& into) const
{
    if (node.item->id != into.id)
        return false;
    QHash<QString, const AdvisoryDataItem*> wanted;
    wanted.reserve(qsizetype(into.children.size()));
    for (const AdvisoryDataItem& child : into.children) {
        if (wanted.contains(child.id))
            return false; // a repeated id: rows could not be told apart
        wanted.insert(child.id, &child);
    }
    QHash<QString, size_t> kept;
    for (const std::unique_ptr<Node>& child : node.children) {
        if (!wanted.contains(child->item->id))
            continue;
        if (kept.contains(child->item->id))
            return false;
        kept.insert(child->item->id, size_t(kept.size()));
    }
    size_t next = 0;
    for (const AdvisoryDataItem& child : into.children) {
        const auto found = kept.constFind(child.id);
        if (found != kept.constEnd() && *found != next++)
            return false;
    }
    for (const std::unique_ptr<Node>& child : node.children)
        if (const auto found = wanted.constFind(child->item->id); found != wanted.constEnd() && !canMerge(*child, **found))
            return false;
    return true;
}

void AdvisoryListModel::merge(Node& node, const AdvisoryDataItem& into, const QModelIndex& index)
{
    const bool changed = !sameRow(*node.item, into);
    node.item = &into;
    if (changed && index.isValid())
        emit dataChanged(index, index);

    QSet<QString> wanted;
    wanted.reserve(qsizetype(into.children.size()));
    for (const AdvisoryDataItem& child : into.children)
        wanted.insert(child.id);
    // The rows that go, a run at a time, from the last.
    for (size_t end = node.children.size(); end > 0;) {
        if (wanted.contains(node.children[end - 1]->item->id)) {
            --end;
            continue;
        }
        size_t first = end - 1;
        while (first > 0 && !wanted.contains(node.children[first - 1]->item->id))
            --first;
        beginRemoveRows(index, int(first), int(end - 1));
        node.children.erase(node.children.begin() + qsizetype(first), node.children.begin() + qsizetype(end));
        node.renumber(first);
        endRemoveRows();
        end = first;
    }
    // The rows that come, a run at a time, between the kept ones.
    size_t at = 0;
    for (size_t next = 0; next < into.children.size();) {
        if (at < node.children.size() && node.children[at]->item->id == into.children[next].id) {
            merge(*node.children[at], into.children[next], this->index(int(at), 0, index));
            ++at;
            ++next;
            continue;
        }
        size_t last = next;
        while (last + 1 < into.children.size()
            && (at >= node.children.size() || node.children[at]->item->id != into.children[last + 1].id))
            ++last;
        const size_t count = last - next + 1;
        beginInsertRows(index, int(at), int(at + count - 1));
        std::vector<std::unique_ptr<Node>> made;
        made.reserve(count);
        for (size_t i = next; i <= last; ++i) {
            made.push_back(std::make_unique<Node>());
            made.back()->build(into.children[i], &node, 0);
        }
        node.children.insert(node.children.begin() + qsizetype(at), std::make_move_iterator(made.begin()),
            std::make_move_iterator(made.end()));
        node.renumber(at);
        endInsertRows();
        at += count;
        next = last + 1;
    }
}

void AdvisoryListModel::replaceTree(AdvisoryDataItem root)
{
    beginResetModel();
    m_root = std::make_unique<AdvisoryDataItem>(std::move(root));
    // The invisible top: its one child is the root item.
    m_nodes = std::make_unique<Node>();
    m_nodes->children.push_back(std::make_unique<Node>());
    m_nodes->children[0]->build(*m_root, m_nodes.get(), 0);
    m_hasContent = true;
    endResetModel();
    emit reloaded();
}

const AdvisoryListModel::Node* AdvisoryListModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<const Node*>(index.internalPointer()) : m_nodes.get();
}

const AdvisoryDataItem* AdvisoryListModel::item(const QModelIndex& index) const
{
    const Node* node = index.isValid() ? nodeOf(index) : nullptr;
    return node ? node->item : nullptr;
}

std::vector<Advisory> AdvisoryListModel::advisoriesOf(const QModelIndex& index) const
{
    const AdvisoryDataItem* found = item(index);
    return found ? vorn::advisoriesOf(*found, m_advisories) : std::vector<Advisory>{};
}

std::optional<Advisory> AdvisoryListModel::firstAdvisory(const QModelIndex& index) const
{
    std::vector<Advisory> all = advisoriesOf(index);
    if (all.empty())
        return std::nullopt;
    return all.front();
}

QModelIndex AdvisoryListModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    if (!node || column != 0 || row < 0 || size_t(row) >= node->children.size())
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex AdvisoryListModel::parent(const QModelIndex& child) const
{
    const Node* node = child.isValid() ? nodeOf(child) : nullptr;
    if (!node || !node->parent || node->parent == m_nodes.get())
        return {};
    return createIndex(node->parent->row, 0, const_cast<Node*>(node->parent));
}

int AdvisoryListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const Node* node = nodeOf(parent);
    return node ? int(node->children.size()) : 0;
}

int AdvisoryListModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant AdvisoryListModel::data(const QModelIndex& index, int role) const
{
    const AdvisoryDataItem* found = item(index);
    if (!found)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return found->title;
    case Qt::ToolTipRole:
        return found->subTitle ? found->title + QStringLiteral(" — ") + *found->subTitle : found->title;
    case Qt::AccessibleTextRole:
        return found->subTitle ? tr("%1, %2").arg(found->title, *found->subTitle) : found->title;
    case IconNameRole:
        return found->category && found->icon ? QVariant(*found->icon) : QVariant();
    case CategoryRole:
        return found->category ? QVariant(int(*found->category)) : QVariant();
    case ItemIdRole:
        return found->id;
    case SubtitleRole:
        return found->subTitle ? QVariant(*found->subTitle) : QVariant();
    default:
        return {};
    }
}

} // namespace vorn
