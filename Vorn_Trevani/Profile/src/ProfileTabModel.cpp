#include "VornTrevani/Profile/ProfileTabModel.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Profile/ProfileText.h"

#include <algorithm>
#include <set>

namespace vorn {

ProfileTabModel::ProfileTabModel(std::shared_ptr<DataFrame> frame, ProfileController& controller, QObject* parent)
    : QObject(parent)
    , m_frame(std::move(frame))
    , m_controller(&controller)
    , m_frameId(m_frame->id())
{
    const auto matches = [this](const Uuid& frameId) { return frameId == m_frameId; };
    connect(&controller, &ProfileController::caseDidComplete, this,
        [this, matches](const Uuid& frameId, const Uuid&, ProfileCaseType) {
            if (matches(frameId))
                applyStoredResults();
        });
    connect(&controller, &ProfileController::jobDidStart, this, [this, matches](const Uuid& frameId, const Uuid&) {
        if (!matches(frameId))
            return;
        resetFigures();
        if (m_stale) {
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
    if (Document* document = m_frame->document())
        connect(document, &Document::frameStateChanged, this, [this](const Uuid& frameId, FrameChanges changes) {
            if (frameId == m_frameId)
                frameChanged(changes);
        });
    seed();
}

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
        applyStoredResults();
    }
    if (changes.testFlag(FrameChange::shape) && state->shape && m_rowCount != state->shape->nRows) {
        m_rowCount = state->shape->nRows;
        emit rowCountChanged();
    }
    if (m_waitingForShape && (state->shape || state->error)) {
        m_waitingForShape = false;
        decideAutoRun();
    }
}

void ProfileTabModel::syncColumns(const Schema& schema)
{
    m_columnOrder.clear();
    for (const SchemaItem& item : schema.columns) {
        m_columnOrder.push_back(item.name);
        if (!m_figures.columnData.contains(item.name))
            m_figures.columnData.emplace(item.name, ProfileColumnData(item.name, item.type));
    }
    refreshAlerts();
    emit columnsChanged();
}

void ProfileTabModel::applyStoredResults()
{
    if (!m_controller)
        return;
    const auto before = m_figures.statisticsList();
    for (const auto& [type, result] : m_controller->results(m_frameId))
        m_figures.apply(result);
    if (m_figures.statisticsList() != before)
        emit statisticsChanged();
    refreshAlerts();
    emit columnsChanged();
}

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
    if (found == m_figures.columnData.end() || found->second == column)
        return;
    found->second = column;
    emit columnsChanged();
}

ProfileTabModel::AutoRun ProfileTabModel::considerAutoRun()
{
    if (m_didAttemptAutoRun)
        return AutoRun::none;
    m_didAttemptAutoRun = true;
    return decideAutoRun();
}

ProfileTabModel::AutoRun ProfileTabModel::decideAutoRun()
{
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
    if (state->shape->nRows > largeDatasetRowLimit) {
        emit confirmationRequested(state->shape->nRows);
        return AutoRun::needsConfirmation;
    }
    runDefaultCases();
    return AutoRun::started;
}

void ProfileTabModel::runDefaultCases()
{
    if (m_controller)
        m_controller->startJob(m_frame, defaultProfileCases());
}

void ProfileTabModel::runSelectedCases(const std::vector<ProfileCaseType>& types)
{
    std::vector<ProfileCase> cases = defaultProfileCases(types);
    if (!cases.empty() && m_controller)
        m_controller->startJob(m_frame, std::move(cases));
}

void ProfileTabModel::cancelRun()
{
    if (m_controller)
        m_controller->cancelJob(m_frameId);
}

std::vector<ProfileCaseRow> ProfileTabModel::profileCaseRows() const
{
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
