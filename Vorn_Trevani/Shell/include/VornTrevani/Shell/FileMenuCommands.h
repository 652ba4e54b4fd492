#pragma once
// What the File menu's own commands do and when they are enabled, without
// the menu: the menu (a view) asks isEnabled() when it shows and before a
// shortcut runs, and calls the commands.
//
// The commands act on the current project (AppController::currentDocument).
// Several open what later features provide (Open Quickly, the Go to Column
// and Jump to Row panels, the lightning filter, the source picker, import
// and export sheets); until a feature provides its target (FileMenuTargets)
// its entry stays disabled, whatever the rule below says.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include "VornTrevani/Document/SelectionData.h"
#include "VornTrevani/Search/ColumnSearch.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class AppController;
class DataChart;
class DataFrame;
class Document;
class WindowManager;

enum class FileCommand {
    newProject,
    newSource,
    openDocument,
    showOpenQuicklyPanel,
    closeTab,
    closeProject,
    saveDocument,
    saveDocumentAs,
    renameDocument,
    moveDocument,
    revertDocumentToSaved,
    goToColumn,
    jumpToRow,
    showLightningFilter,
    importFile,
    exportFile,
};

// What later features provide to the File menu.
struct FileMenuTargets {
    std::function<void(Document* document)> showOpenQuickly;
    std::function<void(Document& document, std::vector<FrameColumn> columns)> showGoToColumn;
    std::function<void(Document& document, DataFrame& frame)> showJumpToRow;
    std::function<void(Document& document)> showLightningFilter;
    // Why the quick filter cannot be used now (empty: it can); the menu item
    // stays disabled and says so.
    std::function<QString()> lightningFilterUnavailableReason;
    std::function<void(Document& document, DataChart& chart)> showChartExportSheet;
    // The document windows present these sheet requests (SourceImportItem,
    // ImportFileItem, ExportItem): the features that register their dialogs
    // with every window say so here.
    bool presentsSourcePicker = false;
    bool presentsImportFileSheet = false;
    bool presentsExportSheet = false;
};

class FileMenuCommands {
public:
    // The window the user works in when the menu is used.
    struct KeyWindow {
        bool exists = false;
        Document* document = nullptr; // its project, when it is a document window
    };

    FileMenuCommands(AppController& appController, WindowManager& windowManager, FileMenuTargets targets = {});

    [[nodiscard]] bool isEnabled(FileCommand command, const KeyWindow& keyWindow) const;

    // Closes the welcome window and makes a new project with its window.
    void newProject();
    // The source picker of the current project, or of a new one.
    void newSource();

    enum class CloseTabOutcome {
        beep,        // no window to act on
        closedTab,   // the selected tab of the window's project closed
        closeWindow, // the caller closes the window (its project asks first)
    };
    CloseTabOutcome closeTab(const KeyWindow& keyWindow);

    // The Open Quickly panel, for the current project (if any).
    void showOpenQuickly();
    // Each does nothing without a current project or without its target.
    void goToColumn();
    void jumpToRow();
    void showLightningFilter();
    // The reason the Lightning Filter item is disabled by its target (empty when it is not).
    [[nodiscard]] QString lightningFilterUnavailableReason() const;
    void importFile();
    // False when the command could not act (the caller beeps).
    bool exportFile();

    // The columns Go to Column offers: of the frame of a selected frame or
    // profile tab, else of every frame; frames without a schema offer none.
    [[nodiscard]] static std::vector<FrameColumn> goToColumnChoices(const Document& document);
    // How many elements a selection names (one canvas item, column, cell or value each).
    [[nodiscard]] static int64_t selectionCount(const SelectionData& selection);

private:
    AppController& m_appController;
    WindowManager& m_windowManager;
    FileMenuTargets m_targets;
};

} // namespace vorn
