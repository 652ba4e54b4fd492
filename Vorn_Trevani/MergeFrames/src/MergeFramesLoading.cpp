/*
 * Lets the sheet models find their frames by id, read column names and types from what a frame's
 * state already holds, and compare source locations. The column readers start no computation:
 * nullopt means there is nothing to read yet, which the models report as notComputed. The alert
 * for frames that cannot be combined is posted from here as well.
 */
#include "VornTrevani/MergeFrames/MergeFramesLoading.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/Schema.h>

namespace vorn {

namespace {

// Stops at the shorter list, so a name without a type, or a type without a name, is dropped.
std::vector<MergeFramesColumn> zipColumns(const std::vector<std::string>& names, const std::vector<CastableType>& types)
{
    std::vector<MergeFramesColumn> columns;
    for (size_t i = 0; i < names.size() && i < types.size(); ++i)
        columns.push_back({names[i], types[i]});
    return columns;
}

} // namespace

// The first item with the id ends the search. If it is not a DataFrame the cast yields null, the
// same answer as for an unknown id.
std::shared_ptr<DataFrame> findFrame(const Document& document, const Uuid& id)
{
    for (const DocumentItemPtr& item : document.items())
        if (item->id() == id)
            return std::dynamic_pointer_cast<DataFrame>(item);
    return nullptr;
}

std::optional<std::vector<MergeFramesColumn>> previewColumns(const DataFrame& frame)
{
    // When the state shows something other than the data frame, the original previews are
    // preferred, with the current ones as fallback. Arrow data goes before the materialized
    // preview.
    const FrameState& state = *frame.state();
    const bool shownInPlace = state.previewType != PreviewType::DataFrame;
    const auto& arrow = shownInPlace && state.originalArrowPreview ? state.originalArrowPreview : state.arrowPreview;
    const auto& preview = shownInPlace && state.originalPreview ? state.originalPreview : state.preview;
    if (arrow)
        return zipColumns(arrow->columnNames(), arrow->columnTypes());
    if (preview)
        return zipColumns(preview->columnNames(), preview->columnTypes());
    return std::nullopt;
}

// Chooses between original and current as previewColumns does. A schema without columns gives an
// empty list, not nullopt.
std::optional<std::vector<MergeFramesColumn>> schemaColumns(const DataFrame& frame)
{
    const FrameState& state = *frame.state();
    const auto& schema = state.previewType != PreviewType::DataFrame && state.originalSchema ? state.originalSchema
                                                                                               : state.schema;
    if (!schema)
        return std::nullopt;
    std::vector<MergeFramesColumn> columns;
    for (const SchemaItem& item : schema->columns)
        columns.push_back({item.name, item.type});
    return columns;
}

bool sameSourceLocation(const DataFrame& a, const DataFrame& b)
{
    return a.flowDataFrame()->source().flowSourceLocation() == b.flowDataFrame()->source().flowSourceLocation();
}

void postDocumentAlert(Document& document, const QString& title, const QString& message)
{
    NotificationCenter::shared().post(NotificationNames::showAlert(), &document,
        {{NotificationKeys::title(), title}, {NotificationKeys::message(), message}});
}

} // namespace vorn
