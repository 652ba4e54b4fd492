// The store's change-history operations: the history table, a past step's
// preview, rollback and step deletion, both checked for what they would
// break before anything changes.

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include "MainThreadCall.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Pipeline/DocumentEngines.h>

#include <VornCore/Analyses/NodeImpactAnalyzer.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <algorithm>
#include <functional>
#include <set>

namespace vorn {

namespace {

using Error = IntelligenceDataStoreError;

// Prefers the pipeline's name and falls back to the frame's own, so it also works for a frame
// without a pipeline.
std::string frameName(const DataFrame& frame)
{
    return frame.flowDataFrame() ? frame.flowDataFrame()->name() : frame.name();
}

// Gives ids one case, so that they can be compared and used as map keys as plain strings. The
// lambda takes unsigned char because std::toupper is undefined for negative char values.
std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Whether `root`'s tree (itself and what its sources read) holds `id`.
bool treeReads(const FlowDataFrame& root, const Uuid& id, std::set<Uuid>& visited)
{
    // A pipeline already walked gives false. That is correct within one search, since a hit there
    // would have ended the search with true. It also means `visited` must start empty for each new
    // root: a set kept from an earlier search would hide real hits.
    if (!visited.insert(root.id()).second)
        return false;
    // A member's id is compared before its own sources are walked, so a direct reader is found at
    // once and an indirect one through recursion. If C reads B and B reads A, asking whether C
    // reads A goes through B. The root's own id is not compared.
    for (const FlowDataFramePtr& member : root.source().base().memberFrames())
        if (member && (member->id() == id || treeReads(*member, id, visited)))
            return true;
    return false;
}

// Appends every pipeline below the root, each before its own sources. An id is marked as visited
// before the recursion, so a source shared by two branches is added once. The root itself is not
// added; the caller puts it in `out` and `visited` beforehand.
void collectTree(const FlowDataFrame& root, std::vector<FlowDataFramePtr>& out, std::set<Uuid>& visited)
{
    for (const FlowDataFramePtr& member : root.source().base().memberFrames())
        if (member && visited.insert(member->id()).second) {
            out.push_back(member);
            collectTree(*member, out, visited);
        }
}

std::string impactLine(const NodeImpact& impact)
{
    // Transform indexes count from 0 while users count steps from 1, so index 2 is printed as
    // "step 3".
    std::string line = "step " + std::to_string(impact.nodeIdentifier().transformIndex() + 1) + " ("
        + std::string(rawValue(impact.nodeType())) + ") \u2014 " + std::string(rawValue(impact.errorCategory()));
    // Columns are quoted and separated by commas, as in on "a", "b"; the whole clause is dropped
    // when the impact lists none.
    if (!impact.affectedColumns().empty()) {
        line += " on ";
        for (size_t i = 0; i < impact.affectedColumns().size(); ++i)
            line += (i > 0 ? ", \"" : "\"") + impact.affectedColumns()[i] + "\"";
    }
    return line;
}

} // namespace

IntelligenceTable DocumentIntelligenceDataStore::history(const std::string& dataset)
{
    // The whole table is built in one main-thread call, so the steps and both counts describe the
    // same state. A frame without a pipeline gives an empty table that still has its caption.
    return onMainThread([&] {
        const auto frame = resolveDataset(dataset);
        const FlowDataFramePtr& flow = frame->flowDataFrame();
        const std::string name = frameName(*frame);
        IntelligenceTable table;
        table.columnTitles = {"Step", "Change", "Detail"};
        bool shortened = false;
        if (flow)
            for (size_t i = 0; i < flow->transforms().size(); ++i) {
                const AnyTransform& step = flow->transforms()[i];
                table.rows.push_back({std::to_string(i + 1), step.displayTitle(), step.description()});
                shortened = shortened || table.rows.back()[2].find("\u2026 and") != std::string::npos;
            }
        std::string caption = "Change history of " + name
            + ". Step 0 is the raw source. Query any step with run_query_at_history_point, or reference '" + name
            + "@<step>' directly in SQL.";
        if (shortened)
            caption += " Some steps list only their first values (\"\u2026 and N more\") \u2014 compare the step's output against "
                       "the one before it with run_query_at_history_point if the omitted values matter.";
        if (flow) {
            std::set<Uuid> visited;
            // Subtracting the dataset's own steps leaves the changes held in its sources. With 7
            // changes in all and 4 of its own, the caption mentions 3 more; with 0 the sentence is
            // left out.
            const int64_t d = changeCount(*flow, visited) - static_cast<int64_t>(flow->transforms().size());
            if (d > 0)
                caption += " " + std::to_string(d)
                    + " more changes live inside this dataset's joined, unioned, or queried source frames \u2014 inspect those "
                      "datasets' histories for them.";
        }
        table.caption = caption;
        table.totalRowCount = static_cast<int64_t>(table.rows.size());
        return table;
    });
}

IntelligenceTable DocumentIntelligenceDataStore::previewAtHistoryStep(const std::string& dataset, int64_t step, int64_t rowLimit,
    const IntelligenceToolContext& context)
{
    // The past state is queried through the history-step reference, so it
    // runs as every query does (off the main thread, time-limited). The
    // reference names the dataset by its id: a name may hold an apostrophe,
    // be shared by another dataset, or be another dataset's "name@step".
    const std::string id = onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        const auto steps = static_cast<int64_t>(frame->flowDataFrame() ? frame->flowDataFrame()->transforms().size() : 0);
        // Both ends are allowed: 0 is the raw source and `steps` is the present state. With 5
        // steps, 0 to 5 pass, while -1 and 6 throw.
        if (step < 0 || step > steps)
            throw Error::stepOutOfRange(step, steps);
        return frame->id().toString() + "@" + std::to_string(step);
    });
    IntelligenceTable table = runQuery("SELECT * FROM frame_reference('" + id + "')", rowLimit, context);
    // Replaces the query's own caption, so the caller sees the dataset as they named it and not
    // the id used in the SQL.
    table.caption = dataset + " after history step " + std::to_string(step);
    return table;
}

