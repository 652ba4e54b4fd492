#pragma once
// Open Quickly's scope over the open project: its frames, explorations and
// canvas charts (folders and the other kinds are not found), matched by name
// with the fuzzy matcher directly (no index: one project holds few items),
// best weight first, equal weights in document order. The query's
// separators (space, "_", "-") read as single spaces, so "sales_2024" finds
// "Sales 2024", "sales-2024" and "Sales__2024"; a query of separators only
// finds nothing.
//
// The items are read on the main thread into a snapshot (the document
// belongs to it); the snapshot is searched on any thread. A renamed item is
// seen by the next snapshot.

#include "VornTrevani/Search/OpenQuicklyResults.h"

#include <vector>

namespace vorn {

class Document;

struct DocumentSearchItem {
    Uuid id;
    QString name;
    DocumentItemType type = DocumentItemType::Frame;
};
using DocumentSearchSnapshot = std::vector<DocumentSearchItem>;

// The document's searched items, in document order (hidden ones included);
// empty without a document. Main thread.
[[nodiscard]] DocumentSearchSnapshot documentSearchSnapshot(const Document* document);

// Lower case, split at the separators, the pieces joined by single spaces.
[[nodiscard]] QString normalizedDocumentQuery(const QString& query);

// Any thread.
[[nodiscard]] std::vector<OQSearchResultItem> searchDocumentItems(const DocumentSearchSnapshot& items, const QString& query);

} // namespace vorn
