#pragma once
// The File menu's search panels as its entries open them: a new panel each
// time, over the window the user works in, gone once it hides.
//
// Go to Column: the chosen column's frame comes into its tab, whose table
// then scrolls to the column (the request waits a turn for the tab to show).
// Jump to Row: the number goes to `frame` (the frame of the current tab),
// whose table brings the row into view.
//
// Main thread only.

#include "VornTrevani/Search/ColumnSearch.h"

#include <vector>

namespace vorn {

class DataFrame;
class Document;

void showGoToColumnPanel(Document& document, std::vector<FrameColumn> columns);
void showJumpToRowPanel(Document& document, DataFrame& frame);

} // namespace vorn