// Lists what would break if the steps with indexes from `first` up to but not including `last`
// were removed. Rolling 5 steps back to step 3 passes 3 and 5, which covers steps 4 and 5;
// deleting step 2 passes 1 and 2. An empty list means that nothing new was found or that some
// source's schema could not be read, and both callers go ahead on it. Nothing in the document
// changes here.
std::vector<std::string> DocumentIntelligenceDataStore::removalImpacts(const std::string& datasetId, int64_t first, int64_t last,
    bool ownStepsCount, const IntelligenceToolContext& context) const
{
    // On the main thread: independent copies of every pipeline that could
    // break (the dataset and each frame that reads it) and the source-only
    // frames whose schemas the analysis needs.
    struct Work {
        // The pipelines to test, with the dataset's own first and then those of the frames that
        // read it.
        std::vector<FlowDataFramePtr> roots;
        // Source-only frames, each paired with the upper-case id of the pipeline it was taken
        // from. That id becomes its key in the schema map.
        std::vector<std::pair<std::string, AnalysisFrame>> sources;
        std::shared_ptr<PreviewEngine> engine;
        ExternalCredentials credentials;
    };
    Work work = onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        Work taken;
        const auto frames = dataFrames();
        const auto target = std::find_if(frames.begin(), frames.end(), [&](const auto& frame) { return frame->id().toString() == datasetId; });
        if (target == frames.end() || !(*target)->flowDataFrame())
            throw Error::documentUnavailable();
        const Uuid id = (*target)->flowDataFrame()->id();
        std::vector<FlowDataFramePtr> roots = {(*target)->flowDataFrame()};
        // Looks for dependents, direct or through other sources. The target is skipped because it
        // is already the first root, and `visited` is new for each frame, as treeReads requires.
        for (const auto& frame : frames) {
            std::set<Uuid> visited;
            if (frame != *target && frame->flowDataFrame() && treeReads(*frame->flowDataFrame(), id, visited))
                roots.push_back(frame->flowDataFrame());
        }
        // Spans all the roots, unlike `visited` inside the loop. A source that several trees share
        // is recorded once, so its schema is fetched once.
        std::set<Uuid> seen;
        for (const FlowDataFramePtr& root : roots) {
            std::vector<FlowDataFramePtr> tree = {root};
            std::set<Uuid> visited = {root->id()};
            collectTree(*root, tree, visited);
            for (const FlowDataFramePtr& member : tree)
                if (seen.insert(member->id()).second)
                    taken.sources.emplace_back(upper(member->id().toString()),
                        AnalysisFrame(*FlowDataFrame::make(Uuid::random(), member->name(), member->source())));
            // A deep copy (same ids) that only this call reads.
            taken.roots.push_back(FlowDataFrame::fromTransferData(root->transferData()));
        }
        DocumentEngines* manager = documentEngines(*m_document);
        if (!manager || !manager->engine())
            throw Error::documentUnavailable();
        taken.engine = manager->engine();
        taken.credentials = manager->externalCredentials();
        return taken;
    });

    NodeImpactAnalyzer::SourceSchemas schemas;
    for (const auto& [id, frame] : work.sources) {
        // Each schema request may be slow, so a stop is noticed between sources.
        context.checkCancelled();
        try {
            schemas.emplace(id, work.engine->getSchema(frame, work.credentials));
        } catch (const std::exception&) {
            return {}; // without every source's schema the check cannot be made; nothing is claimed
        }
    }
    const std::string target = upper(datasetId);
    std::vector<std::string> lines;
    for (size_t r = 0; r < work.roots.size(); ++r) {
        const FlowDataFrame& root = *work.roots[r];
        // Problems the pipeline has before any removal. They are collected first so that a step
        // that is already broken is not blamed on the removal.
        const auto baseline = NodeImpactAnalyzer::validatePipeline(root, schemas);
        // Each index is analysed as a single removal from the unchanged pipeline, and the findings
        // are gathered in one list.
        for (int64_t index = first; index < last; ++index) {
            context.checkCancelled();
            for (const NodeImpact& impact : NodeImpactAnalyzer::analyzeRemovalImpactRecursive(root, NodeIdentifier(target, index), schemas)) {
                const NodeIdentifier& node = impact.nodeIdentifier();
                // Compares the place only, not the kind of problem: a step that already had any
                // problem is left out of the report.
                if (std::any_of(baseline.begin(), baseline.end(), [&](const NodeImpact& known) { return known.nodeIdentifier() == node; }))
                    continue;
                // Steps that go with the change cannot break.
                if (!ownStepsCount && upper(node.frameId()) == target && node.transformIndex() >= first)
                    continue;
                // A problem in another pipeline is prefixed with the name of the root being
                // analysed, so the user can tell it from one in the dataset itself.
                const std::string line = (upper(node.frameId()) == target ? "" : "in " + root.name() + ", ") + impactLine(impact);
                // The same step can be hit by several removals, and the dataset's own steps can
                // turn up again through a dependent root. Repeats are dropped and the order of
                // discovery is kept.
                if (std::find(lines.begin(), lines.end(), line) == lines.end())
                    lines.push_back(line);
            }
        }
    }
    return lines;
}

