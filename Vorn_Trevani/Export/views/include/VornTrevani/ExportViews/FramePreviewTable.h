#pragma once
// The record preview a destination sheet shows of the frame it exports: the
// streamed preview's table when the frame has one, otherwise its engine
// result's, otherwise nothing. The database sheets show the whole result
// (MaterializedFrameTableView), the cloud sheets its first ten rows under
// two-line headers (ExportDataFramePreview).
//
// Main thread only.

class QWidget;

namespace vorn {

class DataFrame;

enum class ResultPreviewForm { wholeResult, firstRows };

// A new table over the frame's current preview, none when it has none.
[[nodiscard]] QWidget* makeFramePreviewTable(const DataFrame& frame, ResultPreviewForm form, QWidget* parent);

} // namespace vorn
