// The File menu's own commands: when each is enabled (with and without the
// later features that provide their targets) and what each does.

#include "ShellTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Shell/FileMenuCommands.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

using namespace vorn;
using namespace vorn::test;

namespace {

// FileMenuCommands takes a controller, a window registry and optional targets, and the tests watch
// all three. Callbacks write to asked, sheets are looked up in the document's sheets manager, and
// the welcome window is read back from registry. A test that builds the commands without
// allTargets() sees the menu as it is before the later features exist.
class FileMenuTest : public ShellTest {
protected:
    FileMenuTest()
        : registry([this] {
            // The windows are filled in by a lambda because the registry is built from a finished
            // set in the initializer list.
            WindowManager::Windows made;
            made.welcome = std::make_unique<RecordingWindow>(log, "welcome");
            return made;
        }())
    {
    }
    // Every later target present, recording what it was asked.
    FileMenuTargets allTargets()
    {
        FileMenuTargets targets;
        targets.showOpenQuickly = [this](Document*) { asked.append("open quickly"); };
        targets.showGoToColumn = [this](Document&, std::vector<FrameColumn> columns) {
            // Only the number of columns is recorded, so three offered columns read "go to column
            // (3)".
            asked.append(QStringLiteral("go to column (%1)").arg(columns.size()));
        };
        targets.showJumpToRow = [this](Document&, DataFrame& frame) { asked.append("jump to row " + QString::fromStdString(frame.name())); };
        targets.showLightningFilter = [this](Document&) { asked.append("lightning filter"); };
        targets.showChartExportSheet = [this](Document&, DataChart& chart) { asked.append("export chart " + QString::fromStdString(chart.name())); };
        // These are flags, not callbacks. The source picker and the export sheet show up as open
        // requests in the document's sheets manager, so the tests look there and not in asked.
        targets.presentsSourcePicker = targets.presentsImportFileSheet = targets.presentsExportSheet = true;
        return targets;
    }
    // Without columns the frame's schema is left unset, which stands for a frame whose columns are
    // not known yet. The frame goes into the document and is also returned, so a test can open
    // tabs on it or select it.
    std::shared_ptr<DataFrame> addFrame(Document& document, const std::string& name, std::vector<std::string> columns = {})
    {
        auto frame = DataFrame::make(&document, flowFrame(name), QRectF(0, 0, 10, 10));
        if (!columns.empty()) {
            Schema schema;
            for (const std::string& column : columns)
                schema.columns.emplace_back(column, CastableType::String(), "VARCHAR");
            // The schema is held as a pointer to const, so it is replaced as a whole and not
            // edited in place.
            editState(*frame, [&](FrameState& s) { s.schema = std::make_shared<const Schema>(schema); });
        }
        document.itemsManager()->insertItem({frame}, false);
        return frame;
    }

    // Has to stay above registry: members are initialized in the order they are declared, and the
    // constructor hands this log to the welcome window while registry is being built.
    std::vector<QString> log;
    WindowManager registry;
    QStringList asked;
};

} // namespace