// Runs in three phases: read the id and step count on the main thread, check for breakage off it,
// then return to the main thread to apply. `step` is the last step to keep, so 0 removes every
// change.
std::string DocumentIntelligenceDataStore::rollback(const std::string& dataset, int64_t step, const IntelligenceToolContext& context)
{
    const auto [id, steps] = onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        const auto count = static_cast<int64_t>(frame->flowDataFrame() ? frame->flowDataFrame()->transforms().size() : 0);
        if (step < 0 || step > count)
            throw Error::stepOutOfRange(step, count);
        return std::make_pair(frame->id().toString(), count);
    });
    // With `step` equal to the count there is nothing to remove, so the check is skipped.
    // Otherwise the error carries step + 1, the first step that would have gone.
    if (step < steps)
        if (const auto impacts = removalImpacts(id, step, steps, false, context); !impacts.empty())
            throw Error::transformDeletionBlocked(step + 1, impacts);
    // The init-captures copy `id` and `steps` because, before C++20, a lambda cannot capture
    // structured bindings directly.
    return onMainThread([&, id = id, steps = steps] {
        // Looks the dataset up again by id, since the document may have changed while the check
        // ran and the name the caller used may no longer lead to the same frame.
        const auto frame = resolveDataset(id);
        const std::string name = frameName(*frame);
        const auto count = static_cast<int64_t>(frame->flowDataFrame()->transforms().size());
        // The impacts were worked out for `steps` steps; with a different count the checked
        // indexes would no longer mean the same steps, so the caller is asked to start again.
        if (count != steps)
            throw Error::invalidTransformArguments("The dataset changed while the rollback was checked. Call get_dataset_history and try again.");
        if (step == count)
            return name + " is already at step " + std::to_string(step) + "; nothing was removed.";
        Document* document = frame->document();
        if (!document)
            throw Error::documentUnavailable();
        noteEdit(*frame);
        // The argument is the index of the last step kept: with 5 steps, rolling back to step 3
        // passes 2 and removes 2 steps. Rolling back to step 0 passes -1, which keeps none.
        frame->rollback(step - 1, &document->undoManager());
        const int64_t removed = count - step;
        return "Rolled " + name + " back to step " + std::to_string(step) + ": removed the last " + std::to_string(removed) + " change"
            + (removed == 1 ? "" : "s") + ". The user can undo this to bring them back.";
    });
}

