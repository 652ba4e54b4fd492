/*
 * Computes preview values for custom column definitions over a frame, either the live one or a
 * snapshot. Both public overloads go through one template, which asks the engine for one column
 * per definition and has it assemble them into a frame. A definition that fails costs only its own
 * column.
 */
#include "VornTrevani/Pipeline/CustomColumnsPreview.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"

#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/PreviewEngine.h"

namespace vorn {

namespace {

// One column per definition over `frame` (the frame itself or a snapshot).
template <class Frame>
std::shared_ptr<OldMaterializedFrame> previewColumns(const PreviewEngine& engine, const Frame& frame,
    int32_t recordLimit, const std::vector<CustomColumnDefinition>& definitions, int32_t startIndex, int32_t endIndex)
{
    std::vector<AnyMaterializedColumnPtr> columns;
    for (const CustomColumnDefinition& definition : definitions) {
        try {
            columns.push_back(engine.getPreviewCustomColumn(frame, definition.expression, definition.name,
                recordLimit, startIndex, endIndex));
        } catch (const VornError&) {
            // An engine error leaves an empty string column under the definition's name, so
            // columns stay aligned with definitions. Its index is the number already collected: if
            // the third of four fails, it gets index 2. Other exception types still end the whole
            // preview.
            columns.push_back(std::make_shared<const AnyMaterializedColumn>(MaterializedColumn<std::string>(
                int64_t(columns.size()), definition.name, {}, CastableType::String())));
        }
    }
    return engine.buildOldMaterializedFrame(std::move(columns));
}

} // namespace

std::shared_ptr<OldMaterializedFrame> previewCustomColumns(const DataFrame& frame,
    const std::vector<CustomColumnDefinition>& definitions, int32_t startIndex, int32_t endIndex)
{
    // Null without a document or its engines, so callers must check the result.
    Document* document = frame.document();
    auto* engines = document ? documentEngines(*document) : nullptr;
    if (!engines)
        return nullptr;
    return previewColumns(*engines->engine(), *frame.flowDataFrame(), frame.recordLimit, definitions, startIndex, endIndex);
}

// Reads no document: engine, snapshot and record limit all come from the caller.
std::shared_ptr<OldMaterializedFrame> previewCustomColumns(const PreviewEngine& engine, const AnalysisFrame& snapshot,
    int32_t recordLimit, const std::vector<CustomColumnDefinition>& definitions, int32_t startIndex, int32_t endIndex)
{
    return previewColumns(engine, snapshot, recordLimit, definitions, startIndex, endIndex);
}

} // namespace vorn
