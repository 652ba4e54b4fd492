#pragma once
// Registers the transform sheets (sort by, group by, split column, impute
// nulls, merge values) with a document window's sheet presenter, so that
// the menus' requests open them and their entries are enabled.

namespace vorn {

class SheetPresenter;

void registerTransformSheets(SheetPresenter& presenter);

} // namespace vorn
