/*
 * Tells a SheetPresenter which dialog to build for each kind of merge request: joins and column
 * insertions share JoinSheet, unions get UnionSheet.
 */
#include "VornTrevani/MergeFramesViews/MergeFramesSheets.h"

#include "VornTrevani/MergeFramesViews/JoinSheet.h"
#include "VornTrevani/MergeFramesViews/UnionSheet.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"

namespace vorn {

void registerMergeFramesSheets(SheetPresenter& presenter)
{
    presenter.registerSheet<JoinItem>([](const JoinItem& request, Document& document, QWidget* window) -> QDialog* {
        return new JoinSheet(document, request, window);
    });
    presenter.registerSheet<InsertColumnsItem>(
        [](const InsertColumnsItem& request, Document& document, QWidget* window) -> QDialog* {
            return new JoinSheet(document, request, window);
        });
    // The window becomes the sheet's QDialog parent, so a sheet still open when the window is
    // destroyed goes with it.
    presenter.registerSheet<UnionItem>([](const UnionItem& request, Document& document, QWidget* window) -> QDialog* {
        return new UnionSheet(document, request, window);
    });
}

} // namespace vorn
