#pragma once
// The data dictionary's list in the sidebar: the document's frames the
// outline shows (none hidden, as a join's or union's inputs are), in item
// order, by name. It follows the document's item changes (added, removed,
// renamed). Choosing a row opens that frame's dictionary tab; the row of the
// dictionary tab shown is the selected one.
//
// Main thread only; the document must outlive it.

#include <VornCore/Foundation/Uuid.h>

#include <QAbstractListModel>
#include <QPointer>

#include <optional>
#include <vector>

namespace vorn {

class Document;

class DictionaryFramesModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit DictionaryFramesModel(Document& document, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    [[nodiscard]] std::optional<Uuid> frameId(int row) const;
    // The row whose dictionary tab is the selected tab, or none.
    [[nodiscard]] std::optional<int> rowOfSelectedTab() const;
    void openDictionary(int row) const;

    void rebuild();

private:
    QPointer<Document> m_document;
    std::vector<Uuid> m_frames;
};

} // namespace vorn
