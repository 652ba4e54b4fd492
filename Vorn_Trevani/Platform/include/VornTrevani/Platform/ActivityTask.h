#pragma once
// One piece of long-running work of a document as the user sees it (a frame
// computation, a checkpoint, a profiling run, an export…). The owner of the
// work creates the task, registers it with the document's activity centre,
// advances its progress and ends it in one of three ways:
//   success       complete()                              → completed
//   failure       setHasFailed(true), then complete()     → failed
//   cancellation  progress()->cancel() (the user's button) → cancelled
// A task carries no error text; the owner reports errors elsewhere.
//
// Shared (std::shared_ptr) by the owner, the activity centre and the views.
// Thread-safe: the owner advances and ends it from its work thread, the views
// read it on the main thread. Kinds override the counting members.

#include "VornTrevani/Platform/Progress.h"

#include <VornCore/Preview/ProfileCase.h>
#include <VornCore/Foundation/Uuid.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vorn {

class ActivityTask {
public:
    enum class Status { running, completed, failed, cancelled };

    ActivityTask(std::string title, int64_t totalUnitCount, bool cancellable);
    virtual ~ActivityTask() = default;
    ActivityTask(const ActivityTask&) = delete;
    ActivityTask& operator=(const ActivityTask&) = delete;

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] const Progress::Ptr& progress() const noexcept { return m_progress; }
    [[nodiscard]] const std::string& title() const noexcept { return m_title; }
    [[nodiscard]] bool hasFailed() const noexcept { return m_hasFailed; }
    // Set before completing the progress, so observers of the completion see it.
    void setHasFailed(bool failed) noexcept { m_hasFailed = failed; }

    [[nodiscard]] virtual int64_t totalSubtaskCount() const { return 1; }
    // Whether the fraction suits a determinate indicator.
    [[nodiscard]] virtual bool isDeterminate() const { return false; }
    [[nodiscard]] virtual int64_t completedSubtaskCount() const;
    // Advances the progress to its total.
    virtual void complete();

    // Cancellation wins over failure, failure over completion.
    [[nodiscard]] Status status() const;
    // The progress is finished or cancelled.
    [[nodiscard]] bool hasEnded() const;

private:
    Uuid m_id = Uuid::random();
    Progress::Ptr m_progress;
    std::string m_title;
    std::atomic<bool> m_hasFailed{false};
};

using ActivityTaskPtr = std::shared_ptr<ActivityTask>;

// A frame computation: four weighted stages of one unit each under a progress
// of 100 units (schema 5, preview 5, value counts 70, charts 20). The
// pipeline sets the value-count and chart totals to the columns it processes.
class PreviewActivityTask final : public ActivityTask {
public:
    explicit PreviewActivityTask(const std::string& frameName);

    [[nodiscard]] const Progress::Ptr& schemaProgress() const noexcept { return m_schema; }
    [[nodiscard]] const Progress::Ptr& previewProgress() const noexcept { return m_preview; }
    [[nodiscard]] const Progress::Ptr& distributionsProgress() const noexcept { return m_distributions; }
    [[nodiscard]] const Progress::Ptr& chartsProgress() const noexcept { return m_charts; }

    // Schema and preview count one step each, every column of value counts
    // and of charts one step.
    [[nodiscard]] int64_t totalSubtaskCount() const override;
    [[nodiscard]] int64_t completedSubtaskCount() const override;

private:
    Progress::Ptr m_schema;
    Progress::Ptr m_preview;
    Progress::Ptr m_distributions;
    Progress::Ptr m_charts;
};

// The checkpoint job of a frame ("Optimizing "name"...").
class CheckpointActivityTask final : public ActivityTask {
public:
    explicit CheckpointActivityTask(const std::string& frameName);
    // Never counts itself done: the job has no steps the user could follow.
    [[nodiscard]] int64_t completedSubtaskCount() const override { return 0; }
};

// The download of the local model ("Downloading Intelligence Model…"): its
// progress of 1000 units follows the download's fraction, which a
// determinate indicator shows. Cancellable.
class ModelDownloadActivityTask final : public ActivityTask {
public:
    static constexpr int64_t units = 1000;

    ModelDownloadActivityTask();

    // 0…1: the share of the model downloaded.
    [[nodiscard]] double fraction() const noexcept { return m_fraction; }
    // Clamped to 0…1; the progress advances with it.
    void setFraction(double fraction);
    [[nodiscard]] bool isDeterminate() const override { return true; }
    // The whole model is there: the fraction reaches 1 with the progress.
    void complete() override;

private:
    std::atomic<double> m_fraction{0};
};

// One profile case of a profiling run.
class ProfileCaseSubtask {
public:
    explicit ProfileCaseSubtask(ProfileCase profileCase);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] const ProfileCase& profileCase() const noexcept { return m_case; }
    [[nodiscard]] const std::string& title() const noexcept { return m_case.name; }
    [[nodiscard]] const Progress::Ptr& progress() const noexcept { return m_progress; }
    [[nodiscard]] bool hasFailed() const noexcept { return m_hasFailed; }
    void setHasFailed(bool failed) noexcept { m_hasFailed = failed; }

private:
    Uuid m_id = Uuid::random();
    ProfileCase m_case;
    Progress::Ptr m_progress = Progress::create(1, true);
    std::atomic<bool> m_hasFailed{false};
};

// A profiling run: one equally weighted subtask per case.
class ProfileActivityTask final : public ActivityTask {
public:
    explicit ProfileActivityTask(const std::string& frameName);

    // Called once per case, before the task is registered.
    std::shared_ptr<ProfileCaseSubtask> addSubtask(const ProfileCase& profileCase);
    [[nodiscard]] std::vector<std::shared_ptr<ProfileCaseSubtask>> subtasks() const;

    [[nodiscard]] int64_t totalSubtaskCount() const override;
    // Subtasks finished or cancelled.
    [[nodiscard]] int64_t completedSubtaskCount() const override;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<ProfileCaseSubtask>> m_subtasks;
};

} // namespace vorn
