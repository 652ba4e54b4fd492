/*
 * Backs a searchable checkbox list of a column's values, to which the user can add values of their
 * own. Rows run in a fixed order: select-all, the values the reader lists, custom values, and a
 * row offering to add the search text when that is allowed. Ticks collect in a local selection,
 * which starts from the existing rule and is turned into a new rule on request. Searching narrows
 * the reader's listing but leaves the selection and the custom values alone. The reader must not
 * be null, since the methods use it unchecked.
 */
#include "VornTrevani/Filters/ValueCheckboxListModel.h"

#include <VornTrevani/TableGrid/CellValueFormatter.h>

#include <VornCore/Analyses/DistributionReader.h>

#include <algorithm>

namespace vorn {

ValueCheckboxListModel::ValueCheckboxListModel(std::shared_ptr<DistributionReader> reader,
    const std::optional<FilterRule>& existingRule, bool isDateColumn, QObject* parent)
    : QAbstractListModel(parent)
    , m_reader(std::move(reader))
    , m_isDateColumn(isDateColumn)
    , m_selection(valueSelectionOf(existingRule))
{
}

ValueCheckboxListModel::~ValueCheckboxListModel() = default;

std::optional<FilterRule> ValueCheckboxListModel::currentRule() const
{
    return valueSelectionRule(m_reader->name(), m_selection, m_excluding);
}

// Clearing the reader's filter belongs inside the reset, because it changes the row count. No
// changed() is emitted, so a caller showing the current rule has to read it again.
void ValueCheckboxListModel::reset()
{
    beginResetModel();
    m_selection = {};
    m_excluding = false;
    m_searchText.clear();
    m_customValues.clear();
    m_lastToggledIndex = -1;
    m_reader->filter(std::string());
    endResetModel();
}

void ValueCheckboxListModel::setSearchText(const QString& text)
{
    beginResetModel();
    m_searchText = text;
    m_reader->filter(text.toStdString());
    // The index now points at a different value, so a later range toggle must not start from it.
    m_lastToggledIndex = -1;
    endResetModel();
}

// Excluding alters the resulting rule but no row, so changed() is enough and the model is not
// reset.
void ValueCheckboxListModel::setExcluding(bool excluding)
{
    if (m_excluding == excluding)
        return;
    m_excluding = excluding;
    emit changed();
}

// A negative count from the reader is treated as an empty listing.
int64_t ValueCheckboxListModel::listedCount() const { return std::max<int64_t>(m_reader->count(), 0); }

int64_t ValueCheckboxListModel::available() const { return listedCount() + int64_t(m_customValues.size()); }

// Takes a zero-based index without the select-all row, so callers pass row - 1. The outer optional
// tells whether the row exists, the inner one whether its value is NULL. Indexes past the listing
// continue into the custom values.
std::optional<OptionalDatabaseValue> ValueCheckboxListModel::valueAt(int64_t index) const
{
    if (index < 0)
        return std::nullopt;
    if (index < listedCount()) {
        auto [found, value] = m_reader->getValueAt(index);
        return found ? std::optional(std::move(value)) : std::nullopt;
    }
    const int64_t custom = index - listedCount();
    if (custom < int64_t(m_customValues.size()))
        return OptionalDatabaseValue(AnyDatabaseValue(m_customValues[size_t(custom)].toStdString()));
    return std::nullopt;
}

// With `extend`, each row from the last toggled one to this one gets the same state: after index
// 2, extending to 5 sets 2 through 5. Without an earlier toggle, only this row changes.
void ValueCheckboxListModel::toggleRow(int row, bool ticked, bool extend)
{
    const RowKind kind = rowKind(row);
    if (kind == RowKind::addCustom) {
        addCustomValue();
        return;
    }
    if (kind == RowKind::selectAll) {
        m_selection = {ticked ? ValueSelection::Kind::all : ValueSelection::Kind::none, {}};
    } else {
        const int64_t index = row - 1;
        if (!extend || m_lastToggledIndex < 0 || index == m_lastToggledIndex) {
            const std::optional<OptionalDatabaseValue> value = valueAt(index);
            if (!value)
                return;
            m_selection.setTicked(*value, ticked, available());
        } else {
            for (int64_t i = std::min(index, m_lastToggledIndex); i <= std::max(index, m_lastToggledIndex); ++i) {
                const std::optional<OptionalDatabaseValue> value = valueAt(i);
                // Values already in the wanted state are left alone, and rows that cannot be read
                // are skipped.
                if (value && m_selection.isTicked(*value) != ticked)
                    m_selection.setTicked(*value, ticked, available());
            }
        }
        m_lastToggledIndex = index;
    }
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    emit changed();
}

// Refuses text that matches a custom or listed value regardless of case: "Paris" is not offered
// while "paris" is listed. It reads the listed values until one matches, and rowCount() calls it
// each time.
bool ValueCheckboxListModel::canAddCustomValue() const
{
    const QString text = m_searchText.trimmed();
    if (text.isEmpty())
        return false;
    const QString lowered = text.toLower();
    if (std::any_of(m_customValues.begin(), m_customValues.end(),
            [&](const QString& custom) { return custom.compare(text, Qt::CaseInsensitive) == 0; }))
        return false;
    for (int64_t i = 0; i < listedCount(); ++i) {
        const auto [found, value] = m_reader->getValueAt(i);
        if (found && value && QString::fromStdString(value->toString()).toLower() == lowered)
            return false;
    }
    return true;
}

void ValueCheckboxListModel::addCustomValue()
{
    const QString text = m_searchText.trimmed();
    if (text.isEmpty() || std::find(m_customValues.begin(), m_customValues.end(), text) != m_customValues.end())
        return;
    beginResetModel();
    m_customValues.push_back(text);
    const OptionalDatabaseValue value = AnyDatabaseValue(text.toStdString());
    m_searchText.clear();
    // The search is cleared before ticking, so that available() counts the full listing plus the
    // new value, which was appended above.
    m_reader->filter(std::string());
    // The new value can be ticked already, for instance when everything is selected.
    if (!m_selection.isTicked(value))
        m_selection.setTicked(value, true, available());
    m_lastToggledIndex = -1;
    endResetModel();
    emit changed();
}

void ValueCheckboxListModel::removeCustomValue(int position)
{
    if (position < 0 || position >= int(m_customValues.size()))
        return;
    beginResetModel();
    const OptionalDatabaseValue value = AnyDatabaseValue(m_customValues[size_t(position)].toStdString());
    // Unticked before it is erased, so that the selection keeps no value without a row and
    // available() still counts it.
    if (m_selection.isTicked(value))
        m_selection.setTicked(value, false, available());
    m_customValues.erase(m_customValues.begin() + position);
    m_lastToggledIndex = -1;
    endResetModel();
    emit changed();
}

// With 3 listed values and 1 custom value, rows 1 to 3 are values, row 4 is custom and row 5 is
// the add row. A row past the end also reports addCustom, so the range is for callers to check.
ValueCheckboxListModel::RowKind ValueCheckboxListModel::rowKind(int row) const
{
    if (row <= 0)
        return RowKind::selectAll;
    if (row <= listedCount())
        return RowKind::value;
    if (row <= available())
        return RowKind::custom;
    return RowKind::addCustom;
}

int ValueCheckboxListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int64_t rows = available() + (canAddCustomValue() ? 1 : 0);
    // The extra row is select-all, which is left out when there is nothing else to show.
    return rows == 0 ? 0 : int(rows + 1);
}

