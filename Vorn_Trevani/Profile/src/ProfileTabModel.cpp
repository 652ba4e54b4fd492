/*
 * Holds the state behind one frame's profile tab: its columns, figures, alerts, staleness and
 * automatic run. Figures come from the controller's stored case results, while distributions come
 * from the frame's own charts or from a fetcher. Signals of the controller and the document are
 * filtered by frame id before they touch this state. Each distribution is remembered with the
 * content hash of the flow it was made from, which decides whether it has to be fetched again.
 * Column records live in a map by name, and a separate list keeps the schema's order.
 */
#include "VornTrevani/Profile/ProfileTabModel.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Profile/ProfileText.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>

#include <algorithm>
#include <set>

namespace vorn {

// The later initialisers read m_frame because the parameter has been moved from by then, so
// m_frame has to stay declared ahead of m_frameId and m_fetcher.
ProfileTabModel::ProfileTabModel(std::shared_ptr<DataFrame> frame, ProfileController& controller, QObject* parent,
    std::shared_ptr<ProfileDistributionSource> distributionSource)
    : QObject(parent)
    , m_frame(std::move(frame))
    , m_controller(&controller)
    , m_frameId(m_frame->id())
    , m_fetcher(new ProfileDistributionFetcher(m_frame, std::move(distributionSource), this))
{
    connect(m_fetcher, &ProfileDistributionFetcher::fetched, this, &ProfileTabModel::storeFetched);
    const auto matches = [this](const Uuid& frameId) { return frameId == m_frameId; };
    connect(&controller, &ProfileController::caseDidComplete, this,
        [this, matches](const Uuid& frameId, const Uuid&, ProfileCaseType) {
            if (matches(frameId))
                applyStoredResults();
        });
    connect(&controller, &ProfileController::jobDidStart, this, [this, matches](const Uuid& frameId, const Uuid&) {
        if (!matches(frameId))
            return;
        // Figures are cleared before the job is announced as active, so a listener to
        // jobActiveChanged already sees the emptied state.
        resetFigures();
        if (m_stale) {
            // Here and below the field is set before its signal goes out, so a slot that reads the
            // model back gets the new value.
            m_stale = false;
            emit staleChanged(false);
        }
        if (!m_jobActive) {
            m_jobActive = true;
            emit jobActiveChanged(true);
        }
    });
    connect(&controller, &ProfileController::jobDidFinish, this,
        [this, matches](const Uuid& frameId, const Uuid&, bool) {
            if (!matches(frameId))
                return;
            // The start of the job set the flag to false, so it is asked for anew here: the frame
            // may have been edited while the job ran.
            const bool stale = m_controller && m_controller->isStale(*m_frame);
            if (stale != m_stale) {
                m_stale = stale;
                emit staleChanged(stale);
            }
            if (m_jobActive) {
                m_jobActive = false;
                emit jobActiveChanged(false);
            }
        });
    connect(&controller, &ProfileController::stalenessDidChange, this,
        [this, matches](const Uuid& frameId, bool stale) {
            if (!matches(frameId) || stale == m_stale)
                return;
            m_stale = stale;
            emit staleChanged(stale);
        });
    // A frame without a document gets no change notices; the model then keeps what seed() read.
    if (Document* document = m_frame->document())
        connect(document, &Document::frameStateChanged, this, [this](const Uuid& frameId, FrameChanges changes) {
            if (frameId == m_frameId)
                frameChanged(changes);
        });
    seed();
}

// Reads the current state once, as changes made before the connections were never announced to
// this model. The schema goes first, because the alerts made from the stored results need the
// column order. Row count, job and staleness are set without signals: nobody outside can be
// connected while the constructor runs.
void ProfileTabModel::seed()
{
    const FrameStatePtr& state = m_frame->state();
    if (state && state->schema)
        syncColumns(*state->schema);
    if (state && state->shape)
        m_rowCount = state->shape->nRows;
    applyStoredResults();
    m_jobActive = m_controller && m_controller->activeJob(m_frameId) != nullptr;
    m_stale = m_controller && m_controller->isStale(*m_frame);
}

void ProfileTabModel::frameChanged(FrameChanges changes)
{
    const FrameStatePtr& state = m_frame->state();
    if (!state)
        return;
    if (changes.testFlag(FrameChange::schema) && state->schema) {
        syncColumns(*state->schema);
        // A column new to the schema starts with an empty record, so the stored results are
        // applied once more to fill it.
        applyStoredResults();
    }
    if (changes.testFlag(FrameChange::distributions))
        applyDistributionCharts();
    // The signal is sent only when the count differs; a shape update with the same number of rows
    // stays silent.
    if (changes.testFlag(FrameChange::shape) && state->shape && m_rowCount != state->shape->nRows) {
        m_rowCount = state->shape->nRows;
        emit rowCountChanged();
    }
    // This is not tied to the shape flag: a failed count arrives as an error without a shape and
    // has to end the waiting too. decideAutoRun() then asks the user instead of starting.
    if (m_waitingForShape && (state->shape || state->error)) {
        m_waitingForShape = false;
        decideAutoRun();
    }
}

// Takes over the schema's order and adds records for new names. Existing records are kept, and so
// are those of removed columns; the latter drop out of columns() because that walks m_columnOrder.
void ProfileTabModel::syncColumns(const Schema& schema)
{
    m_columnOrder.clear();
    for (const SchemaItem& item : schema.columns) {
        m_columnOrder.push_back(item.name);
        if (!m_figures.columnData.contains(item.name))
            m_figures.columnData.emplace(item.name, ProfileColumnData(item.name, item.type));
    }
    // The collection is told once either way.
    if (!applyDistributionCharts()) {
        refreshAlerts();
        emit columnsChanged();
    }
    // Comes after the frame's charts were merged, so a distribution they just supplied under the
    // current hash is not requested again.
    requestDistributions(schema);
}

namespace {

// Merges the frame's chart of a column into its record; true on a change.
bool mergeChart(ProfileColumnData& column, const DistributionChartData& chart, TimeBucketGranularity granularity)
{
    switch (chart.type()) {
    case DistributionColumnType::Binned:
        if (!chart.baseBinned() || column.binnedDistribution == chart.baseBinned())
            return false;
        column.binnedDistribution = chart.baseBinned();
        return true;
    case DistributionColumnType::Time:
        // The bucket unit counts as part of the chart: the same buckets under another unit are
        // still a change.
        if (!chart.baseTime()
            || (column.timeDistribution == chart.baseTime() && column.timeDistributionGranularity == granularity))
            return false;
        column.timeDistribution = chart.baseTime();
        column.timeDistributionGranularity = granularity;
        return true;
    case DistributionColumnType::String: {
        if (!chart.baseString())
            return false;
        std::vector<FrequencyEntry> entries;
        for (const StringDistributionChartDataPoint& point : chart.baseString()->values)
            entries.push_back({point.value, point.count});
        // The entries are compared after conversion, so a chart rebuilt with the same values and
        // counts in the same order causes no update.
        if (entries == column.frequencyEntries)
            return false;
        column.frequencyEntries = std::move(entries);
        return true;
    }
    case DistributionColumnType::Boolean: break;
    }
    return false;
}

} // namespace

// Takes the charts the frame already computed into the column records and returns whether any
// record changed. On a change it refreshes the alerts and emits columnsChanged itself, so a caller
// does this only after a false.
bool ProfileTabModel::applyDistributionCharts()
{
    const FrameStatePtr& state = m_frame->state();
    if (!state)
        return false;
    const FrameDistributions& distributions = *state->distributions;
    std::optional<uint64_t> flowHash;
    bool changed = false;
    for (const std::string& name : m_columnOrder) {
        const auto chart = distributions.charts.find(name);
        const auto entry = m_figures.columnData.find(name);
        if (chart == distributions.charts.end() || !chart->second || entry == m_figures.columnData.end())
            continue;
        const auto unit = m_frame->distributionChartsGranularity.find(name);
        // A chart without a recorded unit is taken as daily.
        const TimeBucketGranularity granularity
            = unit != m_frame->distributionChartsGranularity.end() ? unit->second : TimeBucketGranularity::day;
        // The merge works on a copy, as the old record is needed below to tell which kind of
        // distribution changed.
        ProfileColumnData merged = entry->second;
        if (!mergeChart(merged, *chart->second, granularity))
            continue;
        // The hash is computed at the first change and reused for the remaining columns, so a pass
        // without changes never computes it.
        if (!flowHash)
            flowHash = m_frame->flowDataFrame()->contentHash();
        // The frame's charts are those of its current flow.
        if (merged.binnedDistribution != entry->second.binnedDistribution)
            m_dataFlowHash[{name, ProfileDistributionKind::binned}] = *flowHash;
        // No hash is recorded for text charts: they fill frequencyEntries, whereas the valueCounts
        // kind is fetched on its own.
        if (merged.timeDistribution != entry->second.timeDistribution)
            m_dataFlowHash[{name, ProfileDistributionKind::time}] = *flowHash;
        entry->second = std::move(merged);
        changed = true;
    }
    if (changed) {
        refreshAlerts();
        emit columnsChanged();
    }
    return changed;
}

// Asks for the distributions that suit each column's type: two for a number, one for a date, text
// or boolean. Columns of other types are passed over.
void ProfileTabModel::requestDistributions(const Schema& schema)
{
    if (schema.columns.empty())
        return;
    const uint64_t flowHash = m_frame->flowDataFrame()->contentHash();
    for (const SchemaItem& item : schema.columns) {
        const auto entry = m_figures.columnData.find(item.name);
        const ProfileColumnData* column = entry != m_figures.columnData.end() ? &entry->second : nullptr;
        if (item.type.isNumeric()) {
            request(item.name, ProfileDistributionKind::binned, column && column->binnedDistribution, flowHash);
            request(item.name, ProfileDistributionKind::qqBinned, column && column->qqBinnedDistribution, flowHash);
        } else if (item.type.isDate()) {
            // Fetched time distributions are stored as daily, so one in another unit taken from
            // the frame's chart counts as absent and the daily one is requested.
            request(item.name, ProfileDistributionKind::time,
                column && column->timeDistribution && column->timeDistributionGranularity == TimeBucketGranularity::day,
                flowHash);
        } else if (item.type.id == CastableTypeId::String || item.type.id == CastableTypeId::Bool) {
            request(item.name, ProfileDistributionKind::valueCounts, column && column->valueCounts, flowHash);
        }
    }
}

// Skips the fetch only if the distribution is there and was made from the same flow. One made
// under hash 7 is requested again once an edit gives the flow hash 9, although it is still present
// and shown meanwhile.
void ProfileTabModel::request(const std::string& column, ProfileDistributionKind kind, bool present, uint64_t flowHash)
{
    if (present) {
        const auto made = m_dataFlowHash.find({column, kind});
        if (made != m_dataFlowHash.end() && made->second == flowHash)
            return;
    }
    m_fetcher->request(column, kind, flowHash);
}

void ProfileTabModel::storeFetched(const std::string& column, const ProfileDistributionResult& result)
{
    // A result for a name without a record is dropped, not turned into a new column.
    const auto entry = m_figures.columnData.find(column);
    if (entry == m_figures.columnData.end())
        return;
    ProfileColumnData& data = entry->second;
    switch (result.kind) {
    case ProfileDistributionKind::binned: data.binnedDistribution = result.binned; break;
    // Both binned kinds arrive in the same result field; only the kind tells them apart.
    case ProfileDistributionKind::qqBinned: data.qqBinnedDistribution = result.binned; break;
    case ProfileDistributionKind::time:
        data.timeDistribution = result.time;
        data.timeDistributionGranularity = TimeBucketGranularity::day;
        break;
    case ProfileDistributionKind::valueCounts: data.valueCounts = result.valueCounts; break;
    }
    // The fetcher delivers only results of the frame's current flow.
    m_dataFlowHash[{column, result.kind}] = m_frame->flowDataFrame()->contentHash();
    emit columnsChanged();
}

void ProfileTabModel::applyStoredResults()
{
    if (!m_controller)
        return;
    // The list is compared before and after, so statisticsChanged is sent once at most, however
    // many results are applied. columnsChanged is sent regardless.
    const auto before = m_figures.statisticsList();
    for (const auto& [type, result] : m_controller->results(m_frameId))
        m_figures.apply(result);
    if (m_figures.statisticsList() != before)
        emit statisticsChanged();
    refreshAlerts();
    emit columnsChanged();
}

// Drops the figures of the previous run when a new job starts; the columns themselves stay listed.
// Results come back through applyStoredResults() as cases complete.
void ProfileTabModel::resetFigures()
{
    for (auto& [name, column] : m_figures.columnData)
        column = column.withoutFigures();
    m_figures.statistics.clear();
    m_figures.correlationTable.reset();
    refreshAlerts();
    emit statisticsChanged();
    emit columnsChanged();
}

void ProfileTabModel::refreshAlerts()
{
    m_alerts = ProfileAlert::alerts(m_figures.columnData, m_columnOrder);
}

std::vector<ProfileColumnData> ProfileTabModel::columns() const
{
    std::vector<ProfileColumnData> ordered;
    for (const std::string& name : m_columnOrder)
        if (const auto found = m_figures.columnData.find(name); found != m_figures.columnData.end())
            ordered.push_back(found->second);
    return ordered;
}

void ProfileTabModel::updateColumn(const ProfileColumnData& column)
{
    const auto found = m_figures.columnData.find(column.name);
    // An unknown name is ignored, and an equal record sends no signal, which keeps a caller that
    // reacts to columnsChanged from looping.
    if (found == m_figures.columnData.end() || found->second == column)
        return;
    found->second = column;
    emit columnsChanged();
}

// Works once per model, whatever the first answer was. The later decision after waiting for a
// shape calls decideAutoRun() directly, since this method would answer none by then.
ProfileTabModel::AutoRun ProfileTabModel::considerAutoRun()
{
    if (m_didAttemptAutoRun)
        return AutoRun::none;
    m_didAttemptAutoRun = true;
    return decideAutoRun();
}

ProfileTabModel::AutoRun ProfileTabModel::decideAutoRun()
{
    // Any stored result, even a failed one, or a running job means that there is nothing to start.
    if (!m_controller || !m_controller->results(m_frameId).empty() || m_controller->activeJob(m_frameId))
        return AutoRun::none;
    const FrameStatePtr& state = m_frame->state();
    if (!state || !state->shape) {
        // The row count decides; a frame whose count could not be had (its
        // computation failed, as a remote source that does not answer) asks
        // rather than start scans it may be billed for.
        if (state && state->error) {
            emit confirmationRequested(std::nullopt);
            return AutoRun::needsConfirmation;
        }
        m_waitingForShape = true;
        return AutoRun::waitingForShape;
    }
    // The limit itself still runs: 25,000,000 rows start at once, 25,000,001 ask first.
    if (state->shape->nRows > largeDatasetRowLimit) {
        emit confirmationRequested(state->shape->nRows);
        return AutoRun::needsConfirmation;
    }
    runDefaultCases();
    return AutoRun::started;
}

// Does not check the row limit, so it also serves to start the run after the user has confirmed.
void ProfileTabModel::runDefaultCases()
{
    if (m_controller)
        m_controller->startJob(m_frame, defaultProfileCases());
}

void ProfileTabModel::runSelectedCases(const std::vector<ProfileCaseType>& types)
{
    std::vector<ProfileCase> cases = defaultProfileCases(types);
    // An empty list is held back here, so it never reaches the controller.
    if (!cases.empty() && m_controller)
        m_controller->startJob(m_frame, std::move(cases));
}

void ProfileTabModel::cancelRun()
{
    if (m_controller)
        m_controller->cancelJob(m_frameId);
}

// Gives one row per catalogue entry, in catalogue order. A stored result decides the status;
// without one, a default case is pending and any other stays notIncluded.
std::vector<ProfileCaseRow> ProfileTabModel::profileCaseRows() const
{
    // Static, so that the reference below stays valid when there is no controller.
    static const ProfileResults none;
    const ProfileResults& results = m_controller ? m_controller->results(m_frameId) : none;
    std::set<ProfileCaseType> defaults;
    for (const ProfileCase& profileCase : defaultProfileCases())
        defaults.insert(profileCase.type);
    std::vector<ProfileCaseRow> rows;
    for (const ProfileCaseDescriptor& descriptor : ProfileCaseDescriptor::catalogue()) {
        ProfileCaseRow row{descriptor, ProfileCaseRow::Status::notIncluded, std::nullopt};
        if (const auto found = results.find(descriptor.caseType); found != results.end()) {
            switch (found->second.status) {
            case ProfileCaseResult::Status::completed: row.status = ProfileCaseRow::Status::completed; break;
            case ProfileCaseResult::Status::cancelled: row.status = ProfileCaseRow::Status::cancelled; break;
            case ProfileCaseResult::Status::failed:
                row.status = ProfileCaseRow::Status::failed;
                row.detail = found->second.error ? QString::fromStdString(*found->second.error)
                                                 : profileText("profile.cases.unknownError", "Unknown error");
                break;
            }
        } else if (defaults.contains(descriptor.caseType)) {
            row.status = ProfileCaseRow::Status::pending;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vorn
