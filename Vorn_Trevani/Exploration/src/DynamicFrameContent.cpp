#include "VornTrevani/Exploration/DynamicFrameContent.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Frame/DynamicFrame.h>
#include <VornCore/Language/UserProvidedVornSQL.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QThreadPool>

#include <map>

namespace vorn {

bool isBlankQuery(const QString& text)
{
    return text.trimmed().isEmpty();
}

FlowDataFramePtr userQueryFlow(const Document& document, const std::string& name, const std::string& query)
{
    std::vector<FrameReferenceLocation> locations = UserProvidedVornSQL::referencedFrames(query);
    std::vector<FlowDataFramePtr> referenced;
    std::map<Uuid, FlowDataFramePtr> taken; // one copy per frame, however often it is named
    for (const FrameReferenceLocation& location : locations) {
        const std::optional<Uuid> id = Uuid::fromString(location.frameId());
        if (!id)
            continue;
        if (const auto found = taken.find(*id); found != taken.end()) {
            referenced.push_back(found->second);
            continue;
        }
        for (const std::shared_ptr<DataFrame>& frame : document.frames()) {
            const FlowDataFramePtr& flow = frame->flowDataFrame();
            if (flow && flow->id() == *id) {
                // The engine binds the reference by the id written in the text.
                const FlowDataFramePtr copy = FlowDataFrame::make(*id, flow->name(), flow->source(), flow->transforms());
                taken.emplace(*id, copy);
                referenced.push_back(copy);
                break;
            }
        }
    }
    return FlowDataFrame::make(Uuid::random(), name,
        AnyFlowSource(UserProvidedQueryFlowSource(query, std::move(referenced), std::move(locations))));
}

FlowDataFramePtr dynamicFrameFlow(const DynamicFrameRecord& record)
{
    const DynamicFramePtr frame = DynamicFrame::fromJson(record.toJson());
    if (FlowDataFramePtr base = record.baseFrame())
        frame->resolveBase(std::move(base));
    if (record.frameResolver)
        frame->setFrameResolver(record.frameResolver);
    return frame->buildFlowDataFrame();
}

FlowDataFramePtr countedPreviewFlow(const FlowDataFramePtr& flow, int limit)
{
    if (!flow)
        return nullptr;
    // The count is a window over the whole result, so it is computed before
    // the limit cuts the rows: one execution answers both.
    const std::string query = "SELECT *, count(*) OVER () FROM frame_reference('" + flow->id().toString()
        + "') LIMIT " + std::to_string(limit);
    std::vector<FrameReferenceLocation> locations = UserProvidedVornSQL::referencedFrames(query);
    return FlowDataFrame::make(Uuid::random(), flow->name(),
        AnyFlowSource(UserProvidedQueryFlowSource(query, {flow}, std::move(locations))));
}

DynamicFrameContent readCountedPreview(const PreviewEngine& engine, const AnalysisFrame& counted,
    const ExternalCredentials& credentials, int limit)
{
    std::shared_ptr<ArrowStreamResult> stream = engine.getPreviewAsArrow(counted, credentials, limit, false);
    auto preview = std::make_shared<ArrowPreviewData>(std::move(stream), limit);
    preview->loadAllBatches();
    DynamicFrameContent content;
    const auto& columns = preview->columns();
    if (columns.empty())
        throw VornError(std::string("The query's result has no columns."));
    const int64_t countColumn = static_cast<int64_t>(columns.size()) - 1;
    for (int64_t i = 0; i < countColumn; ++i) {
        const auto& column = columns[static_cast<size_t>(i)];
        content.schema.columns.emplace_back(column.name, column.castableType, column.castableType.stringTypeRepresentation());
    }
    if (preview->nRows() > 0)
        if (const std::optional<double> total = preview->numericValue(countColumn, 0))
            content.rowCount = static_cast<int64_t>(*total);
    content.preview = std::move(preview);
    return content;
}

void startCountedPreviewRead(std::shared_ptr<PreviewEngine> engine, std::shared_ptr<const AnalysisFrame> counted,
    std::function<ExternalCredentials()> credentials, int limit, CountedPreviewDone done)
{
    backgroundPool().start([engine = std::move(engine), counted = std::move(counted), credentials = std::move(credentials),
                               limit, done = std::move(done)] {
        std::optional<DynamicFrameContent> content;
        std::optional<QString> failure;
        try {
            content = readCountedPreview(*engine, *counted, credentials(), limit);
        } catch (const VornError& error) {
            failure = QString::fromStdString(error.message());
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        postToMain([done, content = std::move(content), failure = std::move(failure)]() mutable {
            done(std::move(content), std::move(failure));
        });
    });
}

} // namespace vorn
