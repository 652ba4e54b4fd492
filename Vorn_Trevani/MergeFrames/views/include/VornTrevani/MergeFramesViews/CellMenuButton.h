#pragma once
// The menu button of a table cell in the merge sheets: made once per cell
// and kept while the row lives, so that a refresh only changes its text and
// menu (a replaced cell widget would linger on screen until deleted).
// Main thread only.

class QTableWidget;
class QToolButton;

namespace vorn {

// The cell's button, made (borderless, opening its menu at once) the first
// time it is asked for.
QToolButton* reusedCellButton(QTableWidget& table, int row, int column);

} // namespace vorn
