/*
 * Fills the nulls of one column with a typed value: the input is built for the column's type,
 * checked by canImpute, and then applied as an undoable replacement.
 */
#include "VornTrevani/TransformSheets/ImputeNullValuesSheetModel.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/TransformSheets/SheetFrame.h"

namespace vorn {

TypedValueInput imputeValueInput(const ImputeNullValuesItem& item)
{
    return TypedValueInput(item.columnType, false);
}

bool canImpute(const TypedValueInput& input)
{
    // Valid input can still hold no value, and replacing null by null would change nothing.
    return input.isValid() && input.value().has_value();
}

bool applyImputeNullValues(Document& document, const ImputeNullValuesItem& item, const TypedValueInput& input)
{
    const std::shared_ptr<DataFrame> frame = sheetFrame(document, item.dataFrameId);
    if (!frame || !canImpute(input))
        return false;
    // The empty optional on the left of the map stands for null, so only null cells are matched.
    replaceValues(*frame, item.columnName, {ReplaceValuesMap(std::nullopt, input.value())}, &document.undoManager());
    return true;
}

} // namespace vorn
