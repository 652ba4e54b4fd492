#pragma once
// The chart structure tree (ChartStructureTree.h) as a Qt item model: one
// top-level row, "Plot Area", over the item rows and their parts. Titles
// are edited in place (a rename is asked for, never made here); item rows
// are dragged as "com.vorntrevani.explorationStructureRow" (the row's id)
// and dropped only between the Plot Area's children, which reorders the
// rows at once and asks for the new stacking order.
//
// Main thread only.

#include "VornTrevani/Exploration/ChartStructureTree.h"

#include <QAbstractItemModel>

#include <map>
#include <string>
#include <vector>

namespace vorn {

inline const QString structureRowMimeType = QStringLiteral("com.vorntrevani.explorationStructureRow");

class ExplorationStructureModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SymbolRole,
        ItemVisibleRole,
        CanToggleVisibilityRole,
        WarningsRole, // QStringList
    };

    explicit ExplorationStructureModel(QObject* parent = nullptr);

    // Replaces the item rows (the tree is built anew under the root).
    void setItemNodes(std::vector<StructureNode> itemNodes);
    [[nodiscard]] const std::vector<StructureNode>& itemNodes() const noexcept { return m_root.children; }
    // Messages by item id; rows keep their place.
    void setWarnings(std::map<std::string, std::vector<std::string>> warnings);
    [[nodiscard]] const std::map<std::string, std::vector<std::string>>& warnings() const noexcept { return m_warnings; }

    [[nodiscard]] const StructureNode* node(const QModelIndex& index) const;
    // Depth first, a node before its children.
    [[nodiscard]] QModelIndex indexOfId(const std::string& id) const;
    [[nodiscard]] QModelIndex rootIndex() const { return index(0, 0); }

    // QAbstractItemModel
    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    [[nodiscard]] Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

signals:
    void renameRequested(const std::string& id, const QString& text);
    // An item row was dropped at a new place: the rows are already in the
    // new order, front first.
    void rowDropped(const std::string& id, const std::vector<std::string>& frontFirst);

private:
    void indexParents(const StructureNode& node);
    // Tells the views that the rows under `parent` (and below) may show
    // other warnings.
    void warningsChanged(const QModelIndex& parent);

    StructureNode m_root;
    std::map<const StructureNode*, std::pair<const StructureNode*, int>> m_parents; // parent, row
    std::map<std::string, std::vector<std::string>> m_warnings;
};

} // namespace vorn
