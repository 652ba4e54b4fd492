/*
 * Serves the column rows to a Qt view and turns the user's edits and drops into requests to the
 * owner. A rename enters through setData, which changes the copy with setName and then emits
 * nameEdited. A drag is packed by mimeData, checked by canDropMimeData and answered by
 * dropMimeData, which emits dropRequested and leaves the rows alone. The order on screen then
 * changes when setOrder or setColumns is called. Each change of the rows is bracketed by the
 * matching Qt signals, so that views and their selections stay in step.
 */
#include "VornTrevani/Inspector/ColumnListModel.h"

#include "VornTrevani/Inspector/ColumnMoves.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"

#include <VornCore/Foundation/Json.h>

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>

namespace vorn {

// The token is drawn once and stays the same for the model's lifetime, also when the frame or the
// columns change.
ColumnListModel::ColumnListModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_token(QByteArray::fromStdString(Uuid::random().toString()))
{
}

void ColumnListModel::setFrameId(std::optional<Uuid> frameId)
{
    m_frameId = std::move(frameId);
}

void ColumnListModel::setColumns(std::vector<SchemaItem> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

std::vector<std::string> ColumnListModel::names() const
{
    std::vector<std::string> names;
    names.reserve(m_columns.size());
    for (const SchemaItem& column : m_columns)
        names.push_back(column.name);
    return names;
}

// The names come in the order of `rows`; rows out of range are skipped, so the result can be
// shorter than `rows`.
std::vector<std::string> ColumnListModel::names(const std::vector<int>& rows) const
{
    std::vector<std::string> names;
    for (int row : rows)
        if (row >= 0 && row < rowCount())
            names.push_back(m_columns[size_t(row)].name);
    return names;
}

// Does not emit nameEdited, so a rename made by the owner does not come back to it as a user's
// edit. An equal name or a row out of range sends no signal.
void ColumnListModel::setName(int row, const std::string& name)
{
    if (row < 0 || row >= rowCount() || m_columns[size_t(row)].name == name)
        return;
    m_columns[size_t(row)].name = name;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
}

void ColumnListModel::removeRowsAt(std::vector<int> rows)
{
    // Highest row first, since each removal shifts the rows below it up: for rows 1, 3, 3 it
    // removes 3 and then 1, whereas removing 1 first would turn row 3 into row 2. Duplicates go,
    // or the second 3 would delete a neighbour.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        beginRemoveRows({}, row, row);
        m_columns.erase(m_columns.begin() + row);
        endRemoveRows();
    }
}

// Reorders without losing a row: names of no column are ignored, and columns not named follow at
// the end in their present order. Columns a, b, c with the names c, a become c, a, b.
void ColumnListModel::setOrder(const std::vector<std::string>& names)
{
    std::vector<SchemaItem> reordered;
    reordered.reserve(m_columns.size());
    // Marks the columns already placed, so that a name occurring twice in `names` takes two
    // different columns, or none the second time.
    std::vector<bool> taken(m_columns.size(), false);
    for (const std::string& name : names) {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (!taken[i] && m_columns[i].name == name) {
                taken[i] = true;
                reordered.push_back(m_columns[i]);
                break;
            }
        }
    }
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (!taken[i])
            reordered.push_back(m_columns[i]);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes still hold the old row numbers, so they and the old names are read
    // before m_columns is replaced.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::string> old = this->names();
    m_columns = std::move(reordered);
    // Persistent indexes (the selection) follow their names.
    for (const QModelIndex& index : before) {
        const std::string& name = old[size_t(index.row())];
        // An index whose name is not found stays on its row.
        int to = index.row();
        for (int row = 0; row < rowCount(); ++row)
            if (m_columns[size_t(row)].name == name) {
                to = row;
                break;
            }
        changePersistentIndex(index, this->index(to));
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString ColumnListModel::copyText(const std::vector<std::string>& names)
{
    QStringList lines;
    for (const std::string& name : names)
        lines.append(QString::fromStdString(name));
    return lines.join(QLatin1Char('\n'));
}

int ColumnListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ColumnListModel::data(const QModelIndex& index, int role) const
{
    // Rejects an invalid index, one of another model and one out of range, so the access to
    // m_columns below stays in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SchemaItem& column = m_columns[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole: return QString::fromStdString(column.name);
    case Qt::AccessibleTextRole:
        // Both arguments go into one arg call, which replaces them in a single pass; with chained
        // calls a column named "%2" would be overwritten by the type.
        return QCoreApplication::translate("ColumnInfoList", "%1, %2")
            .arg(QString::fromStdString(column.name), data(index, typeTextRole).toString());
    case typeTextRole:
        return QString::fromStdString(typeDisplayName(column.type, column.originalTypeName));
    case unsupportedTypeRole: return column.isUnsupportedType();
    case typeToolTipRole:
        return column.isUnsupportedType()
            ? QCoreApplication::translate("ColumnInfoList", "This type is not fully supported. Some operations may be limited.")
            : QString();
    default: return {};
    }
}

bool ColumnListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only a value that holds a QString is taken; a number, say, is refused rather than converted.
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || value.typeId() != QMetaType::QString)
        return false;
    // A copy, since setName overwrites the stored name before nameEdited reports the old one.
    const std::string oldName = m_columns[size_t(index.row())].name;
    const std::string newName = value.toString().toStdString();
    if (newName == oldName)
        return false;
    setName(index.row(), newName);
    emit nameEdited(index.row(), oldName, newName);
    return true;
}

