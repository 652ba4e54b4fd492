#pragma once
// The project outline as a tree a person uses: each row an item's symbol and
// name, folders with their contents, each level 8 pixels in from its parent.
// Return or F2 renames the current row in place, Delete (or Backspace)
// deletes the selection (with none, the key does nothing and goes no
// further; Edit › Delete too), Edit › Duplicate (Ctrl+D) while the outline
// has the keyboard duplicates the selected frames, Shift and an arrow widen
// the choice from the row chosen last (also when the outline chose it), a double-click opens a frame or chart in
// a tab and opens or closes a folder, a right-click opens the outline's
// context menu, and rows are dragged to reorder them or into folders. What each of these
// does is the outline's (ProjectOutline); the view only reports intent and
// follows the outline's expansion, scroll and edit requests.
//
// Main thread only. The outline must outlive the view.

#include "VornTrevani/Platform/EditCommandResponder.h"

#include <QPointer>
#include <QTreeView>

namespace vorn {

class ProjectOutline;
struct SidebarMenuEntry;

class ProjectOutlineView final : public QTreeView, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    // Each level's indent from its parent.
    static constexpr int levelIndent = 8;

    explicit ProjectOutlineView(ProjectOutline& outline, QWidget* parent = nullptr);

    // EditCommandResponder: Duplicate, enabled while a frame is selected,
    // and Delete (as the key), while a row is.
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

    // The context menu for the row at `position` (viewport coordinates),
    // built but not shown, so that tests can read it; the caller owns it.
    [[nodiscard]] class QMenu* makeContextMenu(const QPoint& position);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillMenu(class QMenu& menu, const std::vector<SidebarMenuEntry>& entries);
    void deleteSelection();

    QPointer<ProjectOutline> m_outline;
};

} // namespace vorn
