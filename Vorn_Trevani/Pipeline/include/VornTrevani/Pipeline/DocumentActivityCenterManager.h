#pragma once
// The activity centre of one document: the long-running work of the document
// (frame computations, checkpoints, filtered previews, exports, profiling…)
// registers its ActivityTask here. The centre lists the tasks, joins their
// progresses under one root progress (each task weighs its pending units,
// 10 for every caller, so the overall fraction is the mean of the task
// fractions, finished tasks counting 1) and publishes the list, the overall
// fraction and the subtask counters for the status pill, the detail list and
// the frame overlay.
//
// Short work registers through addTaskAfterDelay (0.3 s): work that ends
// first cancels the returned registration and never shows. Owners end their
// task and then call pruneFinishedTasks(); the centre never prunes by itself.
//
// One of the document's managers, never stored. Main thread only, except that
// a pending registration may be cancelled from any thread and task progress
// changes on the owners' threads (the fraction follows on the main thread).

#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Platform/ActivityTask.h"
#include "VornTrevani/Platform/WorkItem.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace vorn {

class Document;

class DocumentActivityCenterManager final : public QObject, public DocumentManager {
    Q_OBJECT
    Q_PROPERTY(double fractionCompleted READ fractionCompleted NOTIFY fractionCompletedChanged)

public:
    static constexpr const char* managerKey = "activityCenterManager";
    static constexpr int64_t pendingUnitCount = 10;
    static constexpr int delayMilliseconds = 300;

    DocumentActivityCenterManager();
    ~DocumentActivityCenterManager() override;

    static DocumentManagerType managerType();

    // Lists a running task with `pending` units of the root progress; an
    // ended task is ignored.
    void addTask(const ActivityTaskPtr& task, int64_t pending = pendingUnitCount);
    // Lists the task after `delayMs` unless it ended or the returned
    // registration was cancelled first (cancel() from any thread).
    WorkItem::Ptr addTaskAfterDelay(const ActivityTaskPtr& task, int64_t pending = pendingUnitCount,
        int delayMs = delayMilliseconds);
    // Drops finished and cancelled tasks (order kept); with none left, resets
    // the root progress, the fraction and the counters to 0.
    void pruneFinishedTasks();

    [[nodiscard]] const std::vector<ActivityTaskPtr>& tasks() const noexcept { return m_tasks; }
    [[nodiscard]] double fractionCompleted() const noexcept { return m_fractionCompleted; }
    [[nodiscard]] int64_t totalSubtaskCount() const noexcept { return m_totalSubtaskCount; }
    [[nodiscard]] int64_t completedSubtaskCount() const noexcept { return m_completedSubtaskCount; }
    [[nodiscard]] const Progress::Ptr& rootProgress() const noexcept { return m_rootProgress; }

    // DocumentManager: never written.
    [[nodiscard]] const char* key() const override { return managerKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;

signals:
    void tasksChanged();
    void fractionCompletedChanged();
    // The subtask counters were recomputed (also to the same values).
    void countsChanged();

private:
    void observeRoot();
    void rootProgressDidChange(const std::weak_ptr<Progress>& observed);
    void updateCounts();

    Progress::Ptr m_rootProgress;
    Progress::ObserverId m_rootObserver = 0;
    std::vector<ActivityTaskPtr> m_tasks;
    double m_fractionCompleted = 0;
    int64_t m_totalSubtaskCount = 0;
    int64_t m_completedSubtaskCount = 0;
};

// The activity centre of a document (none when it was made without one).
[[nodiscard]] DocumentActivityCenterManager* activityCenterManager(const Document& document);

} // namespace vorn
