#pragma once
// The advisory centre's tree as a Qt item model (AdvisoryTree.h): the root
// "All Frames", a group per frame, a group per column, a row per advisory.
// It is given the tree and the centre's unfiltered advisories together; when
// both equal what it shows (the same tree, the same advisory ids in order)
// nothing changes, so a group the user collapsed stays collapsed; otherwise
// it resets and says so (`reloaded`: its view opens every group again).
// Another tree over the same advisories (a filter changed) moves only the
// rows it changes, in one layout change: rows it drops go (their persistent
// indexes become invalid), rows it adds come (`rowsArrived` names them, so
// their view opens them), rows it keeps stay as they were and keep their
// persistent indexes.
//
// Main thread only.

#include "VornTrevani/Dictionary/AdvisoryTree.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

namespace vorn {

class AdvisoryListModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role {
        IconNameRole = Qt::UserRole + 1, // an advisory row: its category's symbol
        CategoryRole,                    // an advisory row: its AdvisoryCategory as an int
        ItemIdRole,
        SubtitleRole,                    // a frame: "3 issues"
    };

    explicit AdvisoryListModel(QObject* parent = nullptr);
    ~AdvisoryListModel() override;

    void setContent(AdvisoryDataItem root, std::vector<Advisory> advisories);
    // Another tree over the same advisories (a filter changed).
    void setTree(AdvisoryDataItem root);
    [[nodiscard]] const std::vector<Advisory>& advisories() const noexcept { return m_advisories; }
    [[nodiscard]] const AdvisoryDataItem* item(const QModelIndex& index) const;
    // The advisories a row stands for (a group: all of its own; the root: all).
    [[nodiscard]] std::vector<Advisory> advisoriesOf(const QModelIndex& index) const;
    // The first of them.
    [[nodiscard]] std::optional<Advisory> firstAdvisory(const QModelIndex& index) const;

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void reloaded();
    // Rows a filter brought, after the layout change that brought them (not
    // the rows inside them).
    void rowsArrived(const QModelIndexList& rows);

private:
    struct Node;
    struct Change;
    [[nodiscard]] const Node* nodeOf(const QModelIndex& index) const;
    void replaceTree(AdvisoryDataItem root);
    [[nodiscard]] static bool sameIds(const Node& node, const AdvisoryDataItem& into);
    [[nodiscard]] bool canMerge(const Node& node, const AdvisoryDataItem& into) const;
    void merge(Node& node, const AdvisoryDataItem& into, Change& change);

    std::unique_ptr<AdvisoryDataItem> m_root;
    std::unique_ptr<Node> m_nodes;
    std::vector<Advisory> m_advisories;
    std::vector<std::string> m_advisoryIds;
    bool m_hasContent = false;
};

} // namespace vorn
