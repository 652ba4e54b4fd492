#pragma once
// A checkbox list of a column's distinct values that edits a selection held
// by its host: a first "(Select all)" row (ticked for all, unticked for none,
// partly ticked for a list), then one row per value in the reader's order.
// The selection is the host's (`selection` reads it, `setSelection` writes
// it back); the list keeps no state of its own and derives every box from
// it. Toggling follows ValueSelection, so the list never holds every value
// and an emptied list is plain all or none. A reader without values gives
// no rows at all.
//
// Main thread only. The reader is the list's own (a fresh one per list).

#include "VornTrevani/Filters/ValueSelection.h"

#include <QAbstractListModel>

#include <functional>
#include <memory>

namespace vorn {

class DistributionReader;

struct FilterByValuesBinding {
    std::function<ValueSelection()> selection;
    std::function<void(const ValueSelection&)> setSelection;
};

class FilterByValuesListModel : public QAbstractListModel {
    Q_OBJECT

public:
    FilterByValuesListModel(std::shared_ptr<DistributionReader> reader, FilterByValuesBinding binding, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: "(Select all)" or the value's text (the NULL and EMPTY
    // tokens for a NULL and an empty text); CheckStateRole: the box.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // CheckStateRole: the box as the user set it (a partly ticked select-all
    // row clicked becomes ticked).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The host changed the selection: every box is read again.
    void selectionChanged();
    // The reader's rows changed (its text filter): the list is read again.
    void readerChanged();

private:
    std::shared_ptr<DistributionReader> m_reader;
    FilterByValuesBinding m_binding;
};

} // namespace vorn
