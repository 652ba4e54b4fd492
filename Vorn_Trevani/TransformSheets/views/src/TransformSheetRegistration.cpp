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
    presenter.registerSheet<SortByItem>(
        [](const SortByItem& item, Document& document, QWidget* window) { return new SortBySheet(document, item, window); });
    presenter.registerSheet<GroupByItem>([](const GroupByItem& item, Document& document, QWidget* window) {
        return new GroupBySheet(document, item, window);
    });
    presenter.registerSheet<SplitColumnItem>([](const SplitColumnItem& item, Document& document, QWidget* window) {
        return new SplitColumnSheet(document, item, window);
    });
    presenter.registerSheet<ImputeNullValuesItem>([](const ImputeNullValuesItem& item, Document& document,
                                                      QWidget* window) { return new ImputeNullValuesSheet(document, item, window); });
    presenter.registerSheet<MergeValuesItem>([](const MergeValuesItem& item, Document& document, QWidget* window) {
        return new MergeValuesSheet(document, item, window);
    });
}

} // namespace vorn
