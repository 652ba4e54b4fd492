/*
 * Decides which File menu commands are enabled and carries them out on the controller's current
 * document. Each action looks that document up again when it runs, and most test their target
 * callback again too, so a call made without asking isEnabled first finds nothing to do rather
 * than a null document. Sheets are requested through the document's sheets manager, while panels
 * open through the callbacks in the targets. Tab closing works on the key window's document
 * instead, and reports an outcome for the caller to act on.
 */
#include "VornTrevani/Shell/FileMenuCommands.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <algorithm>

namespace vorn {

namespace {

// Accepts null, so isEnabled can pass the current document without testing it first.
bool hasItems(const Document* document)
{
    return document && !document->items().empty();
}

bool hasFrames(const Document* document)
{
    return document && !document->frames().empty();
}

} // namespace

FileMenuCommands::FileMenuCommands(AppController& appController, WindowManager& windowManager, FileMenuTargets targets)
    : m_appController(appController)
    , m_windowManager(windowManager)
    , m_targets(std::move(targets))
{
}

bool FileMenuCommands::isEnabled(FileCommand command, const KeyWindow& keyWindow) const
{
    // May be null when no project is open; the cases below that need a document test for it.
    const Document* document = m_appController.currentDocument();
    switch (command) {
    case FileCommand::newProject:
    case FileCommand::openDocument:
    case FileCommand::closeTab:
        return true;
    case FileCommand::newSource:
        return m_targets.presentsSourcePicker;
    case FileCommand::showOpenQuicklyPanel:
        return bool(m_targets.showOpenQuickly);
    case FileCommand::closeProject:
        // Only a project's window has a project to close.
        return keyWindow.exists && keyWindow.document;
    case FileCommand::saveDocument:
    case FileCommand::saveDocumentAs:
    case FileCommand::renameDocument:
    case FileCommand::moveDocument:
        return document != nullptr;
    case FileCommand::revertDocumentToSaved:
        // An unsaved new project has an empty file name and so nothing to revert to; a saved one
        // must also have edits.
        return document && !document->fileName().isEmpty() && document->isEdited();
    case FileCommand::goToColumn:
        return hasItems(document) && m_targets.showGoToColumn;
    case FileCommand::jumpToRow:
        return hasItems(document) && m_targets.showJumpToRow;
    case FileCommand::showLightningFilter:
        // An empty reason means the filter is available, and a target that supplies no reason
        // function counts as available.
        return hasFrames(document) && m_targets.showLightningFilter && lightningFilterUnavailableReason().isEmpty();
    case FileCommand::importFile:
        return document && m_targets.presentsImportFileSheet;
    case FileCommand::exportFile:
        // Either a selected tab or exactly one selected thing is enough. With no tab, two selected
        // canvas items disable the command, and so does an empty selection.
        return document && (selectedTab(*document) || selectionCount(document->selectionManager().selection) == 1)
            && m_targets.presentsExportSheet;
    }
    // Reached only by a value that is not among the cases. The switch has no default, which lets a
    // compiler warn when a new command is left out.
    return false;
}

void FileMenuCommands::newProject()
{
    m_windowManager.closeWindow(AppWindowKind::welcome);
    m_appController.services().track(QStringLiteral("Create New Project"));
    m_appController.newDocument();
}

void FileMenuCommands::newSource()
{
    // With no project open, one is created first so that the import sheet has a document to belong
    // to. The result is tested again below because newDocument may give none.
    Document* document = m_appController.currentDocument();
    if (!document) {
        m_windowManager.closeWindow(AppWindowKind::welcome);
        m_appController.services().track(QStringLiteral("Create New Project"));
        document = m_appController.newDocument();
    }
    if (document)
        document->sheetsManager()->request(SourceImportItem());
}

// Closes the selected tab itself, but leaves beeping and closing the window to the caller through
// the outcome. A window without a document, or whose document has no selected tab, yields
// closeWindow.
FileMenuCommands::CloseTabOutcome FileMenuCommands::closeTab(const KeyWindow& keyWindow)
{
    if (!keyWindow.exists)
        return CloseTabOutcome::beep;
    if (keyWindow.document)
        if (DocumentTabBarManager* tabs = tabBarManager(*keyWindow.document); tabs && tabs->selectedTab()) {
            tabs->closeTab(tabs->selectedTab());
            return CloseTabOutcome::closedTab;
        }
    return CloseTabOutcome::closeWindow;
}

// Collects the columns of the frames that the selected tab is about, or of all frames when no tab
// is selected. Columns come out grouped by frame, in document order and then schema order.
std::vector<FrameColumn> FileMenuCommands::goToColumnChoices(const Document& document)
{
    std::vector<std::shared_ptr<DataFrame>> frames = document.frames();
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        const auto offered = [&](const std::shared_ptr<DataFrame>& frame) {
            if (tab->itemType() == DocumentItemType::Frame)
                return frame->id() == tab->id();
            // A profile tab does not carry its frame's id. Its own id is derived from the frame id
            // and the page kind's name, so the same derivation is repeated for each frame until
            // one matches. Changing how either side derives the id would leave this list empty.
            if (tab->itemType() == framePageKinds::profile)
                return derivedUuid(frame->id(), framePageKinds::profile.name()) == tab->id();
            // Other kinds of tab do not narrow the list, so every frame's columns are offered.
            return true;
        };
        std::erase_if(frames, [&](const auto& frame) { return !offered(frame); });
    }
    std::vector<FrameColumn> columns;
    for (const auto& frame : frames)
        if (const std::shared_ptr<const Schema> schema = frame->state()->schema)
            for (const SchemaItem& column : schema->columns)
                columns.push_back({frame->id(), QString::fromStdString(frame->name()), column});
    return columns;
}

