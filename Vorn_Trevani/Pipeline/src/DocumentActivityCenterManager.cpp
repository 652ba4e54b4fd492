#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/MainThread.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace vorn {

DocumentActivityCenterManager::DocumentActivityCenterManager()
    : m_rootProgress(Progress::create(0))
{
    observeRoot();
}

DocumentActivityCenterManager::~DocumentActivityCenterManager()
{
    m_rootProgress->removeObserver(m_rootObserver);
}

DocumentManagerType DocumentActivityCenterManager::managerType()
{
    return {managerKey, [] { return std::make_unique<DocumentActivityCenterManager>(); }, {}};
}

void DocumentActivityCenterManager::observeRoot()
{
    std::weak_ptr<Progress> weakRoot = m_rootProgress;
    QPointer<DocumentActivityCenterManager> self = this;
    // Called on whatever thread moved a task; the fraction is read again on
    // the main thread, so it trails the truth by one pass of the loop. One
    // read serves every change made before it starts: each read walks every
    // task, and with a few hundred frames computing at once a read per
    // change kept the main thread busy for tens of milliseconds.
    // Set while a read is on its way, one flag per root.
    auto pending = std::make_shared<std::atomic_bool>(false);
    m_rootObserver = m_rootProgress->observe([self, weakRoot, pending] {
        if (pending->exchange(true))
            return;
        postToMain([self, weakRoot, pending] {
            pending->store(false);
            if (self)
                self->rootProgressDidChange(weakRoot);
        });
    });
    rootProgressDidChange(weakRoot);
}

void DocumentActivityCenterManager::rootProgressDidChange(const std::weak_ptr<Progress>& observed)
{
    const Progress::Ptr root = observed.lock();
    // A change of a root replaced since stays out of the reset fraction.
    if (!root || root != m_rootProgress)
        return;
    m_fractionCompleted = root->fractionCompleted();
    emit fractionCompletedChanged();
    updateCounts();
}

void DocumentActivityCenterManager::addTask(const ActivityTaskPtr& task, int64_t pending)
{
    if (!VORN_CHECK(task) || task->hasEnded())
        return;
    m_rootProgress->setTotalUnitCount(m_rootProgress->totalUnitCount() + pending);
    m_rootProgress->addChild(task->progress(), pending);
    m_tasks.push_back(task);
    emit tasksChanged();
    updateCounts();
}

WorkItem::Ptr DocumentActivityCenterManager::addTaskAfterDelay(const ActivityTaskPtr& task, int64_t pending,
    int delayMs)
{
    QPointer<DocumentActivityCenterManager> self = this;
    auto registration = WorkItem::create([self, task, pending](const WorkItem&) {
        if (self && task && !task->hasEnded())
            self->addTask(task, pending);
    });
    // perform() skips the work once the owner cancelled the registration.
    QTimer::singleShot(delayMs, this, [registration] { registration->perform(); });
    return registration;
}

void DocumentActivityCenterManager::pruneFinishedTasks()
{
    const auto ended = [](const ActivityTaskPtr& task) { return task->hasEnded(); };
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), ended), m_tasks.end());
    emit tasksChanged();
    if (!m_tasks.empty()) {
        updateCounts();
        return;
    }
    m_rootProgress->removeObserver(m_rootObserver);
    m_rootProgress = Progress::create(0);
    observeRoot();
    m_fractionCompleted = 0;
    emit fractionCompletedChanged();
    m_totalSubtaskCount = 0;
    m_completedSubtaskCount = 0;
    emit countsChanged();
}

void DocumentActivityCenterManager::updateCounts()
{
    int64_t total = 0;
    int64_t completed = 0;
    for (const auto& task : m_tasks) {
        total += task->totalSubtaskCount();
        completed += task->completedSubtaskCount();
    }
    m_totalSubtaskCount = total;
    m_completedSubtaskCount = completed;
    emit countsChanged();
}

Json DocumentActivityCenterManager::write(SaveFindings&) const
{
    VORN_CHECK(false); // never stored: its registration has no reader
    return Json();
}

void DocumentActivityCenterManager::bind(Document&) { }

DocumentActivityCenterManager* activityCenterManager(const Document& document)
{
    return document.manager<DocumentActivityCenterManager>();
}

} // namespace vorn