TEST_F(FileMenuTest, EntriesWhoseTargetsComeLaterStayDisabledTheOthersFollowTheirRules)
{
    // Three kinds of key window matter here: none at all, a window without a project, and a window
    // with one.
    const FileMenuCommands::KeyWindow noWindow;
    FileMenuCommands withoutTargets(*controller, registry);
    FileMenuCommands withTargets(*controller, registry, allTargets());
    const auto enabled = [&](const FileMenuCommands& commands, FileCommand command, const FileMenuCommands::KeyWindow& window) {
        return commands.isEnabled(command, window);
    };

    // No project at all.
    for (FileCommand always : {FileCommand::newProject, FileCommand::openDocument, FileCommand::closeTab})
        EXPECT_TRUE(enabled(withoutTargets, always, noWindow));
    // All targets are present here, so only the missing project can be what disables these.
    for (FileCommand command : {FileCommand::saveDocument, FileCommand::goToColumn, FileCommand::importFile, FileCommand::exportFile,
             FileCommand::closeProject, FileCommand::revertDocumentToSaved})
        EXPECT_FALSE(enabled(withTargets, command, noWindow));
    // Needs no project, because the command makes one when there is none.
    EXPECT_TRUE(enabled(withTargets, FileCommand::newSource, noWindow));
    EXPECT_FALSE(enabled(withoutTargets, FileCommand::newSource, noWindow));
    EXPECT_TRUE(enabled(withTargets, FileCommand::showOpenQuicklyPanel, noWindow));
    EXPECT_FALSE(enabled(withoutTargets, FileCommand::showOpenQuicklyPanel, noWindow));
    // A window without a project (the welcome window) has none to close.
    EXPECT_FALSE(enabled(withTargets, FileCommand::closeProject, FileMenuCommands::KeyWindow{true, nullptr}));

    // An empty project, then one with a chart only, then one with a frame.
    Document* document = controller->newDocument();
    controller->setCurrentDocument(document);
    const FileMenuCommands::KeyWindow window{true, document};
    EXPECT_TRUE(enabled(withTargets, FileCommand::closeProject, window));
    EXPECT_TRUE(enabled(withTargets, FileCommand::importFile, window));
    EXPECT_FALSE(enabled(withoutTargets, FileCommand::importFile, window));
    EXPECT_FALSE(enabled(withTargets, FileCommand::goToColumn, window)) << "no items";
    document->itemsManager()->insertItem({DataChart::make(document, "Chart")}, false);
    // Enabled means that the project has items, not that the command will find anything: there is
    // no frame yet, so there is no column to offer.
    EXPECT_TRUE(enabled(withTargets, FileCommand::goToColumn, window));
    EXPECT_TRUE(enabled(withTargets, FileCommand::jumpToRow, window));
    EXPECT_FALSE(enabled(withTargets, FileCommand::showLightningFilter, window)) << "items, but no frame";
    auto frame = addFrame(*document, "orders");
    EXPECT_TRUE(enabled(withTargets, FileCommand::showLightningFilter, window));
    for (FileCommand later : {FileCommand::goToColumn, FileCommand::jumpToRow, FileCommand::showLightningFilter})
        EXPECT_FALSE(enabled(withoutTargets, later, window));

    // Export: a selected tab, or exactly one selected element.
    EXPECT_FALSE(enabled(withTargets, FileCommand::exportFile, window));
    // Two columns of one frame count as two elements, so export stays disabled. With the single
    // column below it is enabled.
    document->updateSelectionManager([&](DocumentSelectionManager& m) { m.selection = ColumnsSelection{frame->id(), {"a", "b"}}; });
    EXPECT_FALSE(enabled(withTargets, FileCommand::exportFile, window));
    document->updateSelectionManager([&](DocumentSelectionManager& m) { m.selection = ColumnsSelection{frame->id(), {"a"}}; });
    EXPECT_TRUE(enabled(withTargets, FileCommand::exportFile, window));
    EXPECT_FALSE(enabled(withoutTargets, FileCommand::exportFile, window));
    // The selection is emptied first, so that the tab alone must enable the export.
    document->updateSelectionManager([](DocumentSelectionManager& m) { m.selection = UnsetSelection{}; });
    tabBarManager(*document)->addTab(DocumentTabBarItem::frame(*frame));
    EXPECT_TRUE(enabled(withTargets, FileCommand::exportFile, window));
}

TEST(FileMenuSelectionCount, CountsEachCanvasItemColumnCellAndValue)
{
    // insertRange takes a start and a count: this set holds 0 and 1, and the next one holds 4, 5
    // and 6.
    IndexSet two;
    two.insertRange(0, 2);
    IndexSet three;
    three.insertRange(4, 3);
    const Uuid frame = Uuid::random();
    EXPECT_EQ(FileMenuCommands::selectionCount(UnsetSelection{}), 0);
    EXPECT_EQ(FileMenuCommands::selectionCount(CanvasItemsSelection{{Uuid::random()}}), 1);
    EXPECT_EQ(FileMenuCommands::selectionCount(ColumnsSelection{frame, {"a", "b"}}), 2);
    // Preview values are counted as a grid, so two indexes by three give 6 cells. Distribution
    // values have a single index set, so the same three give 3.
    EXPECT_EQ(FileMenuCommands::selectionCount(PreviewValuesSelection{frame, two, three}), 6);
    EXPECT_EQ(FileMenuCommands::selectionCount(DistributionValuesSelection{frame, "a", three}), 3);
}

TEST_F(FileMenuTest, CloseTabClosesTheSelectedTabElseTheWindow)
{
    FileMenuCommands commands(*controller, registry);
    // The result tells the caller what is left to do. An empty key window has neither a tab nor a
    // window to close, which leaves the beep.
    EXPECT_EQ(commands.closeTab({}), FileMenuCommands::CloseTabOutcome::beep);
    Document* document = controller->newDocument();
    auto frame = addFrame(*document, "orders");
    EXPECT_EQ(commands.closeTab({true, nullptr}), FileMenuCommands::CloseTabOutcome::closeWindow) << "the welcome window";
    EXPECT_EQ(commands.closeTab({true, document}), FileMenuCommands::CloseTabOutcome::closeWindow) << "no tab selected";
    // Adding a tab also selects it, so the same call that gave closeWindow a moment ago now closes
    // a tab.
    tabBarManager(*document)->addTab(DocumentTabBarItem::frame(*frame));
    EXPECT_EQ(commands.closeTab({true, document}), FileMenuCommands::CloseTabOutcome::closedTab);
    EXPECT_TRUE(tabBarManager(*document)->tabs().isEmpty());
}

