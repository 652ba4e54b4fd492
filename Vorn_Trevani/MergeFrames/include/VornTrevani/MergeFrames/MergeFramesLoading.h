#pragma once
// How the join, union and insert-columns sheets find their frames when they
// open: by id among the document's items, each a frame with what it computed
// (its preview's columns, or its schema's), and for join and union the rule
// that both frames' data must live in one place (the engine runs one query
// over both). A refusal the user must hear about is posted as "ShowAlert"
// from inside the document, so that only its own window shows it.
//
// Main thread only.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

// The first item with that id when it is a frame.
[[nodiscard]] std::shared_ptr<DataFrame> findFrame(const Document& document, const Uuid& id);

// The columns of the frame's own computed preview (streamed, else
// materialized; a filter or query preview shown in its place is passed
// over), in order; none before the first computation.
[[nodiscard]] std::optional<std::vector<MergeFramesColumn>> previewColumns(const DataFrame& frame);
// The columns of the frame's schema; none before it is computed.
[[nodiscard]] std::optional<std::vector<MergeFramesColumn>> schemaColumns(const DataFrame& frame);

// Whether the two frames' sources live in one place.
[[nodiscard]] bool sameSourceLocation(const DataFrame& a, const DataFrame& b);

// Posts "ShowAlert" with `document` as its object.
void postDocumentAlert(Document& document, const QString& title, const QString& message);

} // namespace vorn
