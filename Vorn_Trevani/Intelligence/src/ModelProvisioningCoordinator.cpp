/*
 * Keeps the install state of one model and steers its download: the constructor reads the first
 * state from the store, start() and download() hand the work to the download manager, and the
 * manager's signals come back as new states. While a download runs, m_task stands for it in the
 * activity centre, and each way of ending it clears that pointer. State changes after construction
 * go through setState(), which is what tells observers.
 */
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"

#include "IntelligenceLogging.h"

#include <QCoreApplication>

namespace vorn {

ModelProvisioningCoordinator::ModelProvisioningCoordinator(std::optional<ModelDescriptor> descriptor, ModelStore& store,
    QObject* parent)
    : QObject(parent)
    , m_descriptor(std::move(descriptor))
    , m_store(store)
    , m_manager(store)
{
    connect(&m_manager, &ModelDownloadManager::progressChanged, this, [this](double fraction) {
        if (m_task)
            m_task->setFraction(fraction);
        setState({ModelInstallState::Kind::downloading, fraction, false, {}});
    });
    // The task is ended before the state changes, so a slot on stateChanged that sees installed
    // finds no task still running.
    connect(&m_manager, &ModelDownloadManager::installed, this, [this] {
        endTask(false);
        setState({ModelInstallState::Kind::installed, 1, false, {}});
        qCInfo(lcModelProvisioning) << "On-device model installed; warming up.";
    });
    connect(&m_manager, &ModelDownloadManager::failed, this, [this](const ModelDownloadFailure& failure, bool canResume) {
        endTask(true);
        setState({ModelInstallState::Kind::failed, 0, canResume, failure.description()});
    });
    // Assigned directly rather than through setState(): nobody can be connected to stateChanged
    // yet.
    if (!m_descriptor)
        m_state = {ModelInstallState::Kind::unavailable, 0, false, {}};
    else if (m_store.isInstalled(*m_descriptor))
        m_state = {ModelInstallState::Kind::installed, 1, false, {}};
    else
        m_state = {ModelInstallState::Kind::notInstalled, 0, false, {}};
}

void ModelProvisioningCoordinator::start()
{
    if (m_descriptor && m_state.kind == ModelInstallState::Kind::notInstalled && m_manager.hasResumeData(*m_descriptor)) {
        qCInfo(lcModelProvisioning) << "Auto-resuming interrupted model download after launch.";
        download();
    }
}

void ModelProvisioningCoordinator::download()
{
    // The failed state passes this test, so a retry after a failure comes through here too.
    if (!m_descriptor || m_state.kind == ModelInstallState::Kind::installed || m_state.kind == ModelInstallState::Kind::downloading)
        return;
    m_task = std::make_shared<ModelDownloadActivityTask>();
    std::weak_ptr<ActivityTask> weak = m_task;
    // The activity centre's Cancel (any thread) ends the download on the main thread.
    m_task->progress()->setCancellationHandler([this, weak] {
        // Queued even on the same thread, so the cancel() made inside cancelDownload() comes back
        // only after m_task is cleared and does nothing. Comparing with m_task also keeps a late
        // cancel of an earlier download from ending a newer one.
        QMetaObject::invokeMethod(this, [this, weak] {
            if (const auto task = weak.lock(); task && task == m_task)
                cancelDownload();
        }, Qt::QueuedConnection);
    });
    // State and task are in place before the manager starts, so a signal it emits from within
    // start() is not overwritten by downloading.
    setState({ModelInstallState::Kind::downloading, 0, false, {}});
    emit downloadTaskStarted(m_task);
    m_manager.start(*m_descriptor);
}

void ModelProvisioningCoordinator::cancelDownload()
{
    if (m_state.kind != ModelInstallState::Kind::downloading)
        return;
    m_manager.cancel();
    if (m_task && !m_task->progress()->isCancelled())
        m_task->progress()->cancel();
    // m_task is emptied before the signal goes out, so a slot that calls back finds no current
    // task.
    if (const ActivityTaskPtr ended = std::exchange(m_task, nullptr))
        emit downloadTaskEnded(ended);
    setState({ModelInstallState::Kind::notInstalled, 0, false, {}});
}

void ModelProvisioningCoordinator::modelFailedToLoad()
{
    if (!m_descriptor || m_state.kind != ModelInstallState::Kind::installed)
        return;
    // Forgetting removes the files as well; otherwise the next launch would find the model
    // installed again.
    m_store.forget(*m_descriptor);
    setState({ModelInstallState::Kind::notInstalled, 0, false,
        QCoreApplication::translate("vorn::ModelProvisioningCoordinator", "The model could not be loaded; download it again.")});
}

void ModelProvisioningCoordinator::endTask(bool failed)
{
    if (!m_task)
        return;
    m_task->setHasFailed(failed);
    m_task->complete();
    emit downloadTaskEnded(ActivityTaskPtr(std::exchange(m_task, nullptr)));
}

void ModelProvisioningCoordinator::setState(ModelInstallState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged(m_state);
}

} // namespace vorn