Qt::ItemFlags ColumnListModel::flags(const QModelIndex& index) const
{
    // Drops go between rows (the list itself), never onto a row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
        | Qt::ItemNeverHasChildren;
}

Qt::DropActions ColumnListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions ColumnListModel::supportedDragActions() const
{
    // Copy is offered for targets elsewhere; this list itself accepts a move only.
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList ColumnListModel::mimeTypes() const
{
    return {rowMimeType(), PasteboardTypes::frameId(), PasteboardTypes::columnName()};
}

QMimeData* ColumnListModel::mimeData(const QModelIndexList& indexes) const
{
    // A null result makes Qt's item views start no drag. Otherwise the caller owns the returned
    // object.
    if (!m_frameId)
        return nullptr;
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        if (checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            rows.push_back(index.row());
    if (rows.empty())
        return nullptr;
    // Indexes arrive in no guaranteed order and can repeat a row. Rows 4, 1, 1 become 1, 4: the
    // names travel in list order and the row number carried is 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    auto* data = new QMimeData;
    data->setData(PasteboardTypes::frameId(), QByteArray::fromStdString(m_frameId->toString()));
    data->setData(PasteboardTypes::columns(), QByteArray::fromStdString(Json(names(rows)).dump()));
    data->setData(rowMimeType(), QByteArray::number(rows.front()));
    data->setData(listMimeType(), m_token);
    return data;
}

bool ColumnListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) const
{
    // A row of −1, Qt's value for a drop that is not between two rows, passes this test;
    // dropMimeData finds the place for it.
    if (!data || action != Qt::MoveAction || m_displaySortActive || !m_frameId || row > rowCount())
        return false;
    // Rows of this list only: a drag from another view carries no row
    // number, one from another list another token.
    if (!data->hasFormat(rowMimeType()) || !draggedRowNumber(data->data(rowMimeType())))
        return false;
    // The frame id is compared as well because the token outlives a change of frame: a drag begun
    // before setFrameId switched frames is refused.
    if (data->data(listMimeType()) != m_token
        || data->data(PasteboardTypes::frameId()) != QByteArray::fromStdString(m_frameId->toString()))
        return false;
    // Onto a row is taken as above it.
    return !parent.isValid() || parent.model() == this;
}

bool ColumnListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    int target = row;
    if (parent.isValid())
        target = parent.row();
    // Neither a row nor a parent means the empty area below the rows, so the drop goes to the end:
    // 5 in a list of 5 rows.
    if (target < 0)
        target = rowCount();
    // The rows do not move here, and true means only that the request was sent.
    emit dropRequested(target);
    return true;
}

} // namespace vorn
