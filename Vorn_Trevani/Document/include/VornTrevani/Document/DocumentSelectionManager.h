#pragma once
// The document's one current selection and the remembered last column and
// value-row selections per frame. A value: the document holds it and
// publishes every change of it (Document::selectionManagerChanged).
//
// Invariant kept by every writer of a data selection (use selectColumns and
// selectDistributionValues, which keep it): a `columns` selection is also
// stored under its frame in lastColumnsSelectionByFrame, and a
// `distributionValues` selection under frame UUID string + column name in
// lastDistributionValuesSelection. Entries are never removed.
//
// Stored as {"selection": <SelectionData>}; the document link and both
// memories are never written. Reading never fails: anything unreadable is
// `unset`.
//
// Main thread only.

#include "VornTrevani/Document/SelectionData.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <optional>

namespace vorn {

class Document;

class DocumentSelectionManager {
public:
    DocumentSelectionManager() = default;

    // The owning document (weak); set when the document binds its managers.
    [[nodiscard]] Document* document() const;
    void setDocument(Document* document);

    SelectionData selection = UnsetSelection{};
    std::map<Uuid, std::set<std::string>> lastColumnsSelectionByFrame;
    std::map<std::string, IndexSet> lastDistributionValuesSelection;

    // canvasItems: its ids; a data selection: its frame; unset: none.
    [[nodiscard]] std::set<Uuid> selectedItemIds() const;
    // Replaces the selection with canvasItems(ids) — the empty set clears a
    // selection without making it unset — and posts "selectedFramesChanged"
    // with the document (or no object) and "selected_frame_ids".
    void select(const std::set<Uuid>& ids);
    // A previewValues selection of the frame; an omitted index set keeps the
    // current previewValues selection's (of any frame), else is empty. Posts nothing.
    void selectPreviewValues(const Uuid& frameId, const std::optional<IndexSet>& columnIndexes,
        const std::optional<IndexSet>& rowIndexes);
    // Data selections that keep the invariant above. Post nothing.
    void selectColumns(const Uuid& frameId, std::set<std::string> columns);
    void selectDistributionValues(const Uuid& frameId, const std::string& column, IndexSet indexes);

    [[nodiscard]] DataFrameSelectionType selectionType(const Uuid& frameId) const;

    // Same document object (or both none), equal selections and memories.
    friend bool operator==(const DocumentSelectionManager& a, const DocumentSelectionManager& b);

    [[nodiscard]] Json toJson() const;
    static DocumentSelectionManager fromJson(const Json& value);

    // The key of lastDistributionValuesSelection: the frame's UUID string
    // immediately followed by the column name.
    static std::string distributionKey(const Uuid& frameId, const std::string& column);

private:
    QPointer<QObject> m_document;
};

} // namespace vorn
