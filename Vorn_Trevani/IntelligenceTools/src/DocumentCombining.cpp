// The store's operations that give a dataset a new source made of other
// data: a join, a union, or a query over its current data (main thread,
// except the engine's union suggestions and the query's checking run).

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"
#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include "MainThreadCall.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/Document/DocumentItemsManager.h>
#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/Pipeline/DocumentEngines.h>

#include <VornCore/Language/UserProvidedVornSQL.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/UnionColumnMatchSuggestion.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QString>

namespace vorn {

namespace {

using Error = IntelligenceDataStoreError;

// Takes the name from the pipeline when the frame has one, since that is the name
// createOrReplaceDataset writes; the frame's own name is the fallback when flowDataFrame() is
// null.
std::string flowName(const DataFrame& frame)
{
    return frame.flowDataFrame() ? frame.flowDataFrame()->name() : frame.name();
}

// Matches the whole word with case ignored, so "LEFT" and "left" agree, and "outer", "full" and
// "full_outer" all give FrameJoinType::outer. Surrounding spaces are not trimmed, so " left" is
// rejected. An unknown word throws, and the message quotes the caller's own spelling rather than
// the lowered copy.
FrameJoinType joinTypeNamed(const std::string& text)
{
    const std::string word = QString::fromStdString(text).toLower().toStdString();
    if (word == "inner")
        return FrameJoinType::inner;
    if (word == "left")
        return FrameJoinType::left;
    if (word == "right")
        return FrameJoinType::right;
    if (word == "outer" || word == "full" || word == "full_outer")
        return FrameJoinType::outer;
    if (word == "left_anti")
        return FrameJoinType::leftAnti;
    if (word == "right_anti")
        return FrameJoinType::rightAnti;
    if (word == "outer_exclusive")
        return FrameJoinType::outerExclusive;
    throw Error::invalidTransformArguments(
        "\"" + text + "\" is not a join type. Use inner, left, right, outer, left_anti, right_anti, or outer_exclusive.");
}

// Goes through QString because std::string has no case-insensitive replace. Every occurrence is
// replaced, not just the first. applyQuery uses it on dataset ids, which may be written in either
// case in SQL.
std::string replaceIgnoringCase(std::string text, const std::string& from, const std::string& to)
{
    const QString pattern = QString::fromStdString(from);
    QString result = QString::fromStdString(text);
    result.replace(pattern, QString::fromStdString(to), Qt::CaseInsensitive);
    return result.toStdString();
}

} // namespace

// Shared last step of joinDatasets and unionDatasets, both of which call it inside onMainThread.
// The target supplies the document and the undo manager, and it is the dataset that gets replaced
// when no new name is given. `change` is a phrase without a final full stop, because both result
// messages build a sentence around it.
std::string DocumentIntelligenceDataStore::createOrReplaceDataset(const AnyFlowSource& source, DataFrame& target,
    const std::optional<std::string>& newDatasetName, const std::string& change) const
{
    Document* document = target.document();
    if (!document)
        throw Error::documentUnavailable();
    // A name that is empty or only spaces counts as no name, so it leads to replacement in place.
    // The trimmed text serves only for this test; the dataset gets the name exactly as passed.
    if (newDatasetName && !QString::fromStdString(*newDatasetName).trimmed().isEmpty()) {
        // Creation can fail at either level, so both the frame and its pipeline are tested before
        // setName dereferences them. The frame joins the document only after it has its name.
        const auto frame = document->itemsManager()->createFrame(source);
        if (!frame || !frame->flowDataFrame())
            throw Error::queryFailed("The document could not create the new dataset.");
        frame->flowDataFrame()->setName(*newDatasetName);
        document->itemsManager()->addItem({frame}, false);
        return "Created \"" + *newDatasetName + "\": " + change + ". The user can undo this.";
    }
    const std::string name = flowName(target);
    // The new pipeline keeps the old id and name, so whatever refers to the dataset by id still
    // finds it. It is made from the source alone, with no transforms, which is why the history
    // starts again at step 0.
    target.replaceFlowDataFrame(FlowDataFrame::make(target.flowDataFrame()->id(), name, source), &document->undoManager());
    return "Replaced " + name + " in place with the " + change + ". Its history restarts from this source; one undo restores the previous state.";
}

std::vector<IntelligenceUnionSuggestion> DocumentIntelligenceDataStore::unionSuggestions(const std::string& dataset1,
    const std::string& dataset2, const IntelligenceToolContext& context)
{
    // Holds what the engine call needs once the main thread is released: an AnalysisFrame for each
    // dataset, a shared pointer that keeps the engine alive, and the credentials. The frames are
    // optional so that the struct can be created empty and then filled with emplace.
    struct Snapshot {
        std::optional<AnalysisFrame> first;
        std::optional<AnalysisFrame> second;
        std::shared_ptr<PreviewEngine> engine;
        ExternalCredentials credentials;
    };
    // All access to the document and its frames stays in this block. The suggestion call below
    // runs after it returns, so a slow engine does not hold up the event loop.
    const Snapshot snapshot = onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto first = resolveDataset(dataset1);
        const auto second = resolveDataset(dataset2);
        DocumentEngines* manager = documentEngines(*m_document);
        if (!manager || !first->flowDataFrame() || !second->flowDataFrame())
            throw Error::documentUnavailable();
        Snapshot taken;
        taken.first.emplace(*first->flowDataFrame());
        taken.second.emplace(*second->flowDataFrame());
        taken.engine = manager->engine();
        taken.credentials = manager->externalCredentials();
        return taken;
    });
    // Cancellation is tested here because this is the last point before the engine call; a run
    // stopped while waiting for the main thread ends without starting that work.
    context.checkCancelled();
    std::vector<IntelligenceUnionSuggestion> suggestions;
    for (const UnionColumnMatchSuggestion& suggestion :
        snapshot.engine->getUnionColumnMappingSuggestions(*snapshot.first, *snapshot.second, snapshot.credentials))
        suggestions.push_back({suggestion.column1, suggestion.column2, suggestion.finalType.stringTypeRepresentation()});
    return suggestions;
}

