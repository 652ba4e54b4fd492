#pragma once
// The value list of a column's "Values" filter: a select-all row, one row
// per value the column's reader lists now (after the list's search), one
// row per custom value the user added, and, while the search text names no
// listed or custom value, a row that adds it as a custom value. Each value
// row is checkable; the ticked set and the "Exclude selected" switch make
// one rule:
//
//   selection   not excluding        excluding
//   include     IS_IN list           IS_NOT_IN list
//   exclude     IS_NOT_IN list       IS_IN list
//   all         no rule              IS_IN [] (keeps no row)
//   none        IS_IN []             no rule
//
// A stored rule opens as its selection (IS_NOT_IN → exclude, IS_IN → include
// or none when empty, anything else all); its values the reader does not
// list stay selected without a row. The list owns its reader (a fresh one,
// so its search is nobody else's). `changed` follows every change of the
// ticked set, the custom values and the switch; searching and reset() are
// silent.
//
// Main thread only.

#include "VornTrevani/Filters/ValueSelection.h"

#include <VornCore/Filters/FilterRule.h>

#include <QAbstractListModel>

#include <memory>
#include <optional>

namespace vorn {

class DistributionReader;

class ValueCheckboxListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class RowKind { selectAll, value, custom, addCustom };
    static constexpr int rowKindRole = Qt::UserRole + 1;

    // `isDateColumn`: a date or timestamp column, whose values show their
    // date part only.
    ValueCheckboxListModel(std::shared_ptr<DistributionReader> reader, const std::optional<FilterRule>& existingRule,
        bool isDateColumn, QObject* parent = nullptr);
    ~ValueCheckboxListModel() override;

    [[nodiscard]] const ValueSelection& selection() const noexcept { return m_selection; }
    [[nodiscard]] const std::vector<QString>& customValues() const noexcept { return m_customValues; }
    [[nodiscard]] bool isExcluding() const noexcept { return m_excluding; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    [[nodiscard]] const DistributionReader& reader() const noexcept { return *m_reader; }

    [[nodiscard]] std::optional<FilterRule> currentRule() const;
    void reset();

    void setSearchText(const QString& text);
    void setExcluding(bool excluding);
    // A click on the box of `row`, which now reads `ticked`. With `extend`
    // (Shift held) every value between the last clicked row and this one
    // takes the new state.
    void toggleRow(int row, bool ticked, bool extend = false);
    // The add-custom row's action: the trimmed search text becomes a ticked
    // custom value and the search empties.
    void addCustomValue();
    // Position in customValues().
    void removeCustomValue(int position);

    [[nodiscard]] bool canAddCustomValue() const;
    [[nodiscard]] RowKind rowKind(int row) const;
    // The position in customValues() of a custom row.
    [[nodiscard]] int customPosition(int row) const { return row - 1 - int(listedCount()); }

    // --- QAbstractListModel. Display: the value's text ("NULL", "EMPTY" as
    // their tokens), "Custom: \"text\"", "Add custom value: \"text\"";
    // CheckStateRole on every row but the add-custom one (the select-all row
    // is partly checked for include and exclude).
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // CheckStateRole toggles the row as a click without Shift would.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void changed();

private:
    [[nodiscard]] int64_t listedCount() const;
    [[nodiscard]] int64_t available() const;
    // The value at an index of the value space: the reader's listed values,
    // then the custom values.
    [[nodiscard]] std::optional<OptionalDatabaseValue> valueAt(int64_t index) const;
    [[nodiscard]] QString valueText(const OptionalDatabaseValue& value) const;

    std::shared_ptr<DistributionReader> m_reader;
    bool m_isDateColumn = false;
    ValueSelection m_selection;
    std::vector<QString> m_customValues;
    bool m_excluding = false;
    QString m_searchText;
    int64_t m_lastToggledIndex = -1;
};

} // namespace vorn
