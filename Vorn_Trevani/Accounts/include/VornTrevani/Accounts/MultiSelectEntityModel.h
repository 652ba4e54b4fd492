#pragma once
// The choice of a subset of named entities (the searchable regions of an AWS
// account, the searchable projects of a Google account), headless: one
// checkable row per entity in a fixed order, the chosen ids (which may hold
// ids that name no entity), and the saved selection — the chosen entities
// in list order, ids that name no entity dropped.
//
// Main thread only.

#include <QAbstractListModel>
#include <QSet>

#include <vector>

namespace vorn {

struct SelectableEntity {
    QString id;
    QString name;

    bool operator==(const SelectableEntity&) const = default;
};

class MultiSelectEntityModel : public QAbstractListModel {
    Q_OBJECT

public:
    MultiSelectEntityModel(std::vector<SelectableEntity> entities, QSet<QString> selectedIds, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Qt::CheckStateRole checks or unchecks the row's entity.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    [[nodiscard]] const QSet<QString>& selectedIds() const noexcept { return m_selected; }
    [[nodiscard]] std::vector<SelectableEntity> savedSelection() const;

private:
    std::vector<SelectableEntity> m_entities;
    QSet<QString> m_selected;
};

// The AWS regions the searchable-regions sheet offers, code and name, in
// its order (32).
[[nodiscard]] const std::vector<SelectableEntity>& awsRegions();

} // namespace vorn
