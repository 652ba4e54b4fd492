/*
 * Computes the schema a frame has after its first few steps without blocking the main thread, and
 * reports it through signals. Each load copies those steps into a snapshot, hands it to a work
 * item and returns; finish later emits the answer. A generation counter ties the two together, so
 * an answer overtaken by a newer load is dropped.
 */
#include "VornTrevani/StepDetails/StepSchemaLoader.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/WorkItem.h"

#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QPointer>

#include <memory>

namespace vorn {

StepSchemaLoader::StepSchemaLoader(QObject* parent)
    : QObject(parent)
{
}

void StepSchemaLoader::load(Document* document, const FlowDataFrame& frame, size_t stepCount)
{
    const uint64_t generation = ++m_generation;
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged(true);
    }
    DocumentEngines* engines = document ? documentEngines(*document) : nullptr;
    std::shared_ptr<const AnalysisFrame> snapshot;
    if (engines && engines->engine()) {
        const auto& steps = frame.transforms();
        // The count is clamped: with 3 steps, a count of 5 copies all 3, and 0 leaves the bare
        // source.
        std::vector<AnyTransform> before(steps.begin(), steps.begin() + static_cast<long>(std::min(stepCount, steps.size())));
        try {
            // The value snapshot is taken here, on the main thread: the
            // worker never touches the frame, which the user may be editing.
            snapshot = std::make_shared<const AnalysisFrame>(
                *FlowDataFrame::make(frame.id(), frame.name(), frame.source(), std::move(before)));
        } catch (...) {
            snapshot.reset();
        }
    }
    if (!snapshot) {
        // Posted rather than called directly, so that loaded is not emitted while load is still
        // running.
        postToMain(this, [this, generation] { finish(generation, std::nullopt); });
        return;
    }
    auto result = std::make_shared<std::optional<Schema>>();
    auto item = WorkItem::create([result, snapshot, engine = engines->engine(),
                                     credentials = engines->sharedCredentials()](const WorkItem& self) {
        if (self.isCancelled())
            return;
        try {
            *result = engine->getSchema(*snapshot, credentials->copy());
        } catch (...) {
            // A failed read gives an empty result, the same answer as having no engine.
            result->reset();
        }
    });
    item->notify(this, [this, generation, result] { finish(generation, *result); });
    item->start();
}

void StepSchemaLoader::finish(uint64_t generation, const std::optional<Schema>& schema)
{
    // After two quick loads the first answer carries 1 while m_generation is 2. Returning here
    // also keeps the loading flag set until the newest answer arrives.
    if (generation != m_generation)
        return;
    m_loading = false;
    emit loadingChanged(false);
    emit loaded(schema);
}

} // namespace vorn
