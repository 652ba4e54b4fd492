/*
 * Turns Progress trees into the titles, states and subtask counts of background tasks. Nearly all
 * state lives in the progress: finishing or cancelling it is what changes a task's status, and
 * only the failed flag is kept beside it. Composite tasks hang child progresses under their own,
 * so a child's advance moves the parent's fraction without further calls.
 */
#include "VornTrevani/Platform/ActivityTask.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorn {

namespace {

// A task's title in the user's language, around the frame's name.
std::string taskTitle(const char* pattern, const std::string& frameName)
{
    // The patterns arrive marked by QT_TRANSLATE_NOOP with this same context; if the two contexts
    // differed, the lookup would fall back to the English source.
    return QCoreApplication::translate("vorn::ActivityTask", pattern).arg(QString::fromStdString(frameName)).toStdString();
}

} // namespace

ActivityTask::ActivityTask(std::string title, int64_t totalUnitCount, bool cancellable)
    : m_progress(Progress::create(totalUnitCount, cancellable))
    , m_title(std::move(title))
{
}

int64_t ActivityTask::completedSubtaskCount() const
{
    return m_progress->isFinished() ? 1 : 0;
}

void ActivityTask::complete()
{
    // With a total of 0 this does not finish the task, since a progress counts as finished only
    // when its total is positive.
    m_progress->setCompletedUnitCount(m_progress->totalUnitCount());
}

ActivityTask::Status ActivityTask::status() const
{
    // The order decides overlaps: a cancelled task that also failed reads cancelled, and a failed
    // one whose units are full reads failed.
    if (m_progress->isCancelled())
        return Status::cancelled;
    if (m_hasFailed)
        return Status::failed;
    if (m_progress->isFinished())
        return Status::completed;
    return Status::running;
}

bool ActivityTask::hasEnded() const
{
    return m_progress->isFinished() || m_progress->isCancelled();
}

PreviewActivityTask::PreviewActivityTask(const std::string& frameName)
    : ActivityTask(taskTitle(QT_TRANSLATE_NOOP("vorn::ActivityTask", "Updating Preview | %1"), frameName), 100, false)
    , m_schema(Progress::create(1))
    , m_preview(Progress::create(1))
    , m_distributions(Progress::create(1))
    , m_charts(Progress::create(1))
{
    // The four shares add up to the total of 100 set above. With 5 of 10 distributions done, that
    // child gives 35 units.
    progress()->addChild(m_schema, 5);
    progress()->addChild(m_preview, 5);
    progress()->addChild(m_distributions, 70);
    progress()->addChild(m_charts, 20);
}

int64_t PreviewActivityTask::totalSubtaskCount() const
{
    // Schema and preview count as one subtask each; with 10 distributions and 4 charts the result
    // is 16.
    return 2 + m_distributions->totalUnitCount() + m_charts->totalUnitCount();
}

int64_t PreviewActivityTask::completedSubtaskCount() const
{
    return (m_schema->isFinished() ? 1 : 0) + (m_preview->isFinished() ? 1 : 0)
        + m_distributions->completedUnitCount() + m_charts->completedUnitCount();
}

CheckpointActivityTask::CheckpointActivityTask(const std::string& frameName)
    : ActivityTask(taskTitle(QT_TRANSLATE_NOOP("vorn::ActivityTask", "Optimizing \"%1\"..."), frameName), 100, false)
{
}

ProfileCaseSubtask::ProfileCaseSubtask(ProfileCase profileCase)
    : m_case(std::move(profileCase))
{
}

ProfileActivityTask::ProfileActivityTask(const std::string& frameName)
    : ActivityTask(taskTitle(QT_TRANSLATE_NOOP("vorn::ActivityTask", "Profiling | %1"), frameName), 0, true)
{
}

std::shared_ptr<ProfileCaseSubtask> ProfileActivityTask::addSubtask(const ProfileCase& profileCase)
{
    auto subtask = std::make_shared<ProfileCaseSubtask>(profileCase);
    // Makes room for the new child's unit before it joins: 3 of 3 becomes 3 of 4, so a finished
    // profile runs again.
    progress()->setTotalUnitCount(progress()->totalUnitCount() + 1);
    progress()->addChild(subtask->progress(), 1);
    std::lock_guard lock(m_mutex);
    m_subtasks.push_back(subtask);
    return subtask;
}

std::vector<std::shared_ptr<ProfileCaseSubtask>> ProfileActivityTask::subtasks() const
{
    std::lock_guard lock(m_mutex);
    return m_subtasks;
}

int64_t ProfileActivityTask::totalSubtaskCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int64_t>(m_subtasks.size());
}

int64_t ProfileActivityTask::completedSubtaskCount() const
{
    std::lock_guard lock(m_mutex);
    int64_t count = 0;
    // A cancelled case counts too, as nothing more will come of it.
    for (const auto& subtask : m_subtasks)
        count += (subtask->progress()->isFinished() || subtask->progress()->isCancelled()) ? 1 : 0;
    return count;
}

ModelDownloadActivityTask::ModelDownloadActivityTask()
    : ActivityTask(QCoreApplication::translate("vorn::ActivityTask", "Downloading Intelligence Model\u2026").toStdString(),
          units, true)
{
}

void ModelDownloadActivityTask::setFraction(double fraction)
{
    // NaN and both infinities become 0, so the integer cast below gets a finite value.
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    // Set before the units, whose change notifies observers on this thread.
    m_fraction = clamped;
    progress()->setCompletedUnitCount(int64_t(clamped * double(units)));
}

void ModelDownloadActivityTask::complete()
{
    // Brings m_fraction to 1 as well, which the base version leaves untouched.
    setFraction(1);
    ActivityTask::complete();
}

} // namespace vorn
