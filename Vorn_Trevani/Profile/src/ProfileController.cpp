/*
 * Runs the profile cases of a data frame on a thread pool and keeps their results per frame.
 * startJob takes one snapshot of the frame, schedule queues a call per case type, and each outcome
 * is posted to the main thread, where record stores it and finish closes the job once all types
 * have reported. Cancellation travels through the subtasks' progress objects and ends in the same
 * record path. The maps of jobs, results and fingerprints have no lock, so pool threads must not
 * touch them directly. A job counts only while it is the one in m_activeJobs for its frame.
 */
#include "VornTrevani/Profile/ProfileController.h"

#include "ProfileLogging.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

namespace vorn {

namespace {

// Runs cases in a preview engine; the calls' snapshots name their tasks.
class EngineCaseRunner final : public ProfileCaseRunner {
public:
    explicit EngineCaseRunner(std::shared_ptr<PreviewEngine> engine)
        : m_engine(std::move(engine))
    {
    }
    std::shared_ptr<const AnyMaterializedFrame> run(
        const AnalysisFrame& frame, const ProfileCase& profileCase, const ExternalCredentials& credentials) override
    {
        return m_engine->executeProfileCase(frame, profileCase, credentials);
    }
    // The call may still be on its way to the engine: the cancel waits for it there.
    void cancel(const AnalysisFrame& frame) override { m_engine->cancelCall(frame); }

private:
    // Shared ownership keeps the engine alive for as long as a queued work item or a cancellation
    // handler still holds this runner.
    std::shared_ptr<PreviewEngine> m_engine;
};

} // namespace

// The task is named through m_frame because the parameter has already been moved from. This needs
// m_frame to be declared before m_task, as members are initialised in declaration order.
ProfileJob::ProfileJob(std::shared_ptr<DataFrame> frame, std::vector<ProfileCase> cases, uint64_t startFingerprint)
    : m_frame(std::move(frame))
    , m_cases(std::move(cases))
    , m_task(std::make_shared<ProfileActivityTask>(m_frame->flowDataFrame()->name()))
    , m_startFingerprint(startFingerprint)
    , m_startedAt(QDateTime::currentDateTimeUtc())
{
    // Cases {A, A, B} give two entries and two subtasks. The later steps look up state by type, so
    // the first case of a type stands for its duplicates.
    for (const ProfileCase& profileCase : m_cases) {
        if (m_perCase.contains(profileCase.type))
            continue; // one result per case type
        m_perCase[profileCase.type].subtask = m_task->addSubtask(profileCase);
    }
}

// Counts case types, not list entries, and is true for a job without cases; startJob turns such a
// job away beforehand.
bool ProfileJob::allResultsRecorded() const
{
    return std::all_of(m_perCase.begin(), m_perCase.end(), [](const auto& entry) { return entry.second.hasRecordedResult; });
}

// A runner passed in serves every case. With a null one, schedule builds a runner from the
// document's engine. The number inside m_alive carries no meaning: closures hold a weak pointer to
// it and test whether the controller still exists.
ProfileController::ProfileController(std::shared_ptr<ProfileCaseRunner> runner)
    : m_runner(std::move(runner))
    , m_alive(std::make_shared<int>(0))
{
    m_pool.setMaxThreadCount(maxConcurrentCases);
    m_pool.setObjectName(QStringLiteral("ProfileCases"));
}

ProfileController::~ProfileController()
{
    // Reset first, so that outcomes already posted to the main thread find the token gone and do
    // not call record on a destroyed controller.
    m_alive.reset();
    for (const auto& [frameId, job] : m_activeJobs) {
        for (auto& [type, state] : job->m_perCase)
            state.subtask->progress()->setCancellationHandler({});
        cancel(job);
    }
    // The pool's destructor waits for the calls, which the engine has been
    // told to stop.
}

// The factory captures the runner, so all controllers it makes share that one instance.
DocumentManagerType ProfileController::managerType(std::shared_ptr<ProfileCaseRunner> runner)
{
    return {managerKey, [runner] { return std::make_unique<ProfileController>(runner); }, {}};
}

Json ProfileController::write(SaveFindings&) const
{
    return Json(); // never stored: its registration has no reader
}

void ProfileController::bind(Document& document)
{
    m_document = &document;
    // Dropping the old connections first means that binding again does not leave signals of the
    // previous document arriving here, or the same signal handled twice.
    disconnect(m_flowConnection);
    disconnect(m_itemsConnection);
    m_flowConnection = connect(&document, &Document::frameStateChanged, this, [this](const Uuid& frameId, FrameChanges changes) {
        // Other kinds of frame change cannot make a profile stale, since isStale looks only at the
        // flow's content hash.
        if (!changes.testFlag(FrameChange::flow) || !m_document)
            return;
        for (const auto& frame : m_document->frames())
            if (frame->id() == frameId) {
                emit stalenessDidChange(frameId, isStale(*frame));
                return;
            }
    });
    m_itemsConnection = connect(&document, &Document::itemsChanged, this, [this] { releaseDeletedFrames(); });
}

// Starts a run for the frame and returns its job, or null if there are no cases, no frame, no
// bound document, or the frame belongs to another document. A run already active for the frame is
// replaced.
ProfileJobPtr ProfileController::startJob(const std::shared_ptr<DataFrame>& frame, std::vector<ProfileCase> cases)
{
    if (cases.empty() || !frame || !m_document || frame->document() != m_document)
        return nullptr;
    const Uuid frameId = frame->id();
    if (const auto running = m_activeJobs.find(frameId); running != m_activeJobs.end()) {
        const ProfileJobPtr superseded = running->second;
        // Removed from the map before it is cancelled: isCurrent then fails for the old job, so
        // its late outcomes neither enter the new run's results nor emit case signals. The copied
        // pointer above keeps the job alive after the erase.
        m_activeJobs.erase(running);
        cancel(superseded);
        if (auto* activities = activityCenterManager(*m_document))
            activities->pruneFinishedTasks();
    }
    m_resultsByFrame[frameId] = {};

    // The content hash is taken at the start, so an edit made while the cases run leaves the
    // finished profile stale instead of passing as up to date.
    auto job = std::make_shared<ProfileJob>(frame, std::move(cases), frame->flowDataFrame()->contentHash());
    m_activeJobs[frameId] = job;
    if (auto* activities = activityCenterManager(*m_document))
        activities->addTask(job->activityTask(), DocumentActivityCenterManager::pendingUnitCount);
    // Emitted once the job is registered and its task added, so a slot that asks activeJob for
    // this frame finds it.
    emit jobDidStart(frameId, job->id());

    ExternalCredentials credentials;
    if (const auto* engines = documentEngines(*m_document))
        credentials = engines->externalCredentials();
    // One snapshot serves all cases, so they describe the same state of the flow. Building it can
    // throw; the message is then kept and reported for each case.
    std::optional<AnalysisFrame> snapshot;
    std::string snapshotError;
    try {
        snapshot.emplace(*frame->flowDataFrame());
    } catch (const std::exception& error) {
        snapshotError = error.what();
    }
    std::set<ProfileCaseType> scheduled;
    for (const ProfileCase& profileCase : job->cases()) {
        // The same first-of-its-type rule as in the job's constructor. Without it a second call
        // would overwrite the call frame and work item of the first.
        if (!scheduled.insert(profileCase.type).second)
            continue;
        if (snapshot) {
            schedule(job, profileCase, *snapshot, credentials);
            continue;
        }
        // A frame the engine cannot take fails every case, after the start.
        std::weak_ptr<int> alive = m_alive;
        // Posting lets the caller receive the job before its failures are recorded. The closure
        // holds the job strongly, so the outcome has an owner even if nobody else keeps it.
        postToMain([this, alive, job, profileCase, snapshotError] {
            if (alive.lock())
                record({profileCase, ProfileCaseResult::Status::failed, nullptr, snapshotError, {}}, job);
        });
    }
    return job;
}

// Prepares one case: its call frame, its cancellation handler and its work item, in that order, so
// that the handler is in place before a pool thread can pick the case up.
void ProfileController::schedule(const ProfileJobPtr& job, const ProfileCase& profileCase,
    const AnalysisFrame& snapshot, const ExternalCredentials& credentials)
{
    std::shared_ptr<ProfileCaseRunner> runner = m_runner;
    if (!runner) {
        const auto* engines = m_document ? documentEngines(*m_document) : nullptr;
        if (!engines)
            return;
        runner = std::make_shared<EngineCaseRunner>(engines->engine());
    }
    ProfileJob::PerCaseState& state = job->m_perCase.at(profileCase.type);
    // The same call frame goes to run and to cancel, which is how a cancel finds the call of this
    // case and leaves the others alone.
    state.callFrame = snapshot.underCallId();
    const std::shared_ptr<ProfileCaseSubtask> subtask = state.subtask;
    const std::shared_ptr<const AnalysisFrame> call = state.callFrame;
    const std::weak_ptr<int> alive = m_alive;
    // The handler set below is stored in a subtask that the job owns. A strong pointer here would
    // close a cycle and the job would never be freed.
    const std::weak_ptr<ProfileJob> weakJob = job;

    // Usable from any thread, because it only posts. Both tokens are checked on the main thread,
    // just before record runs. A cancelled case may be posted twice, by the handler and by the
    // work item; record keeps the first.
    auto recordLater = [this, alive, weakJob](ProfileCaseResult result) {
        postToMain([this, alive, weakJob, result = std::move(result)]() mutable {
            const ProfileJobPtr owner = weakJob.lock();
            if (alive.lock() && owner)
                record(std::move(result), owner);
        });
    };

    // The activity centre's cancel (or a superseding run) cancels the
    // subtask: the engine call stops and the case is recorded as cancelled.
    subtask->progress()->setCancellationHandler([runner, call, profileCase, recordLater] {
        runner->cancel(*call);
        recordLater({profileCase, ProfileCaseResult::Status::cancelled, nullptr, std::nullopt, {}});
    });

    // The job's own progress is cancelled before its subtasks, one by one:
    // a pool thread freed by the first stopped call must not start a case
    // whose subtask is not cancelled yet.
    const Progress::Ptr jobProgress = job->activityTask()->progress();
    state.workItem = WorkItem::create([runner, call, profileCase, credentials, subtask, jobProgress, recordLater](
                                          const WorkItem&) {
        if (jobProgress->isCancelled() || subtask->progress()->isCancelled()) {
            recordLater({profileCase, ProfileCaseResult::Status::cancelled, nullptr, std::nullopt, {}});
            return;
        }
        try {
            auto table = runner->run(*call, profileCase, credentials);
            // A cancel can arrive while the call is running. The table is then discarded, even if
            // it is complete, so the case does not show as completed after the user stopped it.
            if (subtask->progress()->isCancelled())
                recordLater({profileCase, ProfileCaseResult::Status::cancelled, nullptr, std::nullopt, {}});
            else
                recordLater({profileCase, ProfileCaseResult::Status::completed, std::move(table), std::nullopt, {}});
        } catch (const std::exception& error) {
            // A stopped call may end by throwing. With the subtask cancelled, that counts as a
            // cancellation and not as a failure.
            if (subtask->progress()->isCancelled())
                recordLater({profileCase, ProfileCaseResult::Status::cancelled, nullptr, std::nullopt, {}});
            else
                recordLater({profileCase, ProfileCaseResult::Status::failed, nullptr, std::string(error.what()), {}});
        }
    });
    state.workItem->start(&m_pool);
}

// Compares job ids, not just the frame, because a newer run of the same frame sits under the same
// key.
bool ProfileController::isCurrent(const ProfileJob& job) const
{
    const auto active = m_activeJobs.find(job.dataFrame()->id());
    return active != m_activeJobs.end() && active->second->id() == job.id();
}

// Takes in one outcome on the main thread. The first one per case type wins and later ones are
// dropped. An outdated job still has its progress and flag brought up to date, but stores no
// result and emits nothing.
void ProfileController::record(ProfileCaseResult result, const ProfileJobPtr& job)
{
    const auto state = job->m_perCase.find(result.profileCase.type);
    if (state == job->m_perCase.end() || state->second.hasRecordedResult)
        return;
    result.timestamp = QDateTime::currentDateTimeUtc();
    const bool current = isCurrent(*job);
    const Uuid frameId = job->dataFrame()->id();
    // Type and status are copied out because result is moved into the map below, while both are
    // needed after that.
    const ProfileCaseType type = result.profileCase.type;
    const ProfileCaseResult::Status status = result.status;
    if (status == ProfileCaseResult::Status::failed)
        qCDebug(lcProfile) << "profile case failed:" << QString::fromUtf8(caseName(type))
                           << QString::fromStdString(result.error.value_or(std::string()));
    if (current)
        m_resultsByFrame[frameId][type] = std::move(result);

    const Progress::Ptr& progress = state->second.subtask->progress();
    switch (status) {
    case ProfileCaseResult::Status::completed: progress->setCompletedUnitCount(progress->totalUnitCount()); break;
    case ProfileCaseResult::Status::failed:
        // A failed case also fills its progress, so the units of the whole task can still add up;
        // the flag tells it apart from a completed one.
        state->second.subtask->setHasFailed(true);
        progress->setCompletedUnitCount(progress->totalUnitCount());
        break;
    case ProfileCaseResult::Status::cancelled: progress->cancel(); break;
    }
    state->second.hasRecordedResult = true;
    if (!current)
        return;
    switch (status) {
    case ProfileCaseResult::Status::completed: emit caseDidComplete(frameId, job->id(), type); break;
    case ProfileCaseResult::Status::failed: emit caseDidFail(frameId, job->id(), type); break;
    case ProfileCaseResult::Status::cancelled: emit caseDidCancel(frameId, job->id(), type); break;
    }
    // Asked again because a slot on the signals above may have started a new run or removed the
    // frame. Finishing then would erase the newer job from the map.
    if (isCurrent(*job) && job->allResultsRecorded())
        finish(job);
}

// Closes a job whose types are all recorded. With two cases completed and one failed, the results
// and the fingerprint are kept, and jobDidFinish reports false.
void ProfileController::finish(const ProfileJobPtr& job)
{
    const Uuid frameId = job->dataFrame()->id();
    // Refers into the map, so it must not be used after the erase below.
    const ProfileResults& results = m_resultsByFrame[frameId];
    bool allCompleted = true;
    bool anyCompleted = false;
    for (const ProfileCase& profileCase : job->cases()) {
        const auto found = results.find(profileCase.type);
        const bool completed = found != results.end() && found->second.status == ProfileCaseResult::Status::completed;
        allCompleted = allCompleted && completed;
        anyCompleted = anyCompleted || completed;
    }
    // A job without one completed case is no profile: the frame keeps no
    // fingerprint and no results, so the next opening of its tab runs again.
    if (anyCompleted)
        m_fingerprintByFrame[frameId] = job->startFingerprint();
    else
        m_resultsByFrame.erase(frameId);
    // The job leaves the map before the signal, so a slot sees no active run and may start the
    // next one at once.
    m_activeJobs.erase(frameId);
    emit jobDidFinish(frameId, job->id(), allCompleted);
    const auto& task = job->activityTask();
    if (!task->progress()->isFinished() && !task->progress()->isCancelled())
        task->progress()->setCompletedUnitCount(task->progress()->totalUnitCount());
    if (m_document)
        if (auto* activities = activityCenterManager(*m_document))
            activities->pruneFinishedTasks();
}

// Only asks for the stop. The outcomes arrive later through record, so a job still in m_activeJobs
// stays active until its last case is recorded.
void ProfileController::cancel(const ProfileJobPtr& job)
{
    // Every queued case is marked first: stopping a running call frees its
    // pool thread, which would otherwise start a queued case not yet marked.
    for (auto& [type, state] : job->m_perCase)
        if (!state.hasRecordedResult && state.workItem)
            state.workItem->cancel();
    for (auto& [type, state] : job->m_perCase) {
        if (state.hasRecordedResult)
            continue;
        // Its cancellation handler stops the engine call and records the case.
        state.subtask->progress()->cancel();
    }
    job->activityTask()->progress()->cancel();
}

// Does nothing for a frame without an active run. Results completed before the cancel are kept by
// finish.
void ProfileController::cancelJob(const Uuid& frameId)
{
    if (const auto job = activeJob(frameId))
        cancel(job);
}

// Drops jobs, results and fingerprints of frames that are no longer in the document.
void ProfileController::releaseDeletedFrames()
{
    if (!m_document)
        return;
    std::set<Uuid> present;
    for (const auto& frame : m_document->frames())
        present.insert(frame->id());
    for (auto it = m_activeJobs.begin(); it != m_activeJobs.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        // A copy, since erasing the entry destroys the pointer in the map. As in startJob, the
        // erase comes before the cancel, so late outcomes cannot create a results entry for the
        // deleted frame again.
        const ProfileJobPtr job = it->second;
        it = m_activeJobs.erase(it);
        cancel(job);
    }
    std::erase_if(m_resultsByFrame, [&](const auto& entry) { return !present.contains(entry.first); });
    std::erase_if(m_fingerprintByFrame, [&](const auto& entry) { return !present.contains(entry.first); });
}

// Returns a shared empty set for an unknown frame. The reference points into the map: a new run
// empties it in place and a deleted frame invalidates it, so copy what must last.
const ProfileResults& ProfileController::results(const Uuid& frameId) const
{
    static const ProfileResults none;
    const auto found = m_resultsByFrame.find(frameId);
    return found != m_resultsByFrame.end() ? found->second : none;
}

ProfileJobPtr ProfileController::activeJob(const Uuid& frameId) const
{
    const auto found = m_activeJobs.find(frameId);
    return found != m_activeJobs.end() ? found->second : nullptr;
}

// A frame without a fingerprint is not stale, merely unprofiled. As hashes are compared, undoing
// an edit so that the old hash returns makes the profile current again.
bool ProfileController::isStale(const DataFrame& frame) const
{
    const auto found = m_fingerprintByFrame.find(frame.id());
    return found != m_fingerprintByFrame.end() && found->second != frame.flowDataFrame()->contentHash();
}

ProfileController* profileController(const Document& document)
{
    return document.manager<ProfileController>();
}

} // namespace vorn