// The left dataset plays two parts: it is the join's first input, and it is the one replaced when
// no new name is given. The right dataset is only read.
std::string DocumentIntelligenceDataStore::joinDatasets(const std::string& left, const std::string& right, const std::string& leftKey,
    const std::string& rightKey, const std::string& joinType, const std::optional<std::string>& newDatasetName)
{
    return onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto leftFrame = resolveDataset(left);
        const auto rightFrame = resolveDataset(right);
        noteEdit(*leftFrame);
        // Both schemas must be known before the keys can be resolved, because resolveColumn is
        // handed a dereferenced schema. The error names the side that lacks one.
        if (!leftFrame->state()->schema)
            throw Error::schemaUnavailable(flowName(*leftFrame));
        if (!rightFrame->state()->schema)
            throw Error::schemaUnavailable(flowName(*rightFrame));
        // The join and the result message use the column name resolveColumn returns, not the text
        // the caller typed.
        const std::string leftColumn = transformRequest::resolveColumn(leftKey, "join_datasets", *leftFrame->state()->schema).name;
        const std::string rightColumn = transformRequest::resolveColumn(rightKey, "join_datasets", *rightFrame->state()->schema).name;
        const FrameJoinType type = joinTypeNamed(joinType);
        // The join has a single comparison, equality between the two key columns. The source holds
        // the pipelines as they stand at this moment, taken before createOrReplaceDataset puts a
        // new one in the left frame.
        const AnyFlowSource source(JoinFlowSource(leftFrame->flowDataFrame(), rightFrame->flowDataFrame(),
            {FrameJoinComparison(leftColumn, rightColumn, JoinComparator::equal)}, type));
        const std::string change = joinType + " join of " + flowName(*leftFrame) + " with " + flowName(*rightFrame) + " on \""
            + leftColumn + "\" = \"" + rightColumn + "\"";
        return createOrReplaceDataset(source, *leftFrame, newDatasetName, change);
    });
}

std::string DocumentIntelligenceDataStore::unionDatasets(const std::string& dataset1, const std::string& dataset2,
    const std::vector<std::pair<std::string, std::string>>& columnPairs, const std::optional<std::string>& newDatasetName)
{
    return onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto first = resolveDataset(dataset1);
        const auto second = resolveDataset(dataset2);
        noteEdit(*first);
        // Without a pair the union would have no columns to line up, so an empty list is refused
        // before any source is built.
        if (columnPairs.empty())
            throw Error::invalidTransformArguments("A union needs at least one column pair.");
        std::vector<UnionColumnMatch> matches;
        // The first dataset's column name is passed again as the third value, so the pair ("City",
        // "Town") becomes a match of City, Town, City. Order follows the caller's list.
        for (const auto& [column1, column2] : columnPairs)
            matches.emplace_back(column1, column2, column1);
        const AnyFlowSource source(UnionFlowSource(first->flowDataFrame(), second->flowDataFrame(), matches));
        const size_t n = columnPairs.size();
        const std::string change = "union of " + flowName(*first) + " and " + flowName(*second) + " over " + std::to_string(n)
            + (n == 1 ? " column" : " columns");
        return createOrReplaceDataset(source, *first, newDatasetName, change);
    });
}

