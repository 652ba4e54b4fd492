// The value-count and chart stages of a frame computation, the chart of one
// column alone, and the bar charts built from value counts.

#include "FrameComputation.h"

#include "PipelineSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <QPointer>
#include <QThreadPool>

namespace vorn {

namespace {

// Matches only the bare type: the same id with typeInfo set is refused, so a String column that
// carries typeInfo gets no chart from its value counts.
bool isPlain(const CastableType& type, CastableTypeId id)
{
    return type.id == id && !type.typeInfo;
}

// The engine's chart of one column; throws its error.
DistributionChartDataPtr fetchChart(const PreviewEngine& engine, const AnalysisFrame& frame, const std::string& column,
    const CastableType& type, const std::map<std::string, TimeBucketGranularity>& granularities,
    const ExternalCredentials& credentials)
{
    // Dates take the time chart and every other type falls through to the binned one, so callers
    // must pass only columns that the engine can bin or bucket by time.
    if (type.isDate()) {
        const auto found = granularities.find(column);
        // A date column with no entry in the map is bucketed by day.
        const TimeBucketGranularity granularity
            = found == granularities.end() ? TimeBucketGranularity::day : found->second;
        SignpostInterval interval(PointOfInterest::getTimeDistribution);
        auto time = std::make_shared<const TimeValueCountsColumn>(
            engine.getTimeDistribution(frame, column, granularity, credentials));
        return std::make_shared<const DistributionChartData>(std::move(time));
    }
    SignpostInterval interval(PointOfInterest::getBinnedDistribution);
    auto binned = std::make_shared<const BinnedDistributionColumn>(engine.getBinnedDistribution(frame, column, credentials));
    return std::make_shared<const DistributionChartData>(std::move(binned));
}

// Each column's counts show as they come (the cards in view are counted
// first): a wide frame's visible cards never wait for the columns out of
// sight.
void applyCounts(const ComputeRunPtr& run, const ValueCountsColumnPtr& column)
{
    // The column pointer is captured by value, so the counts stay alive until the update has run.
    // The frame is updated even when there is no controller; only the announcement is skipped
    // then.
    FrameComputation::applyIfCurrent(run, [column](DataFrameController* controller, DataFrame& frame) {
        if (auto* advisories = frameAdvisories(frame.document()))
            advisories->scheduleUpdate(frame, column->name());
        FrameComputation::applyValueCounts(controller, frame, column);
        if (controller)
            controller->announce(FrameChange::distributions);
    });
}

} // namespace

// Filters the requested names against the schema, then queues one job that fetches counts in a
// single engine call or column by column. Results reach the frame through applyCounts, and the
// loading flag is cleared by a last update after them.
void FrameComputation::computeDistributions(const ComputeRunPtr& run, const WorkGroup::Ptr& group,
    const Schema& schema, const std::vector<std::string>& order)
{
    std::map<std::string, CastableType> types;
    for (const SchemaItem& column : schema.columns)
        types.emplace(column.name, column.type);
    // Keeps the sequence of order, which decides whose counts arrive first. Names that the schema
    // lacks or types as Invalid are dropped here.
    std::vector<std::string> wanted;
    for (const std::string& name : order) {
        const auto found = types.find(name);
        if (found != types.end() && found->second.id != CastableTypeId::Invalid)
            wanted.push_back(name);
    }
    // The single call takes no list of columns, so it is used only when nothing was filtered out.
    // With 5 names in order and one of them Invalid, wanted holds 4 and even a remote source is
    // asked column by column.
    const bool allAtOnce = run->remoteSource && wanted.size() == order.size();

    // Everything is captured by value because the job may still run after this call's references
    // are gone.
    group->run([run, wanted, allAtOnce] {
        SignpostInterval interval(PointOfInterest::computeDistributions);
        if (!run->ownerAlive())
            return;
        const auto& progress = run->task->distributionsProgress();
        if (allAtOnce) {
            std::vector<ValueCountsColumnPtr> results;
            try {
                SignpostInterval call(PointOfInterest::getValueCounts);
                results = run->engine->getAllValueCounts(*run->frame, run->credentials, run->recordLimit);
            } catch (...) {
                FrameComputation::reportStageError(run, currentErrorAsVornError());
                return;
            }
            // The engine call can take long, so a run superseded meanwhile drops its results here.
            if (!run->isCurrent())
                return;
            for (const std::string& name : wanted) {
                // Results are matched by name, not position, and null entries are passed over. A
                // column that did not come back is reported, and the loop goes on with the rest.
                const auto found = std::find_if(results.begin(), results.end(),
                    [&](const ValueCountsColumnPtr& column) { return column && column->name() == name; });
                if (found == results.end())
                    captureErrorLater(run->document, VornError("computeDistributions Error: " + name + " column not found"));
                else if (run->isCurrent())
                    applyCounts(run, *found);
                progress->addCompletedUnitCount(1);
            }
        } else {
            for (const std::string& name : wanted) {
                // A superseded or cancelled run asks the engine nothing more.
                if (run->isCurrent() && !run->task->progress()->isCancelled() && run->ownerAlive()) {
                    // The try sits inside the loop, so one failing column is reported and the next
                    // ones are still counted.
                    try {
                        SignpostInterval call(PointOfInterest::getValueCounts);
                        auto column = run->engine->getValueCounts(*run->frame, name, run->credentials, run->recordLimit);
                        // Ended by hand so that the interval measures the engine call alone,
                        // without the work of applying the result.
                        call.end();
                        if (column && run->isCurrent())
                            applyCounts(run, column);
                    } catch (...) {
                        FrameComputation::reportStageError(run, currentErrorAsVornError());
                    }
                }
                // Counted for skipped and failed columns too: with 4 wanted columns and one
                // failure, the progress still rises by 4.
                progress->addCompletedUnitCount(1);
            }
        }
        // The stage's end: the last counts are in.
        applyIfCurrent(run, [](DataFrameController* controller, DataFrame& frame) {
            publishFrameState(controller, frame, FrameChange::loading | FrameChange::distributions,
                [](FrameState& state) { state.isLoadingDistributions = false; });
        });
    });
}

// Queues one job that fetches the candidates' charts one after another, each going through the
// same steps: mark as loading, fetch, then store the chart or clear the mark.
void FrameComputation::computeDistributionCharts(const ComputeRunPtr& run, const WorkGroup::Ptr& group,
    const std::vector<std::pair<std::string, CastableType>>& candidates)
{
    group->run([run, candidates] {
        SignpostInterval interval(PointOfInterest::computeDistributionCharts);
        if (!run->ownerAlive())
            return;
        for (const auto& candidate : candidates) {
            // A named copy: the lambdas below capture it.
            const std::string name = candidate.first;
            const CastableType& type = candidate.second;
            // A superseded or cancelled run ends the loop, while a hidden one only passes over the
            // column. Both are read again for each column, so a change takes effect before the
            // next fetch.
            if (!run->isCurrent() || run->task->progress()->isCancelled())
                break;
            if (run->isHidden)
                continue;
            // The old chart is erased before the fetch, so it cannot be taken for the new one
            // while loading or after a failure. This is stored without a change flag; the publish
            // below carries one.
            applyIfCurrent(run, [name](DataFrameController* controller, DataFrame& frame) {
                storeFrameState(controller, frame, [&name](FrameState& state) {
                    FrameDistributions& distributions = state.distributions.edit();
                    distributions.isLoadingChart[name] = true;
                    distributions.charts.erase(name);
                });
            });
            DistributionChartDataPtr chart;
            try {
                chart = fetchChart(*run->engine, *run->frame, name, type, run->granularities, run->credentials);
            } catch (...) {
                // The error goes to the document and only this column's loading mark is cleared.
                // Its chart stays erased, and the loop continues with the next candidate.
                const VornError error = currentErrorAsVornError();
                captureErrorLater(run->document, error);
                applyIfCurrent(run, [name](DataFrameController* controller, DataFrame& frame) {
                    storeFrameState(controller, frame,
                        [&name](FrameState& state) { state.distributions.edit().isLoadingChart[name] = false; });
                });
                run->task->chartsProgress()->addCompletedUnitCount(1);
                continue;
            }
            if (!run->isCurrent())
                break;
            applyIfCurrent(run, [name, chart](DataFrameController* controller, DataFrame& frame) {
                // Chart and loading mark change in one edit, so no reader of the published state
                // finds the new chart still marked as loading.
                publishFrameState(controller, frame, FrameChange::distributions, [&name, &chart](FrameState& state) {
                    FrameDistributions& distributions = state.distributions.edit();
                    distributions.charts[name] = chart;
                    distributions.isLoadingChart[name] = false;
                });
            });
            run->task->chartsProgress()->addCompletedUnitCount(1);
        }
    });
}

void FrameComputation::applyValueCounts(DataFrameController* controller, DataFrame& frame, const ValueCountsColumnPtr& column)
{
    // Stored here; the value-count stage announces each column.
    storeFrameState(controller, frame, [&column](FrameState& state) {
        FrameDistributions& distributions = state.distributions.edit();
        // The list may be unset, and then the counts reach only the reader below.
        if (distributions.columns)
            distributions.columns->push_back(column);
        // Indexing creates an empty slot for a new column. An existing reader is fed the new data
        // instead of being replaced, so whoever holds it keeps a valid object.
        auto& reader = distributions.readers[column->name()];
        if (reader)
            reader->updateData(column);
        else
            reader = std::make_shared<DistributionReader>(column);
    });
    updateChartDataFromValueCounts(controller, frame, column);
}

// Turns counts already at hand into a bar chart with no further engine call. It covers plain Bool
// and String columns of visible frames; the rest return before any state is touched.
void FrameComputation::updateChartDataFromValueCounts(DataFrameController* controller, DataFrame& frame,
    const ValueCountsColumnPtr& column)
{
    const CastableType& type = column->type();
    const bool isBool = isPlain(type, CastableTypeId::Bool);
    if (frame.isHidden() || (!isBool && !isPlain(type, CastableTypeId::String)))
        return;
    const std::string name = column->name();
    storeFrameState(controller, frame, [&name](FrameState& state) {
        FrameDistributions& distributions = state.distributions.edit();
        distributions.isLoadingChart[name] = true;
        distributions.charts.erase(name);
    });
    // The frame may be gone by the time the chart is built, so the job holds a guarded pointer and
    // looks the controller up again on the main thread. Only the fact that there was a controller
    // is carried along, not its address.
    QPointer<DataFrame> weakFrame = &frame;
    const bool announced = controller != nullptr;
    backgroundPool().start([weakFrame, column, isBool, name, announced] {
        // The chart is built on the pool, from the shared column, to keep that work off the main
        // thread.
        DistributionChartDataPtr chart = isBool
            ? std::make_shared<const DistributionChartData>(std::make_shared<const BooleanDistributionChartData>(*column))
            : std::make_shared<const DistributionChartData>(std::make_shared<const StringDistributionChartData>(*column));
        postToMain([weakFrame, name, chart, announced] {
            FrameController* target = weakFrame ? weakFrame->controller() : nullptr;
            if (!target)
                return;
            const auto edit = [&name, &chart](FrameState& state) {
                FrameDistributions& distributions = state.distributions.edit();
                distributions.charts[name] = chart;
                distributions.isLoadingChart[name] = false;
            };
            // The counts were announced before this chart existed, so an announced frame needs a
            // second notice. A frame updated without a controller gets a silent store.
            if (announced)
                target->update(FrameChange::distributions, edit);
            else
                target->store(edit);
        });
    });
}

} // namespace vorn
