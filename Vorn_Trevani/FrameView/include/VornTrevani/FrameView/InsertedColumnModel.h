#pragma once
// Another table model's columns with one more column standing among them:
// the column a user is writing, whose preview shows in the table meanwhile.
// Columns left of its position are the source's own, the columns after it
// the source's shifted by one; every role of those is the source's. The new
// column shows its texts (never NULL), its title, and cannot be edited.
//
// The position, title and texts are read when asked; after they change the
// owner calls refresh(). The source's resets, layout changes and changed
// cells and titles pass through, moved to where they show.
//
// Main thread only. The source must outlive the model.

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class InsertedColumnModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        // The position the new column stands at (none: no new column).
        std::function<std::optional<int64_t>()> position;
        std::function<QString()> title;
        std::function<QString(int64_t row)> text;
    };

    InsertedColumnModel(QAbstractItemModel& source, Column column, QObject* parent = nullptr);
    ~InsertedColumnModel() override;

    [[nodiscard]] QAbstractItemModel& source() const noexcept { return m_source; }
    // The position of the new column, kept within the source's columns.
    [[nodiscard]] std::optional<int64_t> insertedColumn() const;
    // The source's column under a column of this model; none for the new one.
    [[nodiscard]] std::optional<int64_t> sourceColumn(int64_t column) const;
    // The new column's position, title or texts changed: one reset.
    void refresh();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // This model's column of a source column.
    [[nodiscard]] int shownColumn(int sourceColumn) const;
    [[nodiscard]] QVariant insertedData(int row, int role) const;
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    QAbstractItemModel& m_source;
    Column m_column;
    // The position at the last reset: the shape the views were told of.
    std::optional<int64_t> m_shownPosition;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace vorn
