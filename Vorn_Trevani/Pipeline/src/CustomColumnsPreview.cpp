#include "VornTrevani/Pipeline/CustomColumnsPreview.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

namespace vorn {

std::shared_ptr<OldMaterializedFrame> previewCustomColumns(const DataFrame& frame,
    const std::vector<CustomColumnDefinition>& definitions, int32_t startIndex, int32_t endIndex)
{
    Document* document = frame.document();
    auto* engines = document ? coreEngineManager(*document) : nullptr;
    if (!engines)
        return nullptr;
    const PreviewEngine& engine = *engines->engine();
    std::vector<AnyMaterializedColumnPtr> columns;
    for (const CustomColumnDefinition& definition : definitions) {
        try {
            columns.push_back(engine.getPreviewCustomColumn(*frame.flowDataFrame(), definition.expression,
                definition.name, frame.recordLimit, startIndex, endIndex));
        } catch (const VornError&) {
            columns.push_back(std::make_shared<const AnyMaterializedColumn>(MaterializedColumn<std::string>(
                int64_t(columns.size()), definition.name, {}, CastableType::String())));
        }
    }
    return engine.buildOldMaterializedFrame(std::move(columns));
}

} // namespace vorn
