#pragma once
// The install state of the configured model for the whole application:
// derived from the disk at start (installed; an interrupted download, which
// resumes by itself; not installed; no model configured), changed by the
// downloads it starts, and said with stateChanged.
//
// While a download runs it is one task of the activity centre
// (downloadTask(): "Downloading Intelligence Model…", determinate); cancelling that
// task cancels the download. A model that failed to load is forgotten and
// offered for a new download (modelFailedToLoad()).
//
// Main thread.

#include "VornTrevani/Intelligence/ModelDownloadManager.h"
#include "VornTrevani/Intelligence/ModelStore.h"
#include "VornTrevani/Platform/ActivityTask.h"

#include <QObject>

#include <optional>

namespace vorn {

struct ModelInstallState {
    enum class Kind { unavailable, notInstalled, downloading, failed, installed };
    Kind kind = Kind::unavailable;
    double fraction = 0;
    bool canResume = false;
    // The failure's text (failed).
    QString message;

    friend bool operator==(const ModelInstallState&, const ModelInstallState&) = default;
};

class ModelProvisioningCoordinator final : public QObject {
    Q_OBJECT

public:
    ModelProvisioningCoordinator(std::optional<ModelDescriptor> descriptor, ModelStore& store, QObject* parent = nullptr);

    // Derives the state from the disk, and resumes an interrupted download.
    void start();

    [[nodiscard]] const std::optional<ModelDescriptor>& descriptor() const noexcept { return m_descriptor; }
    [[nodiscard]] ModelStore& store() noexcept { return m_store; }
    [[nodiscard]] const ModelInstallState& state() const noexcept { return m_state; }
    // The running download's task for the activity centre; none without one.
    [[nodiscard]] ActivityTaskPtr downloadTask() const noexcept { return m_task; }

    // Starts (or resumes) the download; nothing when installed or unavailable.
    void download();
    void cancelDownload();
    // The installed file would not load: it is removed and may be downloaded again.
    void modelFailedToLoad();

signals:
    void stateChanged(const vorn::ModelInstallState& state);
    // A download task was made (the activity centres list it).
    void downloadTaskStarted(const vorn::ActivityTaskPtr& task);
    // That task ended (installed, refused, failed or cancelled): the
    // activity centres let it go.
    void downloadTaskEnded(const vorn::ActivityTaskPtr& task);

private:
    void setState(ModelInstallState state);
    void endTask(bool failed);

    std::optional<ModelDescriptor> m_descriptor;
    ModelStore& m_store;
    ModelDownloadManager m_manager;
    ModelInstallState m_state;
    std::shared_ptr<ModelDownloadActivityTask> m_task;
};

} // namespace vorn
Q_DECLARE_METATYPE(vorn::ModelInstallState)
