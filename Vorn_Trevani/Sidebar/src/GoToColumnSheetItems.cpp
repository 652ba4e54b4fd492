/*
 * Flattens the columns of a document's frames into one list and serves it, narrowed by a search
 * text, as a Qt list model with one selected row. The model keeps the full list it was made with
 * beside a filtered copy; its rows and its selection both index the copy. Each search rebuilds the
 * copy inside a model reset and then selects the first match.
 */
#include "VornTrevani/Sidebar/GoToColumnSheetItems.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Preview/Schema.h>

namespace vorn {

std::vector<ColumnListItem> columnListItems(const Document& document)
{
    std::vector<ColumnListItem> items;
    for (const DocumentItemPtr& item : document.items()) {
        const auto frame = std::dynamic_pointer_cast<DataFrame>(item);
        if (!frame)
            continue;
        const FrameStatePtr state = frame->state();
        // A frame with no state or no schema adds no rows.
        if (!state || !state->schema)
            continue;
        const QString frameName = QString::fromStdString(frame->name());
        // Row ids are random, so two calls give the same column different ids; the frame's id and
        // the column name are what stays the same.
        for (const SchemaItem& column : state->schema->columns)
            items.push_back({Uuid::random(), frame->id(), frameName, QString::fromStdString(column.name), column.type});
    }
    return items;
}

std::vector<ColumnListItem> filterColumnListItems(const std::vector<ColumnListItem>& items, const QString& text)
{
    if (text.isEmpty())
        return items;
    std::vector<ColumnListItem> kept;
    for (const ColumnListItem& item : items)
        if (item.name.contains(text, Qt::CaseInsensitive))
            kept.push_back(item);
    return kept;
}

GoToColumnSheetModel::GoToColumnSheetModel(std::vector<ColumnListItem> items, QObject* parent)
    : QAbstractListModel(parent)
    , m_items(std::move(items))
{
    // An empty search lets everything through, which fills the rows and selects the first one.
    setSearchText(QString());
}

int GoToColumnSheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_filtered.size());
}

QVariant GoToColumnSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_filtered.size()))
        return {};
    const ColumnListItem& item = m_filtered[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return item.name;
    case FrameNameRole: return item.frameName;
    case Qt::AccessibleTextRole: return tr("%1, in %2").arg(item.name, item.frameName);
    default: return {};
    }
}

QHash<int, QByteArray> GoToColumnSheetModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(FrameNameRole, "frameName");
    return names;
}

void GoToColumnSheetModel::setSearchText(const QString& text)
{
    beginResetModel();
    m_searchText = text;
    m_filtered = filterColumnListItems(m_items, text);
    endResetModel();
    // This follows the refill because the row is checked against the new list; a row kept from a
    // longer list could lie past the end.
    setSelectedRow(m_filtered.empty() ? std::nullopt : std::optional<int>(0));
}

std::optional<ColumnListItem> GoToColumnSheetModel::selectedValue() const
{
    if (!m_selected)
        return std::nullopt;
    return m_filtered[size_t(*m_selected)];
}

void GoToColumnSheetModel::setSelectedRow(std::optional<int> row)
{
    // An out-of-range row becomes no selection, so selectedValue() can index without a check of
    // its own.
    if (row && (*row < 0 || *row >= int(m_filtered.size())))
        row.reset();
    m_selected = row;
    emit selectionChanged();
}

} // namespace vorn
