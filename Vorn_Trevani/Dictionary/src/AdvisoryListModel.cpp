#include "VornTrevani/Dictionary/AdvisoryListModel.h"

namespace vorn {

struct AdvisoryListModel::Node {
    const AdvisoryDataItem* item = nullptr;
    const Node* parent = nullptr;
    int row = 0;
    std::vector<Node> children;

    void build(const AdvisoryDataItem& of, const Node* up, int at)
    {
        item = &of;
        parent = up;
        row = at;
        children.resize(of.children.size());
        for (size_t i = 0; i < of.children.size(); ++i)
            children[i].build(of.children[i], this, int(i));
    }
};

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
    replaceTree(std::move(root));
}

void AdvisoryListModel::replaceTree(AdvisoryDataItem root)
{
    beginResetModel();
    m_root = std::make_unique<AdvisoryDataItem>(std::move(root));
    // The invisible top: its one child is the root item.
    m_nodes = std::make_unique<Node>();
    m_nodes->children.resize(1);
    m_nodes->children[0].build(*m_root, m_nodes.get(), 0);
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
    return createIndex(row, 0, const_cast<Node*>(&node->children[size_t(row)]));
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
