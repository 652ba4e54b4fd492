/*
 * Presents a column's distinct values and their counts to Qt views as a two column table. The rows
 * come from a shared reader and are fetched as the view asks for them; a change announced by the
 * reader resets the model so that views read again. Sorting is passed to the reader. An edited
 * value is sent out as a signal and is not stored here, so the table changes when the reader does.
 */
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <VornCore/Values/ValueDisplayText.h>

#include <QLocale>

namespace vorn {

// Gives the text for a cell, with null as NULL. The type decides how dates and timestamps are
// written, since the value alone does not say whether it belongs to a zoned column.
QString distributionValueText(const CastableType& type, const OptionalDatabaseValue& value)
{
    if (!value)
        return QStringLiteral("NULL");
    // Date and timestamp columns whose values arrive as instants in seconds.
    if (value->as<Date>())
        return QString::fromStdString(value->toString(type.id));
    // Finer timestamps as the grid shows them: with their fraction, if any,
    // and a zoned one in the user's zone with its offset.
    if (const HighPrecisionDate* stamp = value->as<HighPrecisionDate>())
        return QString::fromStdString(
            type.id == CastableTypeId::TimestampTZ ? stamp->zonedDisplayText() : stamp->displayText());
    // Text as it stands: the table's cell is the value, not a literal.
    if (value->isString())
        return QString::fromStdString(value->toString());
    return QString::fromStdString(summaryText(value));
}

DistributionValueTableModel::DistributionValueTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

bool DistributionValueTableModel::setReader(std::shared_ptr<DistributionReader> reader)
{
    // The same reader counts as unchanged just while it still has the data seen at the last call,
    // so setting it again after its data was replaced does reset the views.
    if (reader == m_reader && (!reader || reader->data() == m_data))
        return false;
    beginResetModel();
    // The connection to the old reader is let go before the new reader is stored, inside the
    // reset, so views do not query the model halfway through the swap.
    m_changed = Connection();
    m_reader = std::move(reader);
    if (m_reader)
        m_changed = m_reader->changed.connect([this] {
            beginResetModel();
            endResetModel();
        });
    m_data = m_reader ? m_reader->data() : nullptr;
    endResetModel();
    return true;
}

std::vector<OptionalDatabaseValue> DistributionValueTableModel::values(const std::vector<int>& rows) const
{
    std::vector<OptionalDatabaseValue> result;
    if (!m_reader)
        return result;
    for (int row : rows) {
        // Rows the reader cannot answer are skipped, so the result can be shorter than rows and
        // its positions need not match. A null value is still a result and is kept.
        const auto [ok, value] = m_reader->getValueAt(row);
        if (ok)
            result.push_back(value);
    }
    return result;
}

int DistributionValueTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_reader)
        return 0;
    // The reader counts in 64 bits and Qt in int, so the count is capped rather than allowed to
    // wrap to a negative number.
    return int(std::min<int64_t>(m_reader->count(), std::numeric_limits<int>::max()));
}

int DistributionValueTableModel::columnCount(const QModelIndex& parent) const
{
    // Children are refused here and in rowCount, as Qt expects of a table model.
    return parent.isValid() ? 0 : 2;
}

QVariant DistributionValueTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_reader)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == countColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::EditRole && index.column() == valueColumn) {
        const auto [ok, value] = m_reader->getValueAt(index.row());
        // The editor opens empty on a null, not with the word NULL, which would otherwise look
        // like text to be kept.
        return ok && value ? distributionValueText(m_reader->type(), value) : QString();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole && role != valueRole)
        return {};
    if (index.column() == countColumn) {
        const auto [ok, count] = m_reader->getCountAt(index.row());
        if (!ok)
            return {};
        // valueRole gives the bare number for code to work with; the other roles give it grouped
        // for the user's locale.
        return role == valueRole ? QVariant(qlonglong(count)) : QVariant(formatGroupedInteger(int64_t(count), applicationLocaleName()));
    }
    const auto [ok, value] = m_reader->getValueAt(index.row());
    if (!ok)
        return {};
    // Here a null is an invalid QVariant, so a caller can tell it from a column value whose text
    // happens to be NULL.
    if (role == valueRole)
        return value ? QVariant(distributionValueText(m_reader->type(), value)) : QVariant();
    return distributionValueText(m_reader->type(), value);
}

QVariant DistributionValueTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A first click on Value sorts the values up, on nRows the counts down.
    if (role == Qt::InitialSortOrderRole)
        return section == valueColumn ? int(Qt::AscendingOrder) : int(Qt::DescendingOrder);
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == valueColumn ? tr("Value") : tr("nRows");
}

void DistributionValueTableModel::sort(int column, Qt::SortOrder order)
{
    if (!m_reader || column < 0 || column > countColumn)
        return;
    // The reader announces the new order through `changed`.
    m_reader->sort(column == valueColumn, order == Qt::DescendingOrder);
}

} // namespace vorn

namespace vorn {

Qt::ItemFlags DistributionValueTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Values can be edited; counts are derived from the data and cannot.
    if (index.isValid() && index.column() == valueColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DistributionValueTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != valueColumn)
        return false;
    const QString text = value.toString();
    // Closing the editor without a change asks for nothing. Both sides use the edit text, so a
    // null left blank also counts as unchanged.
    if (text == data(index, Qt::EditRole).toString())
        return false;
    emit valueEditRequested(index.row(), text);
    // False even after a request, because the model's own data has not changed and dataChanged is
    // not emitted.
    return false;
}

} // namespace vorn
