/*
 * Turns a query or a dynamic frame's record into a flow, and runs a frame into rows, schema and
 * row count. userQueryFlow and dynamicFrameFlow build flows; readCountedPreview blocks while it
 * runs one. startCountedPreviewRead puts that call on the background pool and brings the outcome
 * back to the main thread. Nothing here keeps state, so a caller must match a result to its
 * request.
 */
#include "VornTrevani/Exploration/DynamicFrameContent.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Foundation/Json.h>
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

// A reference whose id cannot be parsed, or that no document frame has, adds nothing to
// `referenced` but stays in `locations`, so the two lists can differ in length.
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

// Does not catch what parsing or building throws. The base frame and the resolver are handed over
// from the record and must be set before buildFlowDataFrame.
FlowDataFramePtr dynamicFrameFlow(const DynamicFrameRecord& record)
{
    const DynamicFramePtr frame = DynamicFrame::fromJson(record.toJson());
    if (FlowDataFramePtr base = record.baseFrame())
        frame->resolveBase(std::move(base));
    if (record.frameResolver)
        frame->setFrameResolver(record.frameResolver);
    return frame->buildFlowDataFrame();
}

// rowCount is the engine's count, not the number of loaded rows, so the two can differ when
// `limit` cuts the rows short.
DynamicFrameContent readCountedPreview(const PreviewEngine& engine, const AnalysisFrame& frame,
    const ExternalCredentials& credentials, int limit)
{
    CountedArrowPreview counted = engine.getCountedPreviewAsArrow(frame, credentials, limit);
    auto preview = std::make_shared<ArrowPreviewData>(std::move(counted.rows), limit);
    preview->loadAllBatches();
    DynamicFrameContent content;
    for (const auto& column : preview->columns())
        content.schema.columns.emplace_back(column.name, column.castableType, column.castableType.stringTypeRepresentation());
    // A result without columns becomes an error, so returned content has at least one column.
    if (content.schema.columns.empty())
        throw VornError(std::string("The query's result has no columns."));
    content.rowCount = counted.rowCount;
    content.preview = std::move(preview);
    return content;
}

void startCountedPreviewRead(std::shared_ptr<PreviewEngine> engine, std::shared_ptr<const AnalysisFrame> frame,
    std::function<ExternalCredentials()> credentials, int limit, CountedPreviewDone done)
{
    // credentials() is called on the pool thread and inside the try: it must not depend on
    // main-thread state, and a standard exception from it ends as a failure text.
    backgroundPool().start([engine = std::move(engine), frame = std::move(frame), credentials = std::move(credentials),
                               limit, done = std::move(done)] {
        std::optional<DynamicFrameContent> content;
        std::optional<QString> failure;
        try {
            content = readCountedPreview(*engine, *frame, credentials(), limit);
        } catch (const VornError& error) {
            failure = QString::fromStdString(error.message());
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // One of the two is set here: content after a good read, failure after a caught exception.
        postToMain([done, content = std::move(content), failure = std::move(failure)]() mutable {
            done(std::move(content), std::move(failure));
        });
    });
}

} // namespace vorn
