/*
 * Shows the source's table with an extra column by translating column numbers on each call. The
 * mapping rests on m_shownPosition, which after construction changes only between
 * beginResetModel() and endResetModel(), so views aren't left with a column count they were not
 * told of. Reads from views pass through sourceColumn() to the source or, for the new column, to
 * the owner's callbacks; the source's signals come back through shownColumn().
 */
#include "VornTrevani/FrameView/InsertedColumnModel.h"

#include "VornTrevani/TableGrid/TableGridItemRoles.h"
#include "VornTrevani/TableGrid/TableGridTypes.h"

#include <algorithm>

namespace vorn {

InsertedColumnModel::InsertedColumnModel(QAbstractItemModel& source, Column column, QObject* parent)
    : QAbstractTableModel(parent)
    , m_source(source)
    , m_column(std::move(column))
{
    m_shownPosition = insertedColumn();
    const auto beginReset = [this] { beginResetModel(); };
    // The source has finished changing by now, so the position is fitted to its new column count
    // before views are told to read again.
    const auto endReset = [this] {
        m_shownPosition = insertedColumn();
        endResetModel();
    };
    // Changes of shape become resets of this model: the new column's place
    // depends on the source's count.
    m_connections = {
        connect(&m_source, &QAbstractItemModel::modelAboutToBeReset, this, beginReset),
        connect(&m_source, &QAbstractItemModel::modelReset, this, endReset),
        connect(&m_source, &QAbstractItemModel::layoutAboutToBeChanged, this, beginReset),
        connect(&m_source, &QAbstractItemModel::layoutChanged, this, endReset),
        connect(&m_source, &QAbstractItemModel::rowsAboutToBeInserted, this, beginReset),
        connect(&m_source, &QAbstractItemModel::rowsInserted, this, endReset),
        connect(&m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this, beginReset),
        connect(&m_source, &QAbstractItemModel::rowsRemoved, this, endReset),
        connect(&m_source, &QAbstractItemModel::rowsAboutToBeMoved, this, beginReset),
        connect(&m_source, &QAbstractItemModel::rowsMoved, this, endReset),
        connect(&m_source, &QAbstractItemModel::columnsAboutToBeInserted, this, beginReset),
        connect(&m_source, &QAbstractItemModel::columnsInserted, this, endReset),
        connect(&m_source, &QAbstractItemModel::columnsAboutToBeRemoved, this, beginReset),
        connect(&m_source, &QAbstractItemModel::columnsRemoved, this, endReset),
        connect(&m_source, &QAbstractItemModel::columnsAboutToBeMoved, this, beginReset),
        connect(&m_source, &QAbstractItemModel::columnsMoved, this, endReset),
        connect(&m_source, &QAbstractItemModel::dataChanged, this, &InsertedColumnModel::sourceDataChanged),
        connect(&m_source, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                // Rows are the same in both models, so only horizontal sections are shifted.
                if (orientation == Qt::Vertical)
                    emit headerDataChanged(orientation, first, last);
                else
                    emit headerDataChanged(orientation, shownColumn(first), shownColumn(last));
            }),
    };
}

InsertedColumnModel::~InsertedColumnModel()
{
    // The QObject base would drop these connections only after this class's members are gone;
    // cutting them here keeps a source signal from reaching a half-destroyed model.
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
}

std::optional<int64_t> InsertedColumnModel::insertedColumn() const
{
    const std::optional<int64_t> position = m_column.position ? m_column.position() : std::nullopt;
    if (!position || *position < 0)
        return std::nullopt;
    // A position past the end lands after the last column: 9 over 4 columns gives 4.
    return std::min<int64_t>(*position, m_source.columnCount());
}

// Uses the position the views know, not the owner's latest. With the new column at 2, columns 0
// and 1 map to themselves, 2 to none and 3 to 2.
std::optional<int64_t> InsertedColumnModel::sourceColumn(int64_t column) const
{
    if (!m_shownPosition || column < *m_shownPosition)
        return column;
    if (column == *m_shownPosition)
        return std::nullopt;
    return column - 1;
}

// The inverse of sourceColumn(): with the new column at 2, source column 1 stays 1 and 2 becomes
// 3.
int InsertedColumnModel::shownColumn(int sourceColumn) const
{
    return m_shownPosition && sourceColumn >= *m_shownPosition ? sourceColumn + 1 : sourceColumn;
}

void InsertedColumnModel::refresh()
{
    beginResetModel();
    m_shownPosition = insertedColumn();
    endResetModel();
}

void InsertedColumnModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // The range may widen: source columns 1 to 2 around a new column at 2 become 1 to 3, which
    // takes in the new one as well.
    emit dataChanged(index(topLeft.row(), shownColumn(topLeft.column())),
        index(bottomRight.row(), shownColumn(bottomRight.column())), roles);
}

int InsertedColumnModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source.rowCount();
}

int InsertedColumnModel::columnCount(const QModelIndex& parent) const
{
    // Follows m_shownPosition, so a position the owner has changed counts only from the next
    // reset.
    return parent.isValid() ? 0 : m_source.columnCount() + (m_shownPosition ? 1 : 0);
}

QVariant InsertedColumnModel::insertedData(int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return m_column.text ? m_column.text(row) : QString();
    case TableGridRole::isNull: return false;
    default: return {};
    }
}

QVariant InsertedColumnModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const std::optional<int64_t> base = sourceColumn(index.column());
    if (!base)
        return insertedData(index.row(), role);
    // The index belongs to this model, so the source needs one of its own, made for the same row.
    return m_source.data(m_source.index(index.row(), int(*base)), role);
}

void InsertedColumnModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    const std::optional<int64_t> base =
        index.isValid() && checkIndex(index, CheckIndexOption::IndexIsValid) ? sourceColumn(index.column()) : std::nullopt;
    if (base) {
        // The whole span goes over in one call, so the source can answer several roles from one
        // read.
        m_source.multiData(m_source.index(index.row(), int(*base)), roleDataSpan);
        return;
    }
    // Reached by an invalid index as well as by the new column; the invalid one gets empty values,
    // which clear whatever the span held.
    for (QModelRoleData& roleData : roleDataSpan)
        roleData.setData(index.isValid() ? insertedData(index.row(), roleData.role()) : QVariant());
}

QVariant InsertedColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return m_source.headerData(section, orientation, role);
    // Checked before mapping, since sourceColumn() doesn't reject numbers out of range.
    if (section < 0 || section >= columnCount())
        return {};
    if (const std::optional<int64_t> base = sourceColumn(section)) {
        // What stands after the last column is asked of this model's last.
        if (role == TableGridRole::deletedColumnsAfter && section != columnCount() - 1)
            return {};
        return m_source.headerData(int(*base), orientation, role);
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return m_column.title ? m_column.title() : QString();
    case TableGridRole::dateInputMode: return int(TableGridDateInputMode::none);
    default: return {};
    }
}

bool InsertedColumnModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Row sections need no mapping. The new column maps to none and so refuses a typed title.
    const std::optional<int64_t> base = orientation == Qt::Horizontal ? sourceColumn(section) : std::optional<int64_t>(section);
    if (!base || section < 0)
        return false;
    return m_source.setHeaderData(int(*base), orientation, value, role);
}

Qt::ItemFlags InsertedColumnModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    if (const std::optional<int64_t> base = sourceColumn(index.column()))
        return m_source.flags(m_source.index(index.row(), int(*base)));
    // Qt::ItemIsEditable is left out, so views open no editor on the new column.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace vorn
