/*
 * Builds the table showing a frame's computed rows, picking the widget by the kind of preview its
 * state holds.
 */
#include "VornTrevani/ExportViews/FramePreviewTable.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/ExportViews/ExportDataFramePreview.h"
#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/Schema.h>

namespace vorn {

// Null until the frame has a schema and a preview, so callers must check. An Arrow preview comes
// first, and form then has no effect.
QWidget* makeFramePreviewTable(const DataFrame& frame, ResultPreviewForm form, QWidget* parent)
{
    const FrameStatePtr& state = frame.state();
    if (!state || !state->schema)
        return nullptr;
    if (state->arrowPreview)
        return new ArrowPreviewTableView(state->arrowPreview, parent);
    if (!state->preview)
        return nullptr;
    if (form == ResultPreviewForm::firstRows)
        return new ExportDataFramePreview(state->preview, 10, parent);
    return new MaterializedFrameTableView(state->preview, parent);
}

} // namespace vorn
