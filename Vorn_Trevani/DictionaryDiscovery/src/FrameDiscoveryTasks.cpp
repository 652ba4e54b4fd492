/*
 * Gathers from a frame what a description run needs: a plan with one task for each undescribed
 * column, or the task of a single named column. Both entry points first take one snapshot through
 * ownPreview, so that schema, samples and row count come from the same source, and answer nullopt
 * when it holds no schema. Each task carries the column's type, distinct sample values and a
 * window of neighbouring column names. Nothing here changes the frame or talks to a model.
 */
#include "VornTrevani/DictionaryDiscovery/FrameDiscoveryTasks.h"

#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <algorithm>

namespace vorn {

namespace {

// The frame's own schema, preview and shape, also while a temporary preview is shown.
struct OwnPreview {
    std::shared_ptr<const Schema> schema;
    // The materialized rows, else the streamed ones the frame's view shows.
    std::shared_ptr<MaterializedFrame> rows;
    std::shared_ptr<ArrowPreviewData> streamed;
    std::optional<uint64_t> rowCount;
};

OwnPreview ownPreview(const DataFrame& frame)
{
    const FrameState& state = *frame.state();
    // The saved originals count only when a schema was saved with them. A frame with another
    // preview type but no original schema is read from its current fields instead.
    const bool temporary = state.previewType != PreviewType::DataFrame && state.originalSchema;
    OwnPreview own;
    own.schema = temporary ? state.originalSchema : state.schema;
    own.rows = temporary ? state.originalPreview : state.preview;
    own.streamed = temporary ? state.originalArrowPreview : state.arrowPreview;
    const std::optional<FrameShape>& shape = temporary ? state.originalShape : state.shape;
    // An unknown shape leaves the count empty, which is not the same as zero rows: a request words
    // the two differently.
    if (shape)
        own.rowCount = shape->nRows;
    return own;
}

// The rows of the preview read for samples (the streamed preview reads its
// batches up to there on this thread, as the grid does).
constexpr int64_t sampledRows = 1000;

// The column is looked up by name in the preview, not by its position in the schema. A preview
// that lacks the column, or no preview at all, gives no samples. Materialized rows win even if
// they lack the column; the streamed ones are not tried then.
std::vector<std::string> samplesOf(const OwnPreview& own, const std::string& column)
{
    std::vector<std::optional<std::string>> cells;
    const auto indexIn = [&](const std::vector<std::string>& names) -> std::optional<int64_t> {
        const auto found = std::find(names.begin(), names.end(), column);
        return found == names.end() ? std::nullopt : std::optional<int64_t>(found - names.begin());
    };
    if (own.rows) {
        const std::optional<int64_t> index = indexIn(own.rows->columnNames());
        // Testing the index in the loop condition keeps an absent column from being dereferenced.
        // A preview of 12 rows is read whole, one of 5000 up to row 999.
        for (int64_t row = 0; index && row < std::min(own.rows->nRows(), sampledRows); ++row)
            cells.push_back(own.rows->getStringAt(*index, row).second);
    } else if (own.streamed) {
        const std::optional<int64_t> index = indexIn(own.streamed->columnNames());
        for (int64_t row = 0; index && row < std::min(own.streamed->nRows(), sampledRows); ++row)
            cells.push_back(own.streamed->stringValue(*index, row));
    }
    return distinctSamples(cells);
}

ColumnDiscoveryTask taskOf(const DataFrame& frame, const OwnPreview& own, const SchemaItem& column,
    const std::vector<std::string>& names)
{
    ColumnDiscoveryTask task;
    task.columnName = column.name;
    task.columnType = column.type.stringTypeRepresentation();
    task.sampleValues = samplesOf(own, column.name);
    task.otherColumns = columnWindow(names, column.name);
    // Counts all the schema's columns, this one included, while otherColumns may hold just a
    // window of them.
    task.totalColumnCount = int64_t(names.size());
    task.dataFrameName = frame.name();
    task.rowCount = own.rowCount;
    return task;
}

std::vector<std::string> namesOf(const Schema& schema)
{
    std::vector<std::string> names;
    names.reserve(schema.columns.size());
    for (const SchemaItem& column : schema.columns)
        names.push_back(column.name);
    return names;
}

} // namespace

std::optional<DiscoveryPlan> discoveryPlan(const DataFrame& frame)
{
    const OwnPreview own = ownPreview(frame);
    if (!own.schema)
        return std::nullopt;
    const std::optional<FrameDictionary> dictionary = readFrameDictionary(frame);
    // A frame without a dictionary passes null here.
    const MissingDescriptions missing = missingDescriptions(own.schema.get(), dictionary ? &*dictionary : nullptr);
    const std::vector<std::string> names = namesOf(*own.schema);
    DiscoveryPlan plan;
    plan.dataFrameName = frame.name();
    plan.rowCount = own.rowCount;
    plan.needsFrameDescription = missing.frameMissing;
    // Walking the schema rather than the missing names puts the tasks in schema order, which a run
    // follows. With nothing missing the plan is still returned, just without columns.
    for (const SchemaItem& column : own.schema->columns)
        if (std::ranges::find(missing.columns, column.name) != missing.columns.end())
            plan.columns.push_back(taskOf(frame, own, column, names));
    return plan;
}

// Whether the column already has a description is not checked, so it can be described anew. An
// unknown name gives nullopt, as a missing schema does.
std::optional<ColumnDiscoveryTask> columnDiscoveryTask(const DataFrame& frame, const std::string& column)
{
    const OwnPreview own = ownPreview(frame);
    if (!own.schema)
        return std::nullopt;
    for (const SchemaItem& item : own.schema->columns)
        if (item.name == column)
            return taskOf(frame, own, item, namesOf(*own.schema));
    return std::nullopt;
}

} // namespace vorn
