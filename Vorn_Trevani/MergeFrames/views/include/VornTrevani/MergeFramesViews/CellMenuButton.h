#pragma once
// The menu button of a table cell in the merge sheets: made once per cell
// and kept while the row lives, so that a refresh only changes its text and
// menu (a replaced cell widget would linger on screen until deleted).
// Main thread only.

class QTableWidget;
class QToolButton;
class QWidget;

namespace vorn {

// The cell's button, made (borderless, opening its menu at once, a ring
// while it has the keyboard; Space opens its menu) the first time it is
// asked for.
QToolButton* reusedCellButton(QTableWidget& table, int row, int column);

// Tab goes from `before` through the table's cell buttons, row by row, on to
// `after` (and Shift+Tab back): Tab leaves the table rather than walking
// its cells.
void chainCellButtons(QTableWidget& table, QWidget* before, QWidget* after);

} // namespace vorn