// Works in two phases. The query first runs off the main thread and throws there if it fails, with
// the dataset still unchanged; then one main-thread block rewrites the references and swaps in a
// pipeline whose source is the query.
std::string DocumentIntelligenceDataStore::applyQuery(const std::string& dataset, const std::string& sql, const IntelligenceToolContext& context)
{
    // The same checks and the same restricted run as every query; only a
    // query that ran is kept as a source.
    const IntelligenceTable checked = runQuery(sql, 1, context);
    return onMainThread([&] {
        if (!m_document)
            throw Error::documentUnavailable();
        const auto frame = resolveDataset(dataset);
        noteEdit(*frame);
        const FlowDataFramePtr flow = frame->flowDataFrame();
        // Starts again from the caller's SQL, since the checking run returned only a table. Names
        // have to be rewritten before the replacement below, which searches for the dataset's id
        // as text.
        std::string text = rewriteNames(sql);
        // The query may read the very dataset it replaces, and the replacement keeps that
        // dataset's id. A copy of the current source and transforms under a random id stands in
        // for the old state: if the dataset is A and the copy S, a reference to A becomes one to
        // S, so the new source reads the earlier data instead of itself.
        const auto snapshot = FlowDataFrame::make(Uuid::random(), flow->name(), flow->source(), flow->transforms());
        text = replaceIgnoringCase(text, frame->id().toString(), snapshot->id().toString());
        // Locations are taken from the final text, after both rewrites. Taken any earlier, they
        // would describe text that differs from what is stored beside them in the source.
        const std::vector<FrameReferenceLocation> locations = UserProvidedVornSQL::referencedFrames(text);
        if (locations.empty())
            throw Error::missingFrameReference();
        const auto frames = dataFrames();
        std::vector<FlowDataFramePtr> referenced;
        // Adds one pipeline for each location, in the same order and with repeats kept, so
        // `referenced` and `locations` line up by index. Two mentions of one dataset give two
        // entries.
        for (const FrameReferenceLocation& location : locations) {
            const QString id = QString::fromStdString(location.frameId());
            // The copy exists only in this call and is not among the document's frames, so it has
            // to be recognised before the search below, which would otherwise report it as not
            // found.
            if (id.compare(QString::fromStdString(snapshot->id().toString()), Qt::CaseInsensitive) == 0) {
                referenced.push_back(snapshot);
                continue;
            }
            const auto found = std::find_if(frames.begin(), frames.end(), [&](const auto& candidate) {
                return id.compare(QString::fromStdString(candidate->id().toString()), Qt::CaseInsensitive) == 0;
            });
            // The list of existing datasets is built only on failure, so that the error can show
            // the caller what could have been referenced.
            if (found == frames.end()) {
                std::vector<IntelligenceDatasetSummary> available;
                for (const auto& candidate : frames)
                    available.push_back(summary(*candidate));
                throw Error::datasetNotFound(location.frameId(), available);
            }
            referenced.push_back((*found)->flowDataFrame());
        }
        Document* document = frame->document();
        if (!document)
            throw Error::documentUnavailable();
        const std::string name = flow->name();
        // Keeps the dataset's id and name but passes no transforms, because the old steps now live
        // inside the copy where the query reads that dataset. Passing the undo manager lets the
        // swap be undone.
        frame->replaceFlowDataFrame(
            FlowDataFrame::make(flow->id(), name, AnyFlowSource(UserProvidedQueryFlowSource(text, referenced, locations))),
            &document->undoManager());
        // The count comes from the checking run, whose limit of 1 restricts the rows returned;
        // totalRowCount is a separate optional value, and the message says so in words when it is
        // absent.
        const std::string rows = checked.totalRowCount ? std::to_string(*checked.totalRowCount) : "an unknown number of";
        return "Replaced " + name + " with the query's result (" + rows
            + " rows). Its history restarts from this query; one undo restores the previous state.";
    });
}

} // namespace vorn
