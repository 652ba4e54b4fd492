#pragma once
// The profiles of a document's frames. A profile run of a frame is a
// ProfileJob of profile cases, each one engine call on a worker of the
// controller's own small pool (a few cases at a time, so a profile never
// takes every thread the frame's previews need). The controller keeps the
// results of each frame's latest job in memory (never in the project file),
// remembers the content hash the frame's flow had when that job started,
// and tells the profile tabs what happens through its signals, each naming
// the frame.
//
//   startJob(frame, cases) ─▶ cases on the pool ─▶ caseDidComplete / Fail / Cancel
//                           (a new job of the frame    ─▶ jobDidFinish (every case recorded)
//                            cancels the running one)
//   a frame's flow changes ─▶ stalenessDidChange(frame, isStale)
//
// Cancelling reaches the engine: every case call runs under its own task id
// (a copy of the frame's snapshot under a fresh id), so a re-run or the
// activity centre's cancel stops exactly the profile's calls, never the
// frame's preview or distributions. The first result recorded for a case
// wins; results of a superseded job only end their own activity subtasks.
// A frame deleted from the document loses its results and its job.
//
// One of the document's managers (never stored). Main thread, except the
// engine calls and the progress cancellation handlers.

#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Platform/ActivityTask.h"
#include "VornTrevani/Platform/WorkItem.h"

#include <VornCore/Credentials/ExternalCredentials.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/ProfileCase.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

// Runs one profile case in the engine; the controller's seam for tests.
// Thread-safe: run() on pool threads, cancel() from any thread.
class ProfileCaseRunner {
public:
    virtual ~ProfileCaseRunner() = default;
    // Throws (VornError or another std::exception) when the case fails.
    [[nodiscard]] virtual std::shared_ptr<const AnyMaterializedFrame> run(
        const AnalysisFrame& frame, const ProfileCase& profileCase, const ExternalCredentials& credentials) = 0;
    // Stops the running calls made for `frame` (its id names the calls).
    virtual void cancel(const AnalysisFrame& frame) = 0;
};

struct ProfileCaseResult {
    enum class Status { completed, failed, cancelled };

    ProfileCase profileCase;
    Status status = Status::completed;
    // The engine's table; only for `completed`.
    std::shared_ptr<const AnyMaterializedFrame> materialized;
    // The engine's error text; only for `failed`.
    std::optional<std::string> error;
    QDateTime timestamp;
};

class ProfileJob {
public:
    ProfileJob(std::shared_ptr<DataFrame> frame, std::vector<ProfileCase> cases, uint64_t startFingerprint);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] const std::shared_ptr<DataFrame>& dataFrame() const noexcept { return m_frame; }
    [[nodiscard]] const std::vector<ProfileCase>& cases() const noexcept { return m_cases; }
    [[nodiscard]] const std::shared_ptr<ProfileActivityTask>& activityTask() const noexcept { return m_task; }
    [[nodiscard]] uint64_t startFingerprint() const noexcept { return m_startFingerprint; }
    [[nodiscard]] const QDateTime& startedAt() const noexcept { return m_startedAt; }
    [[nodiscard]] bool allResultsRecorded() const;

private:
    friend class ProfileController;
    struct PerCaseState {
        std::shared_ptr<ProfileCaseSubtask> subtask;
        WorkItem::Ptr workItem;
        // The snapshot the case's call runs on, under its own task id.
        std::shared_ptr<const AnalysisFrame> callFrame;
        bool hasRecordedResult = false;
    };

    Uuid m_id = Uuid::random();
    std::shared_ptr<DataFrame> m_frame;
    std::vector<ProfileCase> m_cases;
    std::shared_ptr<ProfileActivityTask> m_task;
    uint64_t m_startFingerprint = 0;
    QDateTime m_startedAt;
    std::map<ProfileCaseType, PerCaseState> m_perCase;
};

using ProfileJobPtr = std::shared_ptr<ProfileJob>;
using ProfileResults = std::map<ProfileCaseType, ProfileCaseResult>;

class ProfileController final : public QObject, public DocumentManager {
    Q_OBJECT

public:
    static constexpr const char* managerKey = "profileController";
    // Case calls running at once per document.
    static constexpr int maxConcurrentCases = 3;

    // Without a runner, cases run in the document's preview engine.
    explicit ProfileController(std::shared_ptr<ProfileCaseRunner> runner = {});
    ~ProfileController() override;

    static DocumentManagerType managerType(std::shared_ptr<ProfileCaseRunner> runner = {});

    // Nothing for no cases or a frame of no document; a running job of the
    // frame is cancelled and its results dropped.
    ProfileJobPtr startJob(const std::shared_ptr<DataFrame>& frame, std::vector<ProfileCase> cases);
    [[nodiscard]] const ProfileResults& results(const Uuid& frameId) const;
    [[nodiscard]] ProfileJobPtr activeJob(const Uuid& frameId) const;
    // The frame changed since its last finished job started (false before any).
    [[nodiscard]] bool isStale(const DataFrame& frame) const;
    // Cancels the frame's running job, if any (a tab's Stop).
    void cancelJob(const Uuid& frameId);

    [[nodiscard]] const char* key() const override { return managerKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;

signals:
    void jobDidStart(const vorn::Uuid& frameId, const vorn::Uuid& jobId);
    void caseDidComplete(const vorn::Uuid& frameId, const vorn::Uuid& jobId, vorn::ProfileCaseType type);
    void caseDidFail(const vorn::Uuid& frameId, const vorn::Uuid& jobId, vorn::ProfileCaseType type);
    void caseDidCancel(const vorn::Uuid& frameId, const vorn::Uuid& jobId, vorn::ProfileCaseType type);
    void jobDidFinish(const vorn::Uuid& frameId, const vorn::Uuid& jobId, bool allCompleted);
    void stalenessDidChange(const vorn::Uuid& frameId, bool isStale);

private:
    void schedule(const ProfileJobPtr& job, const ProfileCase& profileCase, const AnalysisFrame& snapshot,
        const ExternalCredentials& credentials);
    void record(ProfileCaseResult result, const ProfileJobPtr& job);
    void finish(const ProfileJobPtr& job);
    void cancel(const ProfileJobPtr& job);
    void releaseDeletedFrames();
    [[nodiscard]] bool isCurrent(const ProfileJob& job) const;

    std::shared_ptr<ProfileCaseRunner> m_runner;
    // Expires with the controller: work posted from other threads checks it.
    std::shared_ptr<int> m_alive;
    QPointer<Document> m_document;
    QThreadPool m_pool;
    std::map<Uuid, ProfileResults> m_resultsByFrame;
    std::map<Uuid, uint64_t> m_fingerprintByFrame;
    std::map<Uuid, ProfileJobPtr> m_activeJobs;
    QMetaObject::Connection m_flowConnection;
    QMetaObject::Connection m_itemsConnection;
};

// The document's profile controller (none when it was made without one).
[[nodiscard]] ProfileController* profileController(const Document& document);

} // namespace vorn
