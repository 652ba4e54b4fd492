#pragma once
// The list of a document's current activity tasks: one row per task with its
// status symbol and title; a frame computation lists its four stages, a
// profiling run its cases, the model's download a bar and its percentage
// (and, once it ended, whether it was downloaded, failed or was cancelled);
// running work shows its step counter and, when cancellable, a cancel button
// (which cancels the task's progress). "No
// active tasks" when the centre is empty. Rebuilt from the centre whenever it
// announces a change.
//
// Main thread only. The centre must outlive the view.

#include <QWidget>

#include <VornCore/Foundation/Uuid.h>

#include <functional>
#include <map>
#include <memory>

class QToolButton;
class QVBoxLayout;

namespace vorn {

class ActivityTask;
class DocumentActivityCenterManager;
class ModelDownloadActivityTask;

class ActivityCenterDetailView final : public QWidget {
    Q_OBJECT

public:
    explicit ActivityCenterDetailView(DocumentActivityCenterManager& centre, QWidget* parent = nullptr);

    // Rebuilds the rows from the centre's tasks.
    void reload();

private:
    void addTaskRow(const std::shared_ptr<ActivityTask>& task);
    [[nodiscard]] QWidget* modelDownloadRow(const std::shared_ptr<ModelDownloadActivityTask>& task);
    [[nodiscard]] QToolButton* cancelButton(const std::shared_ptr<ActivityTask>& task, QWidget* row);

    DocumentActivityCenterManager& m_centre;
    QVBoxLayout* m_rows = nullptr;
    // The user's disclosure choice per listed task (rows start expanded).
    std::map<Uuid, bool> m_expanded;
};

} // namespace vorn
