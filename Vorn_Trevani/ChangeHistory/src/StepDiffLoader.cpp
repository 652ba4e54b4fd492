/*
 * Finds out what the last step of a frame changes in its table. load() builds a second frame
 * without that step, reads the schemas and row counts of both in a work item, and hands the
 * resulting diff to the callback. A generation counter lets a newer load() silence the older ones,
 * whose callbacks are then not called.
 */
#include "VornTrevani/ChangeHistory/StepDiffLoader.h"

#include "VornTrevani/ChangeHistory/DownstreamImpacts.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/WorkItem.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Preview/FrameShape.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <memory>

namespace vorn {

StepDiffLoader::StepDiffLoader(QObject* parent)
    : QObject(parent)
{
}

void StepDiffLoader::load(Document* document, const FlowDataFramePtr& frame, std::function<void(std::optional<TableDiff>)> done)
{
    const uint64_t generation = ++m_generation;
    // Two loads in a row take generations 1 and 2; when the first one answers, 1 no longer equals
    // 2 and its result is dropped.
    const auto finish = [this, generation, done](std::optional<TableDiff> diff) {
        if (generation == m_generation)
            done(std::move(diff));
    };
    DocumentEngines* engines = document ? documentEngines(*document) : nullptr;
    const FlowDataFramePtr after = frame ? flowSnapshot(*frame) : nullptr;
    if (!engines || !engines->engine() || !after || after->transforms().empty()) {
        // Having nothing to compare is still reported to the caller, through postToMain rather
        // than by a call from within load().
        postToMain(this, [finish] { finish(std::nullopt); });
        return;
    }
    std::vector<AnyTransform> steps = after->transforms();
    const AnyTransform last = steps.back();
    steps.pop_back();
    // Both frames stem from the one snapshot, so they differ in the last step alone: for filter
    // then sort, before has the filter and last is the sort.
    const FlowDataFramePtr before = FlowDataFrame::make(after->id(), after->name(), after->source(), std::move(steps));
    // Shared by the work, which fills it, and the notification, which reads it, as both outlive
    // this call. It stays empty if the work is cancelled early.
    auto answer = std::make_shared<std::optional<TableDiff>>();
    auto item = WorkItem::create([answer, before, after, last, engine = engines->engine(), credentials = engines->sharedCredentials()](
                                     const WorkItem& self) {
        try {
            const Schema schemaBefore = engine->getSchema(*before, credentials->copy());
            if (self.isCancelled())
                return;
            const Schema schemaAfter = engine->getSchema(*after, credentials->copy());
            // A failing count is caught here, apart from the outer handler, so it costs one number
            // and not the whole diff.
            const auto rows = [&](const FlowDataFrame& flow) -> std::optional<uint64_t> {
                try {
                    return engine->getShape(flow, credentials->copy()).nRows;
                } catch (const std::exception&) {
                    return std::nullopt; // the diff goes without this count
                }
            };
            const std::optional<uint64_t> rowsBefore = self.isCancelled() ? std::nullopt : rows(*before);
            const std::optional<uint64_t> rowsAfter = self.isCancelled() ? std::nullopt : rows(*after);
            *answer = TableDiff(schemaBefore.columns, schemaAfter.columns, rowsBefore, rowsAfter, last);
        } catch (const std::exception&) {
            answer->reset(); // a schema that cannot be read shows no overlay
        }
    });
    item->notify(this, [finish, answer] { finish(*answer); });
    item->start();
}

} // namespace vorn
