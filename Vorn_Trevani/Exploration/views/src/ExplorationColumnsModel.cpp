/*
 * A flat list model that serves columns to a view by name, type and tooltip, and packs chosen rows
 * for a drag. The columns and their frame id are replaced together in one reset, and the id
 * decides whether rows can be dragged at all. mimeData turns indexes into names, announces them
 * and passes them to makeColumnDragData.
 */
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"

#include "VornTrevani/Exploration/ColumnSearch.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"

#include <algorithm>

namespace vorn {

ExplorationColumnsModel::ExplorationColumnsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ExplorationColumnsModel::setColumns(std::vector<SchemaItem> columns, std::optional<Uuid> frameId)
{
    // The reset brackets the swap. It invalidates the indexes held outside, persistent ones too,
    // and clears a view's selection.
    beginResetModel();
    m_columns = std::move(columns);
    m_frameId = frameId;
    endResetModel();
}

int ExplorationColumnsModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ExplorationColumnsModel::data(const QModelIndex& index, int role) const
{
    // Turns away foreign and out-of-range indexes before the row is used to reach into m_columns.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SchemaItem& column = m_columns[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return QString::fromStdString(column.name);
    case Qt::ToolTipRole: return QString::fromStdString(column.type.description());
    case typeGroupRole: return columnTypeGroup(column.type.id);
    // Carried as an int; the cell delegate casts it back to CastableTypeId.
    case typeIdRole: return static_cast<int>(column.type.id);
    default: return {};
    }
}

Qt::ItemFlags ExplorationColumnsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A column drags as a column of its frame: without one, rows stay put.
    const Qt::ItemFlags drag = m_frameId ? Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | drag;
}

QStringList ExplorationColumnsModel::mimeTypes() const
{
    return {PasteboardTypes::columns()};
}

QMimeData* ExplorationColumnsModel::mimeData(const QModelIndexList& indexes) const
{
    if (!m_frameId)
        return nullptr;
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.model() == this)
            rows.push_back(index.row());
    // Indexes may come in the order of selection and more than once: rows 4, 1, 4 become 1, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::string> names;
    for (int row : rows)
        names.push_back(m_columns[static_cast<size_t>(row)].name);
    if (names.empty())
        return nullptr;
    // Each call that yields data also signals a drag, so this is not a method for merely looking
    // at the data.
    emit columnsDragged(names);
    return makeColumnDragData(names, m_frameId);
}

} // namespace vorn