// Removes one step from the middle or the end and keeps the later ones, in the same three phases
// as rollback. Since those later steps stay, the impact check is told to count breakage among
// them.
std::string DocumentIntelligenceDataStore::deleteStep(const std::string& dataset, int64_t step, const IntelligenceToolContext& context)
{
    const auto [id, steps] = onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        // Step 0 gets its own message, ahead of the range check, because it is a real entry in the
        // history and the caller may want a full rollback instead.
        if (step == 0)
            throw Error::invalidTransformArguments(
                "Step 0 is the raw source \u2014 it can't be deleted. Delete numbered steps, or rollback_to_step 0 to remove every change.");
        const auto count = static_cast<int64_t>(frame->flowDataFrame() ? frame->flowDataFrame()->transforms().size() : 0);
        if (step < 1 || step > count)
            throw Error::stepOutOfRange(step, count);
        return std::make_pair(frame->id().toString(), count);
    });
    // Step numbers start at 1 and indexes at 0, so deleting step 3 checks only index 2.
    if (const auto impacts = removalImpacts(id, step - 1, step, true, context); !impacts.empty())
        throw Error::transformDeletionBlocked(step, impacts);
    return onMainThread([&, id = id, steps = steps] {
        const auto frame = resolveDataset(id);
        const FlowDataFramePtr flow = frame->flowDataFrame();
        if (static_cast<int64_t>(flow->transforms().size()) != steps)
            throw Error::invalidTransformArguments("The dataset changed while the deletion was checked. Call get_dataset_history and try again.");
        Document* document = frame->document();
        if (!document)
            throw Error::documentUnavailable();
        noteEdit(*frame);
        // Edits a copy of the list, so the current pipeline stays whole until the replacement. The
        // title is read before the erase, which would otherwise put the next step in that
        // position.
        std::vector<AnyTransform> kept = flow->transforms();
        const std::string title = kept[static_cast<size_t>(step - 1)].displayTitle();
        kept.erase(kept.begin() + (step - 1));
        // Keeps the id, name and source and changes only the list of steps, so other datasets that
        // refer to this one by id still reach it. The undo manager receives the swap as it does in
        // a rollback.
        frame->replaceFlowDataFrame(FlowDataFrame::make(flow->id(), flow->name(), flow->source(), std::move(kept)), &document->undoManager());
        return "Deleted step " + std::to_string(step) + " (" + title + ") from " + frameName(*frame)
            + "; the later steps re-applied on top. The user can undo this.";
    });
}

} // namespace vorn
