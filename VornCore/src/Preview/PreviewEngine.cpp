/*
 * Runs preview requests against the engine and hands the results back in the core's own types. A
 * request on a FlowDataFrame first turns the frame and credentials into engine records, then
 * passes the outcome through the detail helpers, which throw VornError for a failure or a missing
 * result. The filtered variants do the same on a copy of the frame. Checkpoint and invalidation
 * calls swallow VornError instead, because their callers lose nothing but an optimisation or a
 * cache entry that was not there.
 */
#include "VornCore/Preview/PreviewEngine.h"

#include "VornCore/Errors/VornError.h"
#include "Conversion/SourceConversion.h"
#include "VornCore/Preview/ArrowIPCResult.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Sources/XlsxWorkbookName.h"

#include "Support/Utf8.h"
#include "Preview/EngineOutcome.h"

#include "CVornCore/Connectors/ServiceConnectors.h"

namespace vorn {

using detail::valueOf;

namespace {

// Adds the message shared by the stream requests in this file and turns the unique_ptr of
// detail::streamOf into the shared_ptr they return.
std::shared_ptr<ArrowStreamResult> streamOf(cvorn::COutcome<cvorn::CArrowStreamResultHandle> outcome)
{
    return detail::streamOf(std::move(outcome), "The engine returned no Arrow stream");
}

} // namespace

PreviewEngine::PreviewEngine()
    : PreviewEngine(EngineCacheFolders::locate())
{
}

// The engine takes the prefetch cache folder first and the checkpoint folder second; the default
// constructor arrives here with the located folders.
PreviewEngine::PreviewEngine(const EngineCacheFolders& folders)
    : engine(folders.prefetchCache, folders.checkpoints, cvorn::serviceConnectors())
{
}

void PreviewEngine::setDiskCaching(bool on) { engine.SetDiskCaching(on); }

// Builds the frame that the filtered requests run on. The rules are added to the copy, so the
// caller's frame keeps its own list of transforms.
FlowDataFramePtr PreviewEngine::filteredCopy(const FlowDataFrame& frame, const std::vector<FilterRule>& filters)
{
    FlowDataFramePtr copy = FlowDataFrame::copy(frame);
    if (!filters.empty()) {
        std::vector<AnyTransform> steps = copy->transforms();
        // All rules go into one step at the end, so they apply to the result of the existing
        // steps: a frame with two transforms and three rules gets three transforms, not five.
        steps.emplace_back(FilterTransform(filters));
        copy->setTransforms(std::move(steps));
    }
    return copy;
}

// A frame or credentials that fail to convert throw before the engine is called, and that error
// reaches the caller, unlike in createCheckpoint.
std::shared_ptr<MaterializedFrame> PreviewEngine::getPreview(const FlowDataFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit) const
{
    const cvorn::CFlowDataFrame record = frame.toCFlowDataFrame();
    return detail::previewOf(engine.previewFrame(record, limit, externalCredentials.toCExternalCredentials()),
        "The engine returned no preview");
}

std::shared_ptr<MaterializedFrame> PreviewEngine::getPreviewWithFilters(const FlowDataFrame& frame,
    const std::vector<FilterRule>& filters, const ExternalCredentials& externalCredentials, int32_t limit) const
{
    // The temporary copy lives until the end of this full expression, so it outlasts the call that
    // reads it.
    return getPreview(*filteredCopy(frame, filters), externalCredentials, limit);
}

// The last three arguments share one type, as do expression and name, so a swapped pair would
// still compile; keep them in the engine's order.
AnyMaterializedColumnPtr PreviewEngine::getPreviewCustomColumn(const FlowDataFrame& frame,
    const std::string& expression, const std::string& name, int32_t limit, int32_t startIndex, int32_t endIndex) const
{
    const cvorn::CFlowDataFrame record = frame.toCFlowDataFrame();
    const std::shared_ptr<cvorn::CMaterializedColumn> column
        = valueOf(engine.previewCustomColumnResults(record, expression, name, limit, startIndex, endIndex));
    // A successful outcome can still hold a null pointer, which has to be caught before the
    // dereference below.
    if (!column)
        throw VornError("The engine returned no column");
    return std::make_shared<const AnyMaterializedColumn>(*column);
}

std::shared_ptr<OldMaterializedFrame> PreviewEngine::buildOldMaterializedFrame(
    std::vector<AnyMaterializedColumnPtr> columns) const
{
    return std::make_shared<OldMaterializedFrame>(std::move(columns));
}

Schema PreviewEngine::getSchema(const FlowDataFrame& frame, const ExternalCredentials& externalCredentials) const
{
    const cvorn::CFlowDataFrame record = frame.toCFlowDataFrame();
    return detail::schemaOf(engine.getSchema(record, externalCredentials.toCExternalCredentials()),
        "Could not fetch schema");
}

// shapeOf refuses negative counts before it casts them to uint64_t; a count of -1 would otherwise
// come out as 18446744073709551615.
FrameShape PreviewEngine::getShape(const FlowDataFrame& frame, const ExternalCredentials& externalCredentials) const
{
    const cvorn::CFlowDataFrame record = frame.toCFlowDataFrame();
    return detail::shapeOf(engine.getFrameShape(record, externalCredentials.toCExternalCredentials()),
        "The engine reported a negative row or column count");
}

Schema PreviewEngine::getSchemaWithFilters(const FlowDataFrame& frame, const std::vector<FilterRule>& filters,
    const ExternalCredentials& externalCredentials) const
{
    return getSchema(*filteredCopy(frame, filters), externalCredentials);
}

FrameShape PreviewEngine::getShapeWithFilters(const FlowDataFrame& frame, const std::vector<FilterRule>& filters,
    const ExternalCredentials& externalCredentials) const
{
    return getShape(*filteredCopy(frame, filters), externalCredentials);
}

std::shared_ptr<ArrowStreamResult> PreviewEngine::getPreviewAsArrow(const FlowDataFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit, bool cachePreview) const
{
    const cvorn::CFlowDataFrame record = frame.toCFlowDataFrame();
    return streamOf(engine.previewFrameAsArrow(record, limit, externalCredentials.toCExternalCredentials(), cachePreview));
}

std::shared_ptr<ArrowIPCResult> PreviewEngine::getPreviewAsArrowIPC(const FlowDataFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit, bool cachePreview) const
{
    const cvorn::CFlowDataFrame record = frame.toCFlowDataFrame();
    cvorn::CArrowIPCResultHandle handle
        = valueOf(engine.previewFrameAsArrowIPC(record, limit, externalCredentials.toCExternalCredentials(), cachePreview));
    // Success does not imply bytes, so the handle is tested before ArrowIPCResult takes it over.
    if (!handle.get())
        throw VornError("The engine returned no Arrow IPC bytes");
    return std::make_shared<ArrowIPCResult>(std::move(handle));
}

// Needs no conversion of the frame, since the snapshot already carries its engine record; only the
// credentials are converted here.
std::shared_ptr<ArrowIPCResult> PreviewEngine::getPreviewAsArrowIPC(const AnalysisFrame& frame,
    const ExternalCredentials& externalCredentials, int32_t limit, bool cachePreview) const
{
    cvorn::CArrowIPCResultHandle handle
        = valueOf(engine.previewFrameAsArrowIPC(frame.record, limit, externalCredentials.toCExternalCredentials(), cachePreview));
    if (!handle.get())
        throw VornError("The engine returned no Arrow IPC bytes");
    return std::make_shared<ArrowIPCResult>(std::move(handle));
}

// The engine expects offset before limit, and both are int64_t, so the compiler would not notice
// an exchange.
std::shared_ptr<ArrowStreamResult> PreviewEngine::getStreamingPreviewAsArrow(const FlowDataFrame& frame,
    const ExternalCredentials& externalCredentials, int64_t offset, int64_t limit) const
{
    const cvorn::CFlowDataFrame record = frame.toCFlowDataFrame();
    return streamOf(engine.previewFrameAsStreamingArrow(record, offset, limit, externalCredentials.toCExternalCredentials()));
}

// Reads a file by path, with no frame record and no credentials involved.
std::shared_ptr<ArrowStreamResult> PreviewEngine::getStreamingPreviewForLocalParquet(const std::string& path,
    int64_t fromRow, int64_t limit) const
{
    return streamOf(engine.previewLocalParquetAsArrowStream(path, fromRow, limit));
}

// Checkpoints are an optimisation: a frame or credentials that do not
// convert simply get none.
void PreviewEngine::createCheckpoint(const FlowDataFrame& frame, const ExternalCredentials& externalCredentials) const
{
    try {
        engine.createLocalCheckpoint(frame.toCFlowDataFrame(), externalCredentials.toCExternalCredentials());
    } catch (const VornError&) {
    }
}

// Both conversions stand inside the try, so a frame that does not convert ends the call quietly.
// Exceptions of other types still leave the method.
void PreviewEngine::autoCreateCheckpoints(const FlowDataFrame& frame, const ExternalCredentials& externalCredentials) const
{
    try {
        engine.autoCreateCheckpoints(frame.toCFlowDataFrame(), externalCredentials.toCExternalCredentials());
    } catch (const VornError&) {
    }
}

// A name that is not an xlsx workbook gives an empty list without asking the engine.
std::vector<std::string> PreviewEngine::getExcelSheets(const FileUrl& url) const
{
    if (!isXlsxWorkbookName(url.lastPathComponent()))
        return {};
    std::vector<std::string> names = engine.getExcelSheets(url.path());
    for (std::string& name : names)
        name = detail::validUtf8(name);
    return names;
}

// The answer has one flag per requested sheet when the file is not an xlsx workbook, all true:
// three sheets give {true, true, true}, and no sheets give an empty vector.
std::vector<bool> PreviewEngine::detectExcelHeaders(const FileUrl& url, const std::vector<std::string>& sheets) const
{
    if (!isXlsxWorkbookName(url.lastPathComponent()))
        return std::vector<bool>(sheets.size(), true);
    return engine.detectExcelHeaders(url.path(), sheets);
}

// The count is read afresh on each call, so it may have changed by the time the caller acts on it.
bool PreviewEngine::hasActiveTasks() const { return engine.GetActiveTaskCount() > 0; }

int64_t PreviewEngine::totalActiveTasks() const { return engine.GetActiveTaskCount(); }

void PreviewEngine::cancelAllTasks() const { engine.CancelAllTasks(); }

// Goes by the frame's id alone and converts nothing, so it also works for a frame whose record
// cannot be made.
void PreviewEngine::cancelTasks(const FlowDataFrame& frame) const { engine.CancelTasksForFrame(frame.id().toString()); }

void PreviewEngine::invalidateLocalSource(const LocalFlowSource& source) const
{
    // Options that do not convert (a skip count beyond 32 bits, read from a
    // project file) never reached the engine, so nothing of them is cached;
    // the frame's next request reports them.
    try {
        // The conversion has to stay inside the try, as it is the step that throws for such
        // options.
        engine.invalidateLocalSource(toCLocalFlowSource(source));
    } catch (const VornError&) {
    }
}

void PreviewEngine::invalidateFrame(const FlowDataFrame& frame) const
{
    // A frame that does not convert (it reads itself) has nothing cached.
    try {
        engine.invalidateFrame(frame.toCFlowDataFrame());
    } catch (const VornError&) {
    }
}

void PreviewEngine::invalidateAllCaches() const { engine.invalidateAllCaches(); }

} // namespace vorn
