/*
 * Presents a column's distinct values as a checkable list under a "(Select all)" row. The model
 * keeps no selection of its own: it asks the binding each time, and a tick is written back as a
 * whole new selection. Row 0 is the select-all row, so list row r shows reader row r - 1.
 */
#include "VornTrevani/Filters/FilterByValuesListModel.h"

#include <VornTrevani/TableGrid/CellValueFormatter.h>

#include <VornCore/Analyses/DistributionReader.h>

namespace vorn {

FilterByValuesListModel::FilterByValuesListModel(
    std::shared_ptr<DistributionReader> reader, FilterByValuesBinding binding, QObject* parent)
    : QAbstractListModel(parent)
    , m_reader(std::move(reader))
    , m_binding(std::move(binding))
{
}

// An empty reader gives no rows at all, so "(Select all)" does not stand alone. With 5 values
// there are 6 rows.
int FilterByValuesListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_reader || m_reader->count() <= 0)
        return 0;
    return int(m_reader->count() + 1);
}

QVariant FilterByValuesListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ValueSelection selection = m_binding.selection();
    if (index.row() == 0) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return tr("(Select all)");
        if (role == Qt::CheckStateRole) {
            switch (selection.kind) {
            case ValueSelection::Kind::all: return Qt::Checked;
            case ValueSelection::Kind::none: return Qt::Unchecked;
            case ValueSelection::Kind::include:
            case ValueSelection::Kind::exclude: break;
            }
            // Include and exclude selections both show as partial, without checking whether the
            // listed values happen to be all ticked.
            return Qt::PartiallyChecked;
        }
        return {};
    }
    // A painted row asks for many roles: only those answered read the value.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::CheckStateRole)
        return {};
    const auto [found, value] = m_reader->getValueAt(index.row() - 1);
    if (!found)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return value ? CellValueFormatter::plainString(QString::fromStdString(value->toString()))
                     : CellValueFormatter::nullPlaceholder;
    if (role == Qt::CheckStateRole)
        return selection.isTicked(value) ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags FilterByValuesListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

bool FilterByValuesListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // A partial state counts as ticked here, since only Unchecked unticks.
    const bool ticked = value.toInt() != Qt::Unchecked;
    ValueSelection selection = m_binding.selection();
    if (index.row() == 0) {
        selection = ValueSelection{ticked ? ValueSelection::Kind::all : ValueSelection::Kind::none, {}};
    } else {
        const auto [found, cell] = m_reader->getValueAt(index.row() - 1);
        if (!found)
            return false;
        // The total handed over is maxCount(), not the count() that sizes the list.
        selection.setTicked(cell, ticked, m_reader->maxCount());
    }
    m_binding.setSelection(selection);
    selectionChanged();
    return true;
}

// The reader changes outside this model, so nothing stands between the two calls. The reset makes
// views ask again for the row count and the values.
void FilterByValuesListModel::readerChanged()
{
    beginResetModel();
    endResetModel();
}

// One tick can alter the select-all box, and select-all alters the other boxes, so the check state
// of the whole list is announced.
void FilterByValuesListModel::selectionChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

} // namespace vorn
