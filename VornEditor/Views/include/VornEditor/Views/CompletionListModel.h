#pragma once
// The rows of the completion list: the entries the panel shows after
// filtering, each with what its match marked. A list model the list view
// reads (one column); the panel replaces the whole list on every update.
//
// Main thread only.

#include "VornEditor/Completion/CompletionItem.h"
#include "VornEditor/TextRange.h"

#include <QAbstractListModel>

#include <vector>

namespace vorn::editor {

class CompletionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        TypeRole = Qt::UserRole + 1, // the entry's CompletionType as an int
        DateDisplayRole,             // an interpreted date's display text
    };

    explicit CompletionListModel(QObject* parent = nullptr);

    // `matchedParts` parallel to `items` when filtered (empty otherwise).
    void setSuggestions(std::vector<CompletionItem> items, std::vector<std::vector<TextRange>> matchedParts, QString query);

    [[nodiscard]] const std::vector<CompletionItem>& suggestions() const noexcept { return m_items; }
    [[nodiscard]] const CompletionItem* item(int row) const;
    [[nodiscard]] std::vector<TextRange> matchedParts(int row) const;
    [[nodiscard]] const QString& query() const noexcept { return m_query; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the search text; tool tip and accessible text: the kind too.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<CompletionItem> m_items;
    std::vector<std::vector<TextRange>> m_matchedParts;
    QString m_query;
};

} // namespace vorn::editor
