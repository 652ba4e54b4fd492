#pragma once
// The value table under a column's distribution chart: one row per value of
// the column's DistributionReader (which filters and sorts in place), with
// the value as the frame's table writes it and its row count. Follows the
// reader's changes and takes a new reader when the column is recomputed.
//
// Main thread only (the reader is confined to it).

#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Foundation/Signal.h>

#include <QAbstractTableModel>

#include <memory>

namespace vorn {

// A value as the frame's table shows it: a date column's day, a timestamp to
// the second, text as it stands, other values as summaries write them; NULL
// as "NULL".
[[nodiscard]] QString distributionValueText(const CastableType& type, const OptionalDatabaseValue& value);

class DistributionValueTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { valueColumn = 0, countColumn = 1 };
    // The value itself, for code that acts on rows (menus, copies).
    static constexpr int valueRole = Qt::UserRole + 1;

    explicit DistributionValueTableModel(QObject* parent = nullptr);

    // Resets the table for another reader, or for new data of the same one
    // (a recompute replaces the data without telling); answers whether it did.
    bool setReader(std::shared_ptr<DistributionReader> reader);
    [[nodiscard]] const std::shared_ptr<DistributionReader>& reader() const noexcept { return m_reader; }
    // The values of `rows` (visible rows), skipping any past the end.
    [[nodiscard]] std::vector<OptionalDatabaseValue> values(const std::vector<int>& rows) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorting goes to the reader: by values or by counts.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Values are edited in place; the edit is asked for (valueEditRequested)
    // and the table shows it once the frame is recomputed, so setData stores
    // nothing and answers false.
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void valueEditRequested(int row, const QString& text);

private:
    std::shared_ptr<DistributionReader> m_reader;
    ValueCountsColumnPtr m_data;
    Connection m_changed;
};

} // namespace vorn
