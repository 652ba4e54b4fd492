#pragma once
// The context menu of the project outline, built afresh each time it opens
// from what was right-clicked, and what each entry does.
//
// Targets: a right-click on a selected row acts on the whole selection
// (for a frame, only the selected frames), on any other row on that row
// alone, without changing the selection. By what was clicked:
// - a frame: "Show in File Manager" (when a target reads a local file),
//   "Open in Tab", "Open in Canvas" | "Rename", "Duplicate", "New Folder with
//   Selection (n Items)" | "Sort By...", "Group By...", "Union", "Join" (two
//   targets), "Drop Duplicates" ▸ "Keep One Occurrence", "Drop All
//   Occurrences" (one target) | "Export..." | "Delete";
// - a folder: "Rename" | "New Folder", "New Folder with Selection" | "Delete";
// - a chart or another item: "Open in Tab" | "Rename", "New Folder with
//   Selection" | "Delete";
// - empty space: "New Folder" (at the top level).
// Entries whose sheet the window cannot show yet (Sort By, Group By, Union,
// Join, Export) are disabled, as is every entry while its condition is not
// met.
//
// Main thread only. Made by the outline (ProjectOutline::menu()), whose
// commands it runs; once the outline is gone its entries do nothing.

#include "VornTrevani/Sidebar/ProjectNavigationNode.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <set>
#include <vector>

namespace vorn {

class Document;
class ProjectOutline;

enum class SidebarMenuAction {
    showInFileManager,
    openInTab,
    openInCanvas,
    rename,
    duplicate,
    newFolderWithSelection,
    sortBy,
    groupBy,
    unionFrames,
    joinFrames,
    dropDuplicates, // the submenu
    dropDuplicatesKeepOne,
    dropDuplicatesDropAll,
    exportFrame,
    deleteFrames,
    newSubfolder,
    deleteFolder,
    openItemInTab,
    deleteItem,
    newRootFolder,
};

struct SidebarMenuEntry {
    SidebarMenuAction action = SidebarMenuAction::newRootFolder;
    QString title;
    bool enabled = true;
    bool separatorBefore = false;
    std::vector<SidebarMenuEntry> submenu;
};

class SidebarNavigationMenu : public QObject {
    Q_OBJECT

public:
    enum class Kind { frame, folder, item, emptySpace };

    SidebarNavigationMenu(Document& document, ProjectOutline& outline, QObject* parent = nullptr);

    // Records what was clicked (none: empty space) and builds the entries.
    [[nodiscard]] std::vector<SidebarMenuEntry> configure(const ProjectNavigationNode* clicked);

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // The ids the entries act on, in row order.
    [[nodiscard]] const std::vector<Uuid>& targets() const noexcept { return m_targets; }

    // Runs an entry on what the last configure() recorded. Steps that open
    // tabs or show the canvas run on a later turn, after the menu closed;
    // Open in Canvas brings the frame into view revealDelayMs after that.
    void perform(SidebarMenuAction action);

    static constexpr int revealDelayMs = 500;

private:
    [[nodiscard]] std::vector<SidebarMenuEntry> frameEntries() const;
    [[nodiscard]] std::vector<SidebarMenuEntry> folderEntries() const;
    [[nodiscard]] std::vector<SidebarMenuEntry> itemEntries() const;
    [[nodiscard]] QString newFolderWithSelectionTitle() const;

    QPointer<Document> m_document;
    QPointer<ProjectOutline> m_outline;
    Kind m_kind = Kind::emptySpace;
    Uuid m_clickedId;
    DocumentItemType m_clickedType = DocumentItemType::Frame;
    std::vector<Uuid> m_targets;
};

} // namespace vorn
