#pragma once
// The Structure pane: the chart's outline (ExplorationStructureModel) with
// one row per element. It edits nothing itself: selections, renames, the
// eye buttons, drags that restack item rows, the keys and the context menu
// become intents addressed by element id, and the exploration applies them
// and reloads the outline with the new chart.
//
// It keeps its selection across reloads (by id), remembers which axis rows
// the user opened, and selects from code without reporting it. Keys: Return
// and F2 rename the selected row (as does a double-click on a renamable
// row), Delete and Backspace delete; a reload that comes while a name is
// typed waits for the editor to close, so the typed name is kept; the Edit menu's Copy, Paste, Delete
// and Duplicate act on the selected row (EditCommandResponder).
//
// Main thread only.

#include "VornTrevani/Exploration/ChartStructureTree.h"
#include "VornTrevani/Platform/EditCommandResponder.h"

#include <QTreeView>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace vorn {

class ExplorationStructureModel;

enum class StructureItemKeyAction { delete_, duplicate, copy, paste, rename };

class ExplorationStructureView final : public QTreeView, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    explicit ExplorationStructureView(QWidget* parent = nullptr);

    [[nodiscard]] ExplorationStructureModel& structureModel() const noexcept { return *m_model; }

    // Rebuilds from the live chart's items, keeping the selected id.
    void reload(const std::vector<chart::ChartItem>& items);
    void updateWarnings(const std::vector<StructureWarning>& warnings);
    // Selects the row of the id (a part without a row: its item's) without
    // reporting it; none or no row clears the selection.
    void selectItem(const std::optional<std::string>& id);
    // Selects a renamable row and edits its title in place.
    void beginRenaming(const std::string& id);
    [[nodiscard]] bool isRenaming() const { return state() == QAbstractItemView::EditingState; }

    [[nodiscard]] std::optional<std::string> selectedNodeId() const;
    [[nodiscard]] std::optional<std::string> selectedDuplicableId() const;
    [[nodiscard]] std::optional<std::string> selectedRenamableId() const;
    [[nodiscard]] std::optional<std::string> selectedDeletableId() const;
    [[nodiscard]] const std::set<std::string>& userExpandedIds() const noexcept { return m_userExpandedIds; }

    // The element menu of an item row (the view shows and then deletes it).
    void setContextMenuProvider(std::function<QMenu*(const std::string& itemId)> provider)
    {
        m_menuProvider = std::move(provider);
    }
    // Whether the clipboard holds something Paste can use.
    void setPasteAvailability(std::function<bool()> available) { m_pasteAvailable = std::move(available); }

    // EditCommandResponder
    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

signals:
    // The user selected a row (none: no row).
    void elementSelected(const std::optional<std::string>& id);
    void keyActionRequested(vorn::StructureItemKeyAction action, const std::optional<std::string>& id);
    void renameRequested(const std::string& id, const QString& text);
    void visibilityRequested(const std::string& id, bool visible);
    // Item ids front first, after a row was dragged to a new place.
    void reorderRequested(const std::vector<std::string>& frontFirst);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    // While the outline has the keyboard and no chosen row shows where it
    // is (nothing chosen), a ring around it shows the focus.
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildTree(const std::optional<std::string>& selecting);
    void runKeyAction(StructureItemKeyAction action);
    [[nodiscard]] const StructureNode* selectedNode() const;
    [[nodiscard]] QModelIndex findRow(const std::string& id, bool fallBackToItem) const;

    ExplorationStructureModel* m_model = nullptr;
    bool m_isSyncingSelection = false;
    bool m_isRebuilding = false;
    // The chart's items that came while a name was being typed.
    std::optional<std::vector<chart::ChartItem>> m_pendingItems;
    bool m_isResetting = false;
    std::set<std::string> m_userExpandedIds;
    std::function<QMenu*(const std::string&)> m_menuProvider;
    std::function<bool()> m_pasteAvailable;
};

} // namespace vorn
