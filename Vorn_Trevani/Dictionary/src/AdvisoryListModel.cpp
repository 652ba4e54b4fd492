#include "VornTrevani/Dictionary/AdvisoryListModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vorn {

struct AdvisoryListModel::Node {
    const AdvisoryDataItem* item = nullptr; // what it shows: within m_root or its rows (or the tree being taken in)
    Node* parent = nullptr;
    int row = 0;
    bool gone = false; // dropped by a filter; freed once persistent indexes moved off it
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
            children.back()->build(of.children[i].shown(), this, int(i));
        }
    }
    void renumber(size_t from = 0)
    {
        for (size_t i = from; i < children.size(); ++i)
            children[i]->row = int(i);
    }
    void markGone()
    {
        gone = true;
        for (const std::unique_ptr<Node>& child : children)
            child->markGone();
    }
};

// What one filter change did, gathered while the tree is merged and told
// once it is done.
struct AdvisoryListModel::Change {
    std::vector<std::unique_ptr<Node>> dropped; // kept alive until indexes moved off them
    std::vector<Node*> arrived;                 // rows that came (not their own rows)
    std::vector<Node*> changed;                 // kept rows that show something else
};

namespace {

// Two trees' rows copy their texts from the same filter index, so equal
// texts mostly share their characters: compared by address first.
bool same(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool same(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

// What a row shows, its children aside.
bool sameRow(const AdvisoryDataItem& a, const AdvisoryDataItem& b)
{
    return same(a.id, b.id) && same(a.icon, b.icon) && a.category == b.category && same(a.title, b.title)
        && same(a.subTitle, b.subTitle);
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
    // the others leave and new ones come in their place. The rows move as
    // one layout change: a removal or insertion per run of rows would make
    // every view and the model walk all their persistent indexes (the open
    // groups) once per run, and a keystroke can change hundreds of runs.
    auto taken = std::make_unique<AdvisoryDataItem>(std::move(root));
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    Change change;
    merge(*m_nodes->children[0], *taken, change);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        Node* node = static_cast<Node*>(index.internalPointer());
        after.append(node->gone ? QModelIndex() : createIndex(node->row, 0, node));
    }
    changePersistentIndexList(before, after);
    change.dropped.clear();
    m_root = std::move(taken);
    emit layoutChanged();
    for (Node* node : change.changed) {
        const QModelIndex row = createIndex(node->row, 0, node);
        emit dataChanged(row, row);
    }
    QModelIndexList arrived;
    arrived.reserve(qsizetype(change.arrived.size()));
    for (Node* node : change.arrived)
        arrived.append(createIndex(node->row, 0, node));
    if (!arrived.isEmpty())
        emit rowsArrived(arrived);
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
                m_hashed.insert(items[i].shown().id, i);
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
            if (same(m_items[i].shown().id, id))
                return long(i);
        return -1;
    }

private:
    const std::vector<AdvisoryDataItem>& m_items;
    QHash<QString, size_t> m_hashed;
};

} // namespace

// Whether a group keeps exactly its rows (most groups a filter keeps), with
// no rows of their own.
bool AdvisoryListModel::sameIds(const Node& node, const AdvisoryDataItem& into)
{
    if (node.children.size() != into.children.size())
        return false;
    for (size_t i = 0; i < into.children.size(); ++i)
        if (!node.children[i]->children.empty() || !into.children[i].children.empty()
            || !same(node.children[i]->item->id, into.children[i].shown().id))
            return false;
    return true;
}

// Both trees list their rows in the same order (frames by id, columns by
// name, advisories in list order), so the rows both have come in the same
// order: checked here, for the node and every group both keep, before any
// row moves.
bool AdvisoryListModel::canMerge(const Node& node, const AdvisoryDataItem& into) const
{
    if (node.item->id != into.id)
        return false;
    if (node.children.empty() || into.children.empty() || sameIds(node, into))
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
        if (!child->children.empty() && !canMerge(*child, into.children[size_t(at)].shown()))
            return false;
    }
    return true;
}

void AdvisoryListModel::merge(Node& node, const AdvisoryDataItem& into, Change& change)
{
    if (!sameRow(*node.item, into))
        change.changed.push_back(&node);
    node.item = &into;
    if (node.children.empty() && into.children.empty())
        return;
    if (sameIds(node, into)) {
        for (size_t i = 0; i < into.children.size(); ++i) {
            Node& row = *node.children[i];
            const AdvisoryDataItem& shown = into.children[i].shown();
            if (!sameRow(*row.item, shown))
                change.changed.push_back(&row);
            row.item = &shown;
        }
        return;
    }

    // The rows that stay, and those that go (kept until the indexes on
    // them have moved).
    const IdsOf wanted(into.children);
    std::vector<std::unique_ptr<Node>> kept;
    kept.reserve(std::min(node.children.size(), into.children.size()));
    for (std::unique_ptr<Node>& child : node.children) {
        if (wanted.find(child->item->id) >= 0) {
            kept.push_back(std::move(child));
        } else {
            child->markGone();
            change.dropped.push_back(std::move(child));
        }
    }
    // The new rows in order: a kept one where the ids meet (both lists share
    // the order, see canMerge), a new one in between.
    std::vector<std::unique_ptr<Node>> rows;
    rows.reserve(into.children.size());
    size_t at = 0;
    for (const AdvisoryDataItem& child : into.children) {
        const AdvisoryDataItem& wantedRow = child.shown();
        if (at < kept.size() && same(kept[at]->item->id, wantedRow.id)) {
            std::unique_ptr<Node> row = std::move(kept[at++]);
            if (row->children.empty() && wantedRow.children.empty()) {
                // A row without rows of its own: only what it shows.
                if (!sameRow(*row->item, wantedRow))
                    change.changed.push_back(row.get());
                row->item = &wantedRow;
            } else {
                merge(*row, wantedRow, change);
            }
            rows.push_back(std::move(row));
            continue;
        }
        rows.push_back(std::make_unique<Node>());
        rows.back()->build(wantedRow, &node, 0);
        change.arrived.push_back(rows.back().get());
    }
    node.children = std::move(rows);
    for (const std::unique_ptr<Node>& child : node.children)
        child->parent = &node;
    node.renumber();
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

Qt::ItemFlags AdvisoryListModel::flags(const QModelIndex& index) const
{
    const AdvisoryDataItem* found = item(index);
    if (!found)
        return Qt::NoItemFlags;
    // An advisory's row never has rows: a view then neither asks whether it
    // is open nor remembers it as open (opening every group would otherwise
    // keep an index on every advisory, which each change must move).
    return found->category ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren
                           : Qt::ItemIsSelectable | Qt::ItemIsEnabled;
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
