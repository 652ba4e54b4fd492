/*
 * Checks changed flows for problems in a work item and hands the answer back to the asker.
 * ImpactChecker::check copies the flows, the work item loads the schemas of their base sources and
 * runs the caller's analysis on both. A generation counter raised by check and cancel discards
 * overtaken answers, so done runs for the latest check alone. If a copy, the engine or a schema
 * cannot be had, the answer stays unverified.
 */
#include "VornTrevani/ChangeHistory/DownstreamImpacts.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryLogging.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/WorkItem.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <memory>
#include <set>

namespace vorn {

// Step 2 of frame A gives "A#2"; the error category is left out.
std::string impactKey(const NodeImpact& impact)
{
    return impact.nodeIdentifier().frameId() + "#" + std::to_string(impact.nodeIdentifier().transformIndex());
}

// The category counts too: if A#2 lacked a column before and now has a type mismatch, that is a
// new impact.
std::vector<NodeImpact> impactsNotInBaseline(const std::vector<NodeImpact>& found, const std::vector<NodeImpact>& baseline)
{
    std::set<std::pair<std::string, ImpactErrorCategory>> known;
    for (const NodeImpact& impact : baseline)
        known.emplace(impactKey(impact), impact.errorCategory());
    std::vector<NodeImpact> fresh;
    for (const NodeImpact& impact : found)
        if (!known.count({impactKey(impact), impact.errorCategory()}))
            fresh.push_back(impact);
    return fresh;
}

// The round trip through JSON gives the work item a copy of its own; any failure gives null.
FlowDataFramePtr flowSnapshot(const FlowDataFrame& flow)
{
    try {
        return FlowDataFrame::fromJson(flow.toJson());
    } catch (...) {
        return nullptr;
    }
}

std::optional<SourceSchemas> loadSourceSchemas(PreviewEngine& engine, const SharedCredentials& credentials, FlowDataFrame& flow)
{
    SourceSchemas schemas;
    for (const FlowDataFramePtr& leaf : flow.baseSourceFrames()) {
        const std::string id = leaf->id().toString();
        // A source reached by several paths is loaded once.
        if (schemas.count(id))
            continue;
        try {
            // The frame is rebuilt without its steps, so this is the schema the source itself
            // delivers.
            const AnalysisFrame sourceOnly(*FlowDataFrame::make(leaf->id(), leaf->name(), leaf->source()));
            schemas.emplace(id, engine.getSchema(sourceOnly, credentials.copy()));
        } catch (...) {
            qCInfo(lcChangeHistory).noquote() << "[ChangeHistory] Schema unavailable for leaf frame"
                                              << QString::fromStdString(id) << "— analysis cannot run";
            // One failed source voids the whole result, as partial schemas would look like missing
            // columns.
            return std::nullopt;
        }
    }
    return schemas;
}

ImpactChecker::ImpactChecker(QObject* parent)
    : QObject(parent)
{
}

void ImpactChecker::cancel()
{
    // The cancelled check's done is never called.
    ++m_generation;
    if (m_checking) {
        m_checking = false;
        emit checkingChanged(false);
    }
}

void ImpactChecker::check(Document* document, const std::vector<FlowDataFramePtr>& flows, Analysis analysis, Done done)
{
    const uint64_t generation = ++m_generation;
    if (!m_checking) {
        m_checking = true;
        emit checkingChanged(true);
    }
    const auto finish = [this, generation, done](const ImpactCheckAnswer& answer) {
        if (generation != m_generation)
            return;
        // Cleared before done runs, because done may start the next check.
        m_checking = false;
        emit checkingChanged(false);
        done(answer);
    };
    DocumentEngines* engines = document ? documentEngines(*document) : nullptr;
    std::vector<FlowDataFramePtr> snapshots;
    for (const FlowDataFramePtr& flow : flows)
        if (FlowDataFramePtr copy = flow ? flowSnapshot(*flow) : nullptr)
            snapshots.push_back(std::move(copy));
    // A null flow or a failed copy leaves fewer snapshots than flows.
    if (!engines || !engines->engine() || snapshots.size() != flows.size()) {
        // Posted, so that done does not run before check has returned.
        postToMain(this, [finish] { finish({}); });
        return;
    }
    auto answer = std::make_shared<ImpactCheckAnswer>();
    auto item = WorkItem::create([answer, snapshots, analysis = std::move(analysis), engine = engines->engine(),
                                     credentials = engines->sharedCredentials()](const WorkItem& self) {
        std::vector<SourceSchemas> schemas;
        for (const FlowDataFramePtr& snapshot : snapshots) {
            if (self.isCancelled())
                return;
            std::optional<SourceSchemas> loaded = loadSourceSchemas(*engine, *credentials, *snapshot);
            if (!loaded)
                return;
            schemas.push_back(std::move(*loaded));
        }
        *answer = analysis(snapshots, schemas);
        // Set last; an early return above leaves the answer unverified.
        answer->verified = true;
    });
    item->notify(this, [finish, answer] { finish(*answer); });
    item->start();
}

} // namespace vorn
