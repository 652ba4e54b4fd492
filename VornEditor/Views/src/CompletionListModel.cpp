/*
 * Serves completion items to Qt views as a flat, read-only list. setSuggestions() replaces items,
 * matched ranges and query together inside a model reset, so views drop their old indexes; data()
 * looks its row up through item().
 */
#include "VornEditor/Views/CompletionListModel.h"

#include "VornEditor/Completion/DateSuggestionEntity.h"

namespace vorn::editor {

CompletionListModel::CompletionListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void CompletionListModel::setSuggestions(std::vector<CompletionItem> items,
    std::vector<std::vector<TextRange>> matchedParts, QString query)
{
    beginResetModel();
    m_items = std::move(items);
    m_matchedParts = std::move(matchedParts);
    m_query = std::move(query);
    endResetModel();
}

// The pointer goes into the model's own vector, so it holds only until the next setSuggestions().
// A row out of range gives null.
const CompletionItem* CompletionListModel::item(int row) const
{
    if (row < 0 || size_t(row) >= m_items.size())
        return nullptr;
    return &m_items[size_t(row)];
}

std::vector<TextRange> CompletionListModel::matchedParts(int row) const
{
    // Checked against its own vector, so a row without ranges gives an empty list even where an
    // item exists.
    if (row < 0 || size_t(row) >= m_matchedParts.size())
        return {};
    return m_matchedParts[size_t(row)];
}

int CompletionListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent reports zero.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant CompletionListModel::data(const QModelIndex& index, int role) const
{
    const CompletionItem* entry = index.isValid() ? item(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return entry->searchText();
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return entry->symbolAndKindName().label + QStringLiteral(": ") + entry->searchText();
    case TypeRole:
        return int(entry->type);
    case DateDisplayRole:
        // A null entity also makes the cast null, and the row then answers with an empty variant.
        if (const auto* date = dynamic_cast<const DateSuggestionEntity*>(entry->entity.get()))
            return date->suggestion.displayString;
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags CompletionListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace vorn::editor
