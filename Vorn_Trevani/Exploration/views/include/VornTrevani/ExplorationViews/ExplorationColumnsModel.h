#pragma once
// The Columns side's list: the source's columns that pass the search, each
// with its type group as a tooltip; rows drag out as columns (one drag may
// carry several).
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QAbstractListModel>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class ExplorationColumnsModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        typeGroupRole = Qt::UserRole + 1,
        // The column type's id (CastableTypeId as an int): its badge.
        typeIdRole,
    };

    explicit ExplorationColumnsModel(QObject* parent = nullptr);

    void setColumns(std::vector<SchemaItem> columns, std::optional<Uuid> frameId);
    [[nodiscard]] const std::vector<SchemaItem>& columns() const noexcept { return m_columns; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

signals:
    // Rows are being dragged out (their payload was just made).
    void columnsDragged(const std::vector<std::string>& names) const;

private:
    std::vector<SchemaItem> m_columns;
    std::optional<Uuid> m_frameId;
};

} // namespace vorn
