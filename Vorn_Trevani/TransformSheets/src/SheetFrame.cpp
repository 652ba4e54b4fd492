/*
 * Looks up a sheet's data frame, or its current schema, by id in the document and gives null when
 * there is none.
 */
#include "VornTrevani/TransformSheets/SheetFrame.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"

namespace vorn {

std::shared_ptr<DataFrame> sheetFrame(const Document& document, const Uuid& frameId)
{
    // The cast also yields null when the id belongs to a document item of another kind.
    return std::dynamic_pointer_cast<DataFrame>(document.item(frameId));
}

std::shared_ptr<const Schema> sheetSchema(const Document& document, const Uuid& frameId)
{
    const std::shared_ptr<DataFrame> frame = sheetFrame(document, frameId);
    return frame ? frame->state()->schema : nullptr;
}

} // namespace vorn
