#pragma once
// Registers the join, union and insert-columns sheets with a document
// window's sheet presenter; from then on the entries that post their
// requests (the frame menus' Union and Join, a paste or drop of another
// frame's columns) are enabled. Main thread only.

namespace vorn {

class SheetPresenter;

void registerMergeFramesSheets(SheetPresenter& presenter);

} // namespace vorn
