#pragma once
// The bars between the graph and the bottom panel: the standard one (the
// summary, the node actions and the toggle of the change overlay), the timeline edit's (what was added, the
// conflicts, Cancel and Done or Next) and the conflict resolution's (what
// the change affects, the affected nodes with their fixes, Cancel or Back
// and Save). Each emits intents only.
//
// Main thread only.

#include <VornTrevani/ChangeHistory/ChangeHistoryEditor.h>

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace vorn {

class AccessoryBarToggleButton;
class ElidedLabel;

// The standard bar: a strip of icon buttons (Previous Change, Next Change;
// Edit Change, Timeline Edit, Delete Change, Rollback to Change, Create New
// Frame at Change), the counts of sources and changes, and the toggle of the
// change overlay. Rollback and Timeline Edit need a node with children,
// Edit a node whose step can be edited; the others stay enabled and do
// nothing without a selected node. The toggle is hidden (its place kept)
// while the selected node's frame has no step to compare.
class ChangeHistoryActionBar final : public QWidget {
    Q_OBJECT

public:
    explicit ChangeHistoryActionBar(QWidget* parent = nullptr);
    void setSummary(int sources, int changes);
    // After each selection: whether the node has no children, and whether
    // its step can be edited (true and false while nothing is selected).
    void setButtonStates(bool hasNoChildren, bool canEdit);
    // The overlay toggle shows at full strength for a node whose frame has a
    // step, and hides (at 0.4) otherwise.
    void setDiffAvailable(bool available);
    [[nodiscard]] bool isDiffDimmed() const noexcept { return m_diffDimmed; }
    [[nodiscard]] QToolButton* diffToggle() const noexcept;
    [[nodiscard]] QLabel* summaryLabel() const noexcept { return m_summary; }
    [[nodiscard]] QToolButton* previousButton() const noexcept { return m_previous; }
    [[nodiscard]] QToolButton* nextButton() const noexcept { return m_next; }
    [[nodiscard]] QToolButton* editButton() const noexcept { return m_edit; }
    [[nodiscard]] QToolButton* timelineEditButton() const noexcept { return m_insert; }
    [[nodiscard]] QToolButton* deleteButton() const noexcept { return m_delete; }
    [[nodiscard]] QToolButton* rollbackButton() const noexcept { return m_rollback; }
    [[nodiscard]] QToolButton* createFrameButton() const noexcept { return m_create; }

signals:
    void previousRequested();
    void nextRequested();
    void deleteRequested();
    void rollbackRequested();
    void createFrameRequested();
    void editRequested();
    void timelineEditRequested();
    void diffToggled(bool active);

private:
    QLabel* m_summary;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_edit;
    QToolButton* m_insert;
    QToolButton* m_delete;
    QToolButton* m_rollback;
    QToolButton* m_create;
    AccessoryBarToggleButton* m_diff;
    bool m_diffDimmed = false;
};

class TimelineEditBar final : public QWidget {
    Q_OBJECT

public:
    explicit TimelineEditBar(QWidget* parent = nullptr);
    void update(const TimelineEditSession& session, bool checking);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QPushButton* doneButton() const noexcept { return m_done; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] ElidedLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLabel* warningIcon() const noexcept { return m_warningIcon; }
    [[nodiscard]] QLabel* warningLabel() const noexcept { return m_warning; }

signals:
    void doneRequested();
    void cancelRequested();

private:
    QLabel* m_statusIcon;
    ElidedLabel* m_title;
    QLabel* m_warningIcon;
    QLabel* m_warning;
    QPushButton* m_cancel;
    QPushButton* m_done;
};

// The bar of an open conflict resolution: a status symbol (an orange
// triangle, a green check once nothing remains), what the change affects
// (`Deleting "Filter" affects 2 downstream nodes`, "All issues resolved"),
// "View affected ▾" while problems with nodes remain, and Cancel (or Back,
// Escape) and Save, which acts only once no problem remains. View affected
// opens a popover listing each affected node — what it is and the columns
// it misses, why it breaks —, with Fix where the change renamed a column,
// a jump to the node, and Fix All (n) for two or more fixable ones.
class ConflictResolutionBar final : public QWidget {
    Q_OBJECT

public:
    explicit ConflictResolutionBar(QWidget* parent = nullptr);
    // `affected`: each remaining problem's node in the graph, with its text.
    void update(const PendingConflictResolution& pending, const std::vector<std::pair<GraphNodePtr, NodeImpact>>& affected);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QLabel* statusIcon() const noexcept { return m_status; }
    [[nodiscard]] ElidedLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QPushButton* viewAffectedButton() const noexcept { return m_affected; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] QPushButton* saveButton() const noexcept { return m_save; }
    // Whether no problem remains (the green check, Save enabled).
    [[nodiscard]] bool isResolved() const noexcept { return m_resolved; }
    // Toggles the popover of the affected nodes (built anew each time it opens).
    void showAffectedPopover();
    [[nodiscard]] QWidget* affectedPopover() const;

signals:
    void saveRequested();
    void cancelRequested();
    void fixRequested(const std::vector<vorn::NodeImpact>& impacts);
    void jumpRequested(const std::shared_ptr<vorn::GraphNode>& node);

private:
    [[nodiscard]] QWidget* makeAffectedList(QWidget* parent);
    void closeAffectedPopover();

    QLabel* m_status;
    ElidedLabel* m_title;
    QPushButton* m_affected;
    QPushButton* m_cancel;
    QPushButton* m_save;
    QString m_fullTitle;
    bool m_resolved = false;
    bool m_offersFix = false;
    std::vector<NodeImpact> m_remaining;
    std::vector<std::pair<GraphNodePtr, NodeImpact>> m_affectedNodes;
    QPointer<QWidget> m_popover;
};

} // namespace vorn
