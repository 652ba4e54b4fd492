#pragma once
// The bars between the graph and the bottom panel: the standard one (the
// summary, the node actions and the toggle of the change overlay), the timeline edit's (what was added, the
// conflicts, Cancel and Done or Next) and the conflict resolution's (what
// the change affects, the affected nodes with their fixes, Cancel or Back
// and Save). Each emits intents only.
//
// Main thread only.

#include <VornTrevani/ChangeHistory/ChangeHistoryEditor.h>

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace vorn {

class ChangeHistoryActionBar final : public QWidget {
    Q_OBJECT

public:
    explicit ChangeHistoryActionBar(QWidget* parent = nullptr);
    void setSummary(int sources, int changes);
    // For the selected node (none: every action off).
    void setNodeActions(bool canDelete, bool canRollback, bool canCreate, bool canEdit, bool canInsert);
    // The overlay toggle works on a node whose frame has a step.
    void setDiffAvailable(bool available);
    [[nodiscard]] QPushButton* diffToggle() const noexcept { return m_diff; }

signals:
    void deleteRequested();
    void rollbackRequested();
    void createFrameRequested();
    void editRequested();
    void timelineEditRequested();
    void diffToggled(bool active);

private:
    QLabel* m_summary;
    QPushButton* m_delete;
    QPushButton* m_rollback;
    QPushButton* m_create;
    QPushButton* m_edit;
    QPushButton* m_insert;
    QPushButton* m_diff;
};

class TimelineEditBar final : public QWidget {
    Q_OBJECT

public:
    explicit TimelineEditBar(QWidget* parent = nullptr);
    void update(const TimelineEditSession& session, bool checking);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QPushButton* doneButton() const noexcept { return m_done; }

signals:
    void doneRequested();
    void cancelRequested();

private:
    QLabel* m_title;
    QLabel* m_warning;
    QPushButton* m_cancel;
    QPushButton* m_done;
};

class ConflictResolutionBar final : public QWidget {
    Q_OBJECT

public:
    explicit ConflictResolutionBar(QWidget* parent = nullptr);
    // `affected`: each remaining problem's node in the graph, with its text.
    void update(const PendingConflictResolution& pending, const std::vector<std::pair<GraphNodePtr, NodeImpact>>& affected);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QPushButton* saveButton() const noexcept { return m_save; }
    [[nodiscard]] QPushButton* fixAllButton() const noexcept { return m_fixAll; }

signals:
    void saveRequested();
    void cancelRequested();
    void fixRequested(const std::vector<vorn::NodeImpact>& impacts);
    void jumpRequested(const std::shared_ptr<vorn::GraphNode>& node);

private:
    QLabel* m_status;
    QLabel* m_title;
    QToolButton* m_affected;
    QPushButton* m_fixAll;
    QPushButton* m_cancel;
    QPushButton* m_save;
    std::vector<NodeImpact> m_fixable;
};

} // namespace vorn