QString ValueCheckboxListModel::valueText(const OptionalDatabaseValue& value) const
{
    if (!value)
        return CellValueFormatter::nullPlaceholder;
    QString text = QString::fromStdString(value->toString());
    if (m_isDateColumn) {
        // The date part of a timestamp only.
        qsizetype cut = text.indexOf(u' ');
        if (cut < 0)
            cut = text.indexOf(u'T');
        if (cut >= 0)
            text.truncate(cut);
    }
    return CellValueFormatter::plainString(text);
}

QVariant ValueCheckboxListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const RowKind kind = rowKind(row);
    if (role == rowKindRole)
        return int(kind);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (kind) {
        case RowKind::selectAll: return tr("(Select All)");
        case RowKind::value: {
            const auto value = valueAt(row - 1);
            return value ? valueText(*value) : QString();
        }
        // Select-all and the listed values come first: with 3 listed values, row 4 is custom value
        // 0.
        case RowKind::custom: return tr("Custom: \"%1\"").arg(m_customValues[size_t(row - 1 - listedCount())]);
        case RowKind::addCustom: return tr("Add custom value: \"%1\"").arg(m_searchText.trimmed());
        }
    }
    // The add row gets no check state, so views draw no box for it.
    if (role == Qt::CheckStateRole && kind != RowKind::addCustom) {
        if (kind == RowKind::selectAll) {
            switch (m_selection.kind) {
            case ValueSelection::Kind::all: return Qt::Checked;
            case ValueSelection::Kind::none: return Qt::Unchecked;
            default: return Qt::PartiallyChecked;
            }
        }
        const auto value = valueAt(row - 1);
        return value && m_selection.isTicked(*value) ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

Qt::ItemFlags ValueCheckboxListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (rowKind(index.row()) == RowKind::addCustom)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

bool ValueCheckboxListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // The add row is an action rather than a box; toggleRow() carries it out when called directly.
    if (rowKind(index.row()) == RowKind::addCustom)
        return false;
    // Only Checked ticks the row; a partial state unticks it.
    toggleRow(index.row(), value.toInt() == Qt::Checked);
    return true;
}

} // namespace vorn
