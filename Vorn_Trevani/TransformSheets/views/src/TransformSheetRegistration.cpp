/*
 * Tells the presenter how to make the sheet for each of five item types. Every registration is a
 * factory that gets the item, the document and the window, and passes the window on as the new
 * sheet's parent. Three of them also hand over a SheetFrame with sizes.
 */
#include "VornTrevani/TransformSheetsViews/TransformSheetRegistration.h"

#include "VornTrevani/TransformSheetsViews/GroupBySheet.h"
#include "VornTrevani/TransformSheetsViews/ImputeNullValuesSheet.h"
#include "VornTrevani/TransformSheetsViews/MergeValuesSheet.h"
#include "VornTrevani/TransformSheetsViews/SortBySheet.h"
#include "VornTrevani/TransformSheetsViews/SplitColumnSheet.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"

namespace vorn {

void registerTransformSheets(SheetPresenter& presenter)
{
    // The three sheets whose size the window sets: the levels, the grouping
    // areas and the split's preview grow with the room they are given.
    presenter.registerSheet<SortByItem>(
        [](const SortByItem& item, Document& document, QWidget* window) { return new SortBySheet(document, item, window); },
        SheetFrame {{800, 320}, {800, 320}, {1500, 320}});
    presenter.registerSheet<GroupByItem>(
        [](const GroupByItem& item, Document& document, QWidget* window) {
            return new GroupBySheet(document, item, window);
        },
        SheetFrame {{800, 800}, {800, 800}, {1500, 1200}});
    // These sizes repeat the 600 by 400 minimum and 800 by 800 maximum that SplitColumnSheet sets
    // on itself, so the two places have to change together.
    presenter.registerSheet<SplitColumnItem>(
        [](const SplitColumnItem& item, Document& document, QWidget* window) {
            return new SplitColumnSheet(document, item, window);
        },
        SheetFrame {{600, 400}, {600, 400}, {800, 800}});
    // This sheet and the next are registered without a SheetFrame, so no sizes are given for them
    // here.
    presenter.registerSheet<ImputeNullValuesItem>([](const ImputeNullValuesItem& item, Document& document,
                                                      QWidget* window) { return new ImputeNullValuesSheet(document, item, window); });
    presenter.registerSheet<MergeValuesItem>([](const MergeValuesItem& item, Document& document, QWidget* window) {
        return new MergeValuesSheet(document, item, window);
    });
}

} // namespace vorn
