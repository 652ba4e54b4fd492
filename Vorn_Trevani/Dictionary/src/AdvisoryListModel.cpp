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

namespace {

// The ids of a level, to ask whether one is among them: a plain scan for the
// short lists of most groups, a hash for long ones.
class IdsOf {
public:
    explicit IdsOf(const std::vector<AdvisoryDataItem>& items)
        : m_items(items)
    {
        if (items.size() > 16) {
            m_hashed.reserve(qsizetype(items.size()));
            for (size_t i = 0; i < items.size(); ++i)
                m_hashed.insert(items[i].id, i);
        }
    }
    // The position of `id`, or -1.
    [[nodiscard]] long find(const QString& id) const
    {
        if (m_items.size() > 16) {
            const auto found = m_hashed.constFind(id);
            return found == m_hashed.constEnd() ? -1 : long(*found);
        }
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].id == id)
                return long(i);
        return -1;
    }

private:
    const std::vector<AdvisoryDataItem>& m_items;
    QHash<QString, size_t> m_hashed;
};

} // namespace

// Both trees list their rows in the same order (frames by id, columns by
// name, advisories in list order), so the rows both have come in the same
// order: checked here, for the node and every group both keep, before any
// row moves.
bool AdvisoryListModel::canMerge(const Node& node, const AdvisoryDataItem& into) const
{
    if (node.item->id != into.id)
        return false;
    if (node.children.empty() || into.children.empty())
        return true;
    const IdsOf wanted(into.children);
    long last = -1;
    for (const std::unique_ptr<Node>& child : node.children) {
        const long at = wanted.find(child->item->id);
        if (at < 0)
            continue;
        if (at <= last)
            return false; // out of order, or one id twice
        last = at;
        if (!child->children.empty() && !canMerge(*child, into.children[size_t(at)]))
            return false;
    }
    return true;
}

void AdvisoryListModel::merge(Node& node, const AdvisoryDataItem& into, const QModelIndex& index)
{
    const bool changed = !sameRow(*node.item, into);
    node.item = &into;
    if (changed && index.isValid())
        emit dataChanged(index, index);
    if (node.children.empty() && into.children.empty())
        return;

    const IdsOf wanted(into.children);
    // The rows that go, a run at a time, from the last.
    for (size_t end = node.children.size(); end > 0;) {
        if (wanted.find(node.children[end - 1]->item->id) >= 0) {
            --end;
            continue;
        }
        size_t first = end - 1;
        while (first > 0 && wanted.find(node.children[first - 1]->item->id) < 0)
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
            Node& kept = *node.children[at];
            if (kept.children.empty() && into.children[next].children.empty()) {
                // A row without rows of its own: only what it shows.
                const bool rowChanged = !sameRow(*kept.item, into.children[next]);
                kept.item = &into.children[next];
                if (rowChanged) {
                    const QModelIndex row = createIndex(int(at), 0, &kept);
                    emit dataChanged(row, row);
                }
            } else {
                merge(kept, into.children[next], createIndex(int(at), 0, &kept));
            }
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