TEST_F(FileMenuTest, NewProjectAndNewSourceCloseTheWelcomeWindowAndOpenWhatTheyName)
{
    FileMenuCommands commands(*controller, registry, allTargets());
    // Shown first, so that the later visibility check proves the command closed it.
    registry.showWindow(AppWindowKind::welcome, true);
    // No project is open at this point, so the command has to create one before it can show the
    // picker.
    commands.newSource();
    ASSERT_EQ(controller->documents().size(), 1u);
    Document* made = controller->documents().front();
    EXPECT_TRUE(made->sheetsManager()->openRequest<SourceImportItem>()) << "a new project shows the source picker";
    EXPECT_FALSE(registry.window(AppWindowKind::welcome)->isVisible());

    // With a current project set, the next newSource must reuse it and not make a second one.
    controller->setCurrentDocument(made);
    // The first picker is dismissed because its request would otherwise still be open, and the
    // check after the second call would pass without that call doing anything.
    made->sheetsManager()->dismiss(made->sheetsManager()->openRequest<SourceImportItem>()->id);
    commands.newSource();
    EXPECT_EQ(controller->documents().size(), 1u) << "the current project shows it";
    EXPECT_TRUE(made->sheetsManager()->openRequest<SourceImportItem>());

    commands.newProject();
    EXPECT_EQ(controller->documents().size(), 2u);
    // Two events for three commands: the first newSource and newProject each made a project, while
    // the second newSource used the current one.
    EXPECT_EQ(environment.events, (std::vector<QString>{"Create New Project", "Create New Project"}));
}

TEST_F(FileMenuTest, GoToColumnOffersTheColumnsOfTheTabsFrameElseOfEveryFrame)
{
    Document* document = controller->newDocument();
    auto orders = addFrame(*document, "orders", {"id", "amount"});
    auto costs = addFrame(*document, "costs", {"cost"});
    addFrame(*document, "pending"); // no schema yet: no columns
    // Asks for the choices anew on each call, so the same helper shows how the offer changes as
    // tabs are added and selected.
    const auto offered = [&] {
        QStringList out;
        for (const FrameColumn& column : FileMenuCommands::goToColumnChoices(*document))
            out.append(column.frameName + "." + QString::fromStdString(column.column.name));
        return out;
    };
    EXPECT_EQ(offered(), (QStringList{"orders.id", "orders.amount", "costs.cost"}));
    DocumentTabBarManager& tabs = *tabBarManager(*document);
    // A profile tab belongs to one frame just as a frame tab does, so it narrows the offer to that
    // frame's columns.
    tabs.addTab(DocumentTabBarItem::profile(*costs));
    EXPECT_EQ(offered(), QStringList{"costs.cost"});
    tabs.addTab(DocumentTabBarItem::frame(*orders));
    EXPECT_EQ(offered(), (QStringList{"orders.id", "orders.amount"}));
    tabs.addTab(DocumentTabBarItem::changeHistory(*orders));
    EXPECT_EQ(offered().size(), 3) << "a change-history tab offers every frame";

    controller->setCurrentDocument(document);
    FileMenuCommands commands(*controller, registry, allTargets());
    // The change-history tab is still selected, so all three columns are offered here, while
    // jumpToRow needs one particular frame and records nothing. That is why three calls leave two
    // entries in asked.
    commands.goToColumn();
    commands.jumpToRow(); // a change-history tab: nothing
    tabs.addTab(DocumentTabBarItem::frame(*costs));
    commands.jumpToRow();
    EXPECT_EQ(asked, (QStringList{"go to column (3)", "jump to row costs"}));
}

TEST_F(FileMenuTest, ExportShowsTheChartExportForAChartTabWithASpecElseTheExportSheet)
{
    Document* document = controller->newDocument();
    controller->setCurrentDocument(document);
    auto frame = addFrame(*document, "orders");
    auto chart = DataChart::make(document, "Sales", frame->id());
    auto empty = DataChart::make(document, "Empty", frame->id());
    // Only this chart gets a spec. Both charts belong to the same frame, so the spec is what
    // decides between the two kinds of export.
    chart->setChartSpecJSON(std::string(R"({"items":[]})"));
    document->itemsManager()->insertItem({chart, empty}, false);
    FileMenuCommands commands(*controller, registry, allTargets());
    DocumentTabBarManager& tabs = *tabBarManager(*document);

    tabs.addTab(DocumentTabBarItem::exploration(chart->id(), "Sales"));
    // True means that something was shown. The callback was asked and no export sheet was
    // requested, so the two ways exclude each other.
    EXPECT_TRUE(commands.exportFile());
    EXPECT_EQ(asked, QStringList{"export chart Sales"});
    EXPECT_FALSE(document->sheetsManager()->openRequest<ExportItem>());

    tabs.addTab(DocumentTabBarItem::exploration(empty->id(), "Empty"));
    EXPECT_TRUE(commands.exportFile());
    const std::shared_ptr<const ExportItem> request = document->sheetsManager()->openRequest<ExportItem>();
    ASSERT_TRUE(request) << "a chart without a spec falls back";
    // The request carries no frame of its own even though the chart belongs to one.
    EXPECT_FALSE(request->frameId) << "the sheet exports what the selection names";
    // Nothing has dismissed the request made by the call before, so this one is refused.
    EXPECT_FALSE(commands.exportFile()) << "a sheet is up already: the caller beeps";
}
