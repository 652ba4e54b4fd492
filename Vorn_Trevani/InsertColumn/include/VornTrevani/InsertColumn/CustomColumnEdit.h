#pragma once
// The edit of a new column of a frame: opened at a grid position, previewed
// page by page by the frame's controller while the user types, then either
// committed as one CustomColumnTransform step or cancelled. The edit is part
// of the frame's state (FrameState::customColumn…), written and announced
// by the frame's controller (FrameChange::customColumn), which the editor,
// its footer and the frame's table follow.
//
// Main thread only.

#include <QString>

#include <cstdint>
#include <optional>

namespace vorn {

class DataFrame;
struct FrameState;

// Opens the edit at `position` (ignored when negative or without a
// document): the frame becomes the selection, the name "New Column", the
// expression empty, the old outcome, error, pages and filters go.
void beginCustomColumn(DataFrame& frame, int64_t position);
// The name the new column will have (the table's header shows it at once).
void renameCustomColumn(DataFrame& frame, std::string name);
// Closes the edit without a change of the frame's steps.
void endCustomColumn(DataFrame& frame);
// Commits the edit as one undoable step placed after the column before the
// position, and selects the new column. Refused (the edit stays open, the
// user is told in an alert) without a preview page, a schema or a position
// inside the schema; the refusal's text is returned.
std::optional<QString> finishCustomColumn(DataFrame& frame);

// Why the column being written cannot be applied yet, the first of: no
// expression, an invalid expression, the preview's error (its message), an
// aggregating expression (its preview is paused), no name, a name of more
// than 256 characters (as a person counts them), a name the frame already
// has (letter case ignored for ASCII, as the engine binds names). None when
// it can be applied.
[[nodiscard]] std::optional<QString> customColumnBlocker(const FrameState& state);

// The preview text of the column being written at `row`, read from the page
// (DataFrame::customColumnPreviewPageSize rows) that holds it: "###" while
// that page is not held (or the value is missing), else the value's text.
[[nodiscard]] QString customColumnText(const DataFrame& frame, int64_t row);

} // namespace vorn