void FileMenuCommands::showOpenQuickly()
{
    if (m_targets.showOpenQuickly)
        m_targets.showOpenQuickly(m_appController.currentDocument());
}

void FileMenuCommands::goToColumn()
{
    if (Document* document = m_appController.currentDocument(); document && m_targets.showGoToColumn)
        m_targets.showGoToColumn(*document, goToColumnChoices(*document));
}

void FileMenuCommands::jumpToRow()
{
    Document* document = m_appController.currentDocument();
    if (!document || !m_targets.showJumpToRow)
        return;
    // Rows belong to one frame, so this goes by the selected tab alone: with another kind of tab,
    // or none, nothing is shown.
    const DocumentTabBarItemPtr tab = selectedTab(*document);
    if (!tab || tab->itemType() != DocumentItemType::Frame)
        return;
    // The tab gives only an id. The cast fails, and nothing opens, if the document's item under
    // that id is missing or is not a frame.
    if (auto frame = std::dynamic_pointer_cast<DataFrame>(document->item(tab->id())))
        m_targets.showJumpToRow(*document, *frame);
}

QString FileMenuCommands::lightningFilterUnavailableReason() const
{
    return m_targets.lightningFilterUnavailableReason ? m_targets.lightningFilterUnavailableReason() : QString();
}

void FileMenuCommands::showLightningFilter()
{
    if (Document* document = m_appController.currentDocument(); document && m_targets.showLightningFilter)
        m_targets.showLightningFilter(*document);
}

void FileMenuCommands::importFile()
{
    if (Document* document = m_appController.currentDocument(); document && m_targets.presentsImportFileSheet)
        document->sheetsManager()->request(ImportFileItem());
}

// Returns false when an export was wanted but could not be presented, for instance because a sheet
// is already up. Having no document counts as true, since nothing was refused.
bool FileMenuCommands::exportFile()
{
    Document* document = m_appController.currentDocument();
    if (!document)
        return true;
    if (const DocumentTabBarItemPtr tab = selectedTab(*document);
        tab && (tab->itemType() == DocumentItemType::Exploration || tab->itemType() == DocumentItemType::CanvasChart)) {
        const auto chart = std::dynamic_pointer_cast<DataChart>(document->item(tab->id()));
        // A chart without a spec has nothing for the chart sheet to export, so it falls through to
        // the general export below.
        if (chart && chart->chartSpecJSON()) {
            if (!m_targets.showChartExportSheet || document->sheetsManager()->isPresentingSheet())
                return false;
            m_targets.showChartExportSheet(*document, *chart);
            return true;
        }
    }
    if (document->sheetsManager()->isPresentingSheet() || !m_targets.presentsExportSheet)
        return false;
    document->sheetsManager()->request(ExportItem(frameOfTheMoment(*document)));
    return true;
}

// Counts the selected things so that isEnabled can ask for exactly one. A block of preview cells
// counts as columns times rows: 3 columns by 4 rows give 12, and only a 1 by 1 block gives 1.
int64_t FileMenuCommands::selectionCount(const SelectionData& selection)
{
    // One overload per kind of selection; std::visit needs a match for each alternative, so a new
    // kind must be added here before this compiles.
    struct Count {
        int64_t operator()(const CanvasItemsSelection& s) const { return int64_t(s.ids.size()); }
        int64_t operator()(const ColumnsSelection& s) const { return int64_t(s.values.size()); }
        int64_t operator()(const PreviewValuesSelection& s) const { return s.columnIndexes.count() * s.rowIndexes.count(); }
        int64_t operator()(const DistributionValuesSelection& s) const { return s.indexes.count(); }
        int64_t operator()(const UnsetSelection&) const { return 0; }
    };
    return std::visit(Count{}, selection);
}

} // namespace vorn
