#include "VornTrevani/DictionaryDiscovery/FrameDiscoveryTasks.h"

#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"

#include <VornCore/Preview/MaterializedFrame.h>

namespace vorn {

namespace {

// The frame's own schema, preview and shape, also while a temporary preview is shown.
struct OwnPreview {
    std::shared_ptr<const Schema> schema;
    std::shared_ptr<MaterializedFrame> rows;
    std::optional<uint64_t> rowCount;
};

OwnPreview ownPreview(const DataFrame& frame)
{
    const FrameState& state = *frame.state();
    const bool temporary = state.previewType != PreviewType::DataFrame && state.originalSchema;
    OwnPreview own;
    own.schema = temporary ? state.originalSchema : state.schema;
    own.rows = temporary ? state.originalPreview : state.preview;
    const std::optional<FrameShape>& shape = temporary ? state.originalShape : state.shape;
    if (shape)
        own.rowCount = shape->nRows;
    return own;
}

std::vector<std::string> samplesOf(const MaterializedFrame* rows, const std::string& column)
{
    if (!rows)
        return {};
    const std::vector<std::string>& names = rows->columnNames();
    const auto found = std::find(names.begin(), names.end(), column);
    if (found == names.end())
        return {};
    const int64_t index = found - names.begin();
    std::vector<std::optional<std::string>> cells;
    cells.reserve(size_t(std::max<int64_t>(rows->nRows(), 0)));
    for (int64_t row = 0; row < rows->nRows(); ++row)
        cells.push_back(rows->getStringAt(index, row).second);
    return distinctSamples(cells);
}

ColumnDiscoveryTask taskOf(const DataFrame& frame, const OwnPreview& own, const SchemaItem& column,
    const std::vector<std::string>& names)
{
    ColumnDiscoveryTask task;
    task.columnName = column.name;
    task.columnType = column.type.stringTypeRepresentation();
    task.sampleValues = samplesOf(own.rows.get(), column.name);
    task.otherColumns = columnWindow(names, column.name);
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
    const MissingDescriptions missing = missingDescriptions(own.schema.get(), dictionary ? &*dictionary : nullptr);
    const std::vector<std::string> names = namesOf(*own.schema);
    DiscoveryPlan plan;
    plan.dataFrameName = frame.name();
    plan.rowCount = own.rowCount;
    plan.needsFrameDescription = missing.frameMissing;
    for (const SchemaItem& column : own.schema->columns)
        if (std::ranges::find(missing.columns, column.name) != missing.columns.end())
            plan.columns.push_back(taskOf(frame, own, column, names));
    return plan;
}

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
