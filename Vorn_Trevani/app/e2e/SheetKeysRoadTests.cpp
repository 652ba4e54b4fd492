// The sweep of the sheets' and the filter windows' keys through the composed
// application on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb): a
// project of two CSV frames; one table of the sheets over the project
// window, each opened where a person opens it (its key, or the request its
// menu entry posts), then Return (the default button) and Escape (Cancel)
// pressed where the sheet put the keyboard; and one table of the frame's
// filter windows, whose fields commit with Return and Tab. What a person
// then sees (the sheet gone, the step, the new frame, the filter) is read
// from the window. See KeyboardSweep.h for how a row is read.
//
// The keys of the other platform are the desktop's here: Command is Ctrl,
// Option is Alt.

#include "KeyboardSweep.h"
#include "PrivateKeyring.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/DictionaryDiscovery/DescriptionGenerationController.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/DistributionsViews/PercentileDialog.h"
#include "VornTrevani/Document/DataFrame.h"
#include <VornCore/Filters/FilterRule.h>
#include <VornEditor/Views/DateInputField.h>
#include <VornEditor/Views/DateSuggestionPanel.h>
#include "VornTrevani/Filters/TypedFilterRules.h"
#include "VornTrevani/FiltersViews/DateFilterView.h"
#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"
#include "VornTrevani/ControlsViews/DatePickerField.h"
#include "VornTrevani/FiltersViews/FilterPanelMainView.h"
#include "VornTrevani/FiltersViews/NumberFilterView.h"
#include "VornTrevani/FiltersViews/StringFilterView.h"
#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/ControlsViews/RangeSliderControl.h"
#include "VornTrevani/TransformSheetsViews/GroupBySheet.h"
#include "VornTrevani/Shell/FrameMenuCommands.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/LightningFilterViews/LightningFilterPanel.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/ProfileViews/ProfilePageView.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

constexpr int timeoutMs = 60000;

// The keyring of the program's own, up before the first test.
[[maybe_unused]] const bool keyringRegistered = (test::PrivateKeyring::shared(), true);

class SheetKeys : public RoadFixture {
protected:
    SheetKeys()
        : RoadFixture(QStringLiteral("sheet-keys"))
    {
    }

    void setUpBeforeApplication() override
    {
        // "n/a" in a text column: the engine warns of values that mean no
        // value, and the warning's sheet offers its fix.
        QString orders = QStringLiteral("id,city,amount,qty,day\n");
        const QStringList cities{QStringLiteral("Paris"), QStringLiteral("Oslo"), QStringLiteral("Lima"), QStringLiteral("Rome")};
        for (int i = 0; i < 80; ++i)
            orders += QStringLiteral("%1,%2,%3,%4,2024-03-%5\n")
                          .arg(i)
                          .arg(i % 10 == 9 ? QStringLiteral("n/a") : cities[i % 4])
                          .arg(i * 1.5)
                          .arg(i % 7)
                          .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        ordersPath = writeTestFile(home, QStringLiteral("orders.csv"), orders.toUtf8());
        customersPath = writeTestFile(home, QStringLiteral("customers.csv"), QByteArray("id,name\n1,Ann\n2,Bo\n3,Cy\n"));
        // A Cloud endpoint that takes every request and never answers, its
        // token in the program's keyring: with intelligence on, a lightning
        // filter's run waits for the model as long as a row needs.
        ASSERT_TRUE(silentEndpoint.listen(QHostAddress::LocalHost));
        QObject::connect(&silentEndpoint, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* held = silentEndpoint.nextPendingConnection())
                heldRequests.push_back(held);
        });
        setVariable(intelligenceBaseURLKey, QStringLiteral("http://127.0.0.1:%1/v1/intelligence").arg(silentEndpoint.serverPort()));
        SecretServiceKeyring keyring;
        ASSERT_EQ(keyring.write({intelligenceKeyringService, "127.0.0.1", KeyringPlace::current}, "Sheet keys", "keys-token"), "");
    }

    // Intelligence on (the Cloud route), or off again as the table started.
    static void intelligenceOn(bool on)
    {
        QSettings settings;
        if (on) {
            settings.setValue(QLatin1String(intelligenceEnabledKey), true);
            settings.setValue(QLatin1String(intelligenceRouteKey), QStringLiteral("remote"));
        } else {
            settings.setValue(QLatin1String(intelligenceEnabledKey), false);
            settings.remove(QLatin1String(intelligenceRouteKey));
        }
        settings.sync();
    }
    // File › Lightning Filter… by its key from the Orders tab, with
    // intelligence on, then `typed` in its field.
    void lightningFilterWith(const QString& typed)
    {
        ordersTab();
        intelligenceOn(true);
        pressKeys(QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F));
        LightningFilterPanel* panel = nullptr;
        if (!processEventsUntil([&] { return (panel = visibleTopLevel<LightningFilterPanel>()) && keyboard() && keyboard()->window() == panel; }, 10000))
            return;
        type(keyboard(), typed);
        settle();
    }

    // The project of the two files in its window, the orders' grid with the keyboard.
    void openProject()
    {
        ASSERT_NO_FATAL_FAILURE(launchAndOpen(ordersPath, document, window));
        ASSERT_NO_FATAL_FAILURE(waitForFrame(*document, "Orders"));
        addLocalFileSources(*document, {customersPath});
        ASSERT_TRUE(processEventsUntil([&] { return document->frames().size() == 2; }, timeoutMs));
        ASSERT_TRUE(orders() && customers());
        ASSERT_TRUE(processEventsUntil([&] { return visibleChild<TableGrid>(window) != nullptr; }, timeoutMs));
        ASSERT_NO_FATAL_FAILURE(activate(window));
        for (const auto& frame : document->frames())
            ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape.has_value() && !frame->state()->isLoadingPreview; }, timeoutMs));
        drainEvents();
    }

    void screenshot(const char* stage, QWidget* over = nullptr)
    {
        RoadFixture::screenshot(over ? over : static_cast<QWidget*>(window.data()), stage, window);
    }

    // By name: a column insert puts a new frame of the same id in Orders' place.
    std::shared_ptr<DataFrame> orders() const { return frameNamed(*document, "Orders"); }
    std::shared_ptr<DataFrame> customers() const { return frameNamed(*document, "Customers"); }
    size_t steps() const { return orders()->flowDataFrame()->transforms().size(); }
    template <typename Step>
    const Step* lastStep() const
    {
        const auto& all = orders()->flowDataFrame()->transforms();
        return all.empty() ? nullptr : all.back().as<Step>();
    }
    bool hasColumn(const std::string& name) const
    {
        const auto& schema = orders()->state()->schema;
        if (!schema)
            return false;
        return std::any_of(schema->columns.begin(), schema->columns.end(), [&](const SchemaItem& column) { return column.name == name; });
    }
    DocumentTabBarManager& tabs() const { return *tabBarManager(*document); }
    DocumentTabBarItemPtr tabOf(const Uuid& id) const
    {
        for (const DocumentTabBarItemPtr& each : tabs().tabs())
            if (each->id() == id)
                return each;
        return nullptr;
    }
    TableGrid* grid() const { return visibleChild<TableGrid>(window); }

    // The project window active again, as the window manager would make it
    // once a dialog over it closed (there is none on the virtual display).
    void backInTheWindow()
    {
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window, 10000);
        }
    }
    // Orders in its tab as `view`.
    void showOrdersAs(FrameView view)
    {
        const auto frame = orders();
        if (!tabOf(frame->id()))
            tabs().addTab(DocumentTabBarItem::frame(*frame));
        tabs().setSelectedTab(tabOf(frame->id()));
        if (frame->view != view) {
            frame->view = view;
            if (FrameController* controller = frame->controller())
                controller->update(FrameChange::view, [](FrameState&) {});
        }
        backInTheWindow();
    }
    // The Orders tab, its grid with the keyboard and "city" chosen.
    void ordersTab()
    {
        closeMenus();
        showOrdersAs(FrameView::preview);
        processEventsUntil([&] { return grid() && grid()->isVisible(); }, 10000);
        if (!grid())
            return;
        grid()->setFocus(Qt::OtherFocusReason);
        grid()->selectRows(IndexSet{});
        grid()->selectColumns(IndexSet{1});
        settle();
    }
    // The canvas showing, both frames chosen on it, the canvas with the keyboard.
    void bothOnTheCanvas()
    {
        closeMenus();
        tabs().setSelectedTab(nullptr);
        backInTheWindow();
        QWidget* canvas = nullptr;
        processEventsUntil([&] { return (canvas = visibleChild<CanvasView>(window)) != nullptr; }, 10000);
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select({orders()->id(), customers()->id()}); });
        if (canvas)
            canvas->setFocus(Qt::OtherFocusReason);
        settle();
    }

    // The sheet `objectName` on screen with the keyboard in it, what it
    // computes shown, its default button enabled.
    static QWidget* waitForSheet(const QString& objectName, bool untilReady = true)
    {
        QWidget* shown = nullptr;
        processEventsUntil([&] { return showsWithTheKeyboard(objectName).isEmpty() && (shown = shownNamed(objectName)); }, 15000);
        if (!shown || !untilReady)
            return shown;
        processEventsUntil([&] {
            for (QProgressBar* busy : shown->findChildren<QProgressBar*>())
                if (busy->isVisible())
                    return false;
            QPushButton* chosen = defaultButton(shown);
            return chosen && chosen->isEnabled();
        }, 15000);
        settle(6);
        return shown;
    }
    static QPushButton* defaultButton(QWidget* sheet)
    {
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible())
                return button;
        return nullptr;
    }
    // The sheet opened by `keys` from where `arrange` left the keyboard.
    std::function<void()> openedBy(std::function<void()> arrange, QKeySequence keys, QString objectName)
    {
        return [arrange, keys, objectName] {
            arrange();
            pressKeys(keys);
            (void)waitForSheet(objectName);
        };
    }
    // The sheet of `request`, as its menu entry or gesture posts it, from the Orders tab.
    template <typename Request>
    std::function<void()> requested(std::function<Request()> make, QString objectName, std::function<void(QWidget&)> fill = {})
    {
        return [this, make, objectName, fill] {
            ordersTab();
            document->sheetsManager()->request(make());
            // A sheet waiting for a value has its default button disabled until it is typed.
            QWidget* sheet = waitForSheet(objectName, !fill);
            if (sheet && fill) {
                fill(*sheet);
                settle();
            }
        };
    }
    // Insert Columns, as a paste of Customers' "name" into Orders posts it.
    std::function<void()> insertColumnsOpened()
    {
        return requested<InsertColumnsItem>([this] {
            InsertColumnsItem item;
            item.sourceFrameId = customers()->id();
            item.sourceColumns = {"name"};
            item.destinationFrameId = orders()->id();
            return item;
        }, QStringLiteral("InsertColumnsSheet"));
    }
    // Impute null values of "city", as its menu entry posts it, "none" typed.
    std::function<void()> imputeOpened()
    {
        return requested<ImputeNullValuesItem>([this] {
            ImputeNullValuesItem item;
            item.dataFrameId = orders()->id();
            item.columnName = "city";
            item.columnType = CastableType::String();
            return item;
        }, QStringLiteral("ImputeNullValuesSheet"), [](QWidget&) { typeOver(QStringLiteral("none")); });
    }
    // The sheet of the advisory of values that mean no value in "city".
    std::function<void()> advisorySheetOpened()
    {
        return requested<AdvisorySheetItem>([this] { return AdvisorySheetItem(*ordersAdvisory(AdvisoryType::warningPotentialNulls)); },
            QStringLiteral("AdvisorySheet"));
    }
    // The sheet of Orders' missing descriptions (no model to ask).
    std::function<void()> missingDescriptionsOpened()
    {
        return requested<MissingDescriptionsSheetItem>(
            [this] { return MissingDescriptionsSheetItem(*ordersAdvisory(AdvisoryType::optimizationMissingDescriptions)); },
            QStringLiteral("MissingDescriptionsSheet"));
    }
    // Types `text` over whatever the keyboard's field holds.
    static void typeOver(const QString& text)
    {
        QWidget* field = keyboard();
        if (!field)
            return;
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        type(field, text);
    }

    // Every step, frame and percentile a row made taken back; no sheet left.
    void undoAll()
    {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(shown); dialog && dialog->isVisible())
                dialog->reject();
        settle();
        ObservableUndoManager* undo = document->observableUndoManager();
        const auto linked = [this] { return chart && chart->canvasLink().has_value(); };
        for (int turn = 0; turn < 10 && (steps() > 0 || document->frames().size() != 2 || hasColumn("name") || linked()) && undo->canUndo();
             ++turn) {
            undo->undo();
            processEventsUntil([&] { return !orders() || !orders()->state()->isLoadingPreview; }, 5000);
            settle();
        }
        processEventsUntil([&] { return orders() && steps() == 0 && document->frames().size() == 2 && orders()->state()->schema; }, timeoutMs);
        if (BinnedDistributionChartModel* binned = amountsHistogram())
            binned->setPercentiles({});
        ordersTab();
    }

    // The histogram of "amount" in Orders' distributions (none unless shown).
    BinnedDistributionChartModel* amountsHistogram() const
    {
        auto* strip = visibleChild<DataFrameDistributions>(window);
        DistributionColumnItem* card = strip ? strip->item("amount") : nullptr;
        return card ? dynamic_cast<BinnedDistributionChartModel*>(card->chart()->model()) : nullptr;
    }
    // Orders' distributions, the options of "amount"'s histogram opened with
    // Space on their button, and Add Percentile… pressed with Space.
    void percentileDialogOpened()
    {
        closeMenus();
        showOrdersAs(FrameView::distributions);
        DataFrameDistributions* strip = nullptr;
        processEventsUntil([&] {
            strip = visibleChild<DataFrameDistributions>(window);
            BinnedDistributionChartModel* binned = amountsHistogram();
            return binned && binned->data();
        }, timeoutMs);
        DistributionColumnItem* card = strip ? strip->item("amount") : nullptr;
        if (!card)
            return;
        Popover& options = *card->optionsPopover();
        // The strip takes the keyboard once its cards are made: moved on after that.
        strip->scrollArea()->setFocus(Qt::OtherFocusReason);
        settle(10);
        // The options are in the chart's footer, shown once it is expanded.
        if (!card->chart()->isExpanded()) {
            card->chart()->expandButton()->setFocus(Qt::TabFocusReason);
            settle();
            pressKeys(QKeySequence(Qt::Key_Space));
            processEventsUntil([&] { return card->chart()->isExpanded(); }, 10000);
            QTest::qWait(400);
        }
        options.button()->setFocus(Qt::TabFocusReason);
        settle();
        if (!options.isPopoverShown())
            pressKeys(QKeySequence(Qt::Key_Space));
        if (!processEventsUntil([&] { return options.isPopoverShown(); }, 10000))
            return;
        auto* add = options.popoverContent()->findChild<QPushButton*>(QStringLiteral("DistributionOptionAddPercentile"));
        if (!add)
            return;
        processEventsUntil([&] { return add->isEnabled(); }, 10000);
        add->setFocus(Qt::TabFocusReason);
        settle();
        pressKeys(QKeySequence(Qt::Key_Space));
        (void)waitForSheet(QStringLiteral("PercentileDialog"));
    }

    // Orders' profile in its tab (Visualize › Profile..., chosen with the
    // menus' letters, the first time), its cases run.
    ProfilePageView* profilePage()
    {
        closeMenus();
        const DocumentTabBarItemPtr tab = tabOf(DocumentTabBarItem::profile(*orders())->id());
        if (tab) {
            tabs().setSelectedTab(tab);
            backInTheWindow();
        } else {
            ordersTab();
            (void)chooseFromMenuBar(*window->menuBar(), {QStringLiteral("Visualize"), QStringLiteral("Profile...")});
        }
        ProfilePageView* page = nullptr;
        ProfileController* controller = profileController(*document);
        processEventsUntil([&] {
            page = visibleChild<ProfilePageView>(window);
            return page && controller && !controller->results(orders()->id()).empty() && !controller->activeJob(orders()->id());
        }, timeoutMs);
        settle(6);
        return page;
    }
    // The profile's sheet that its header's button `title` opens, with Space on it.
    void profileSheetOpened(const QString& title, const QString& objectName)
    {
        ProfilePageView* page = profilePage();
        if (!page)
            return;
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            if (button->text() == title && button->isVisible()) {
                button->setFocus(Qt::TabFocusReason);
                settle();
                pressKeys(QKeySequence(Qt::Key_Space));
            }
        (void)waitForSheet(objectName);
    }

    // A chart of Orders in its tab (Visualize › New Chart by its key the
    // first time), its header's Add to Canvas pressed with Space.
    void addChartSheetOpened()
    {
        closeMenus();
        if (!chartTab) {
            ordersTab();
            pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
            processEventsUntil([&] { return visibleChild<ExplorationPage>(window) != nullptr; }, timeoutMs);
            chartTab = tabs().selectedTab();
        } else {
            tabs().setSelectedTab(tabOf(chartTab->id()));
            backInTheWindow();
        }
        ExplorationPage* page = nullptr;
        processEventsUntil([&] {
            page = visibleChild<ExplorationPage>(window);
            return page && page->addChartButton() && page->addChartButton()->isVisible();
        }, timeoutMs);
        if (!page)
            return;
        chart = &page->controller()->exploration();
        page->addChartButton()->setFocus(Qt::TabFocusReason);
        settle();
        pressKeys(QKeySequence(Qt::Key_Space));
        (void)waitForSheet(QStringLiteral("AddChartToCanvasSheet"));
    }

    // The filter window of the column at `column` (Show Filters, then
    // Alt+Down on the chosen column), in the mode titled `mode`.
    FilterPanelMainView* filterWindowOf(int column, const QString& mode)
    {
        ordersTab();
        grid()->selectColumns(IndexSet{column});
        if (!orders()->showFilters)
            pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        processEventsUntil([&] { return orders()->showFilters; }, 10000);
        pressKeys(QKeySequence(Qt::ALT | Qt::Key_Down));
        FilterPanelMainView* panel = nullptr;
        processEventsUntil([&] {
            panel = shownFilterPanel();
            return panel && panel->currentFilterView() && keyboard() && panel->window()->isAncestorOf(keyboard());
        }, timeoutMs);
        if (!panel)
            return nullptr;
        if (const int index = panel->modePopup()->findText(mode); index >= 0 && panel->currentModeTag() != panel->modePopup()->itemData(index).toInt())
            panel->chooseMode(panel->modePopup()->itemData(index).toInt());
        settle(6);
        return panel;
    }
    static FilterPanelMainView* shownFilterPanel()
    {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible())
                if (auto* panel = shown->findChild<FilterPanelMainView*>(); panel && panel->isVisible())
                    return panel;
        return nullptr;
    }
    // The filter window closed, Orders' filters gone, back in the Orders tab.
    void noFilters()
    {
        // Clear takes an applied filter back, as a person does.
        FilterPanelMainView* panel = shownFilterPanel();
        if (panel && panel->clearButton()->isEnabled())
            panel->clearButton()->click();
        // A window that went with its filter applied leaves it to the frame.
        if (!processEventsUntil([&] { return orders()->filters().empty(); }, 5000))
            orders()->setFilters({});
        // Every row shown again before the filters are hidden (hidden, the
        // frame computes no preview of its filters).
        processEventsUntil([&] {
            const FrameStatePtr state = orders()->state();
            return !state->isLoadingPreview && state->shape && state->shape->nRows == 80;
        }, 3000);
        if ((panel = shownFilterPanel()))
            panel->window()->close();
        if (orders()->showFilters)
            (void)toggleFrameFilters(*document);
        processEventsUntil([&] { return !orders()->showFilters; }, 10000);
        undoAll();
    }
    // The stored filter of `column` on Orders, as a person reads its pill.
    QString filterOf(const std::string& column) const
    {
        for (const FilterRule& rule : orders()->filters())
            if (rule.column == column)
                return QString::fromStdString(rule.summary());
        return {};
    }

    // The project's advisory of `type` on Orders, once the engine gave it.
    std::optional<Advisory> ordersAdvisory(AdvisoryType type) const
    {
        std::optional<Advisory> found;
        processEventsUntil([&] {
            if (const auto* centre = document->manager<DocumentAdvisoryCenterManager>())
                for (const Advisory& each : centre->advisories())
                    if (each.type() == type && each.frameId() == orders()->id())
                        found = each;
            return found.has_value();
        }, timeoutMs);
        return found;
    }

    // The dictionary page the window shows.
    DictionaryPageView* shownDictionary() const
    {
        for (auto* page : window->findChildren<DictionaryPageView*>())
            if (page->isVisible())
                return page;
        return nullptr;
    }

    DocumentTabBarItemPtr chartTab;
    QPointer<DataChart> chart;
    QTcpServer silentEndpoint;
    std::vector<QPointer<QTcpSocket>> heldRequests;
    QString ordersPath, customersPath;
    int profileRuns = 0;
    QPointer<Document> document;
    QPointer<QMainWindow> window;
};

// What a sheet promises for its keys: Return presses its default button,
// Escape cancels it and changes nothing.
struct SheetCase {
    QString name;
    // In which state it opens, and how a person gets it there.
    QString state;
    std::function<void()> open;
    QString objectName;
    // The default button's title, as the sheet shows it.
    QString button;
    // Empty when the person sees what the button does, once the sheet went
    // (none: the button closes the sheet, as Escape does).
    std::function<QString()> applied;
    // The sheet opens with the keyboard in its text field (its separator,
    // its value), ready for typing.
    bool opensInItsField = false;
    // Puts back what `open` set beyond the project (none: undoing is enough).
    std::function<void()> tidy;
};

// Every sheet of the project window: opened where a person opens it, the
// value it needs typed where it puts the keyboard, then Return — the
// default button does its work and the sheet goes — or Escape — the sheet
// goes and nothing changes.
TEST_F(SheetKeys, TheSheetsReturnAndEscape)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    const QString inTab = QStringLiteral("the Orders tab, its grid with the keyboard, \"city\" chosen");
    const QString twoChosen = QStringLiteral("the canvas with the keyboard, Orders and Customers chosen");
    const auto start = [this] { ordersTab(); };
    const auto both = [this] { bothOnTheCanvas(); };
    const auto oneStep = [this]() -> QString { return steps() == 1 ? QString() : QStringLiteral("%1 steps on Orders").arg(steps()); };
    const auto aNewFrame = [this]() -> QString {
        return document->frames().size() == 3 ? QString() : QStringLiteral("%1 frames").arg(document->frames().size());
    };

    QObject::connect(profileController(*document), &ProfileController::jobDidStart, [this] { ++profileRuns; });
    const QString withAmount = QStringLiteral("the Orders tab, \"city\" and \"amount\" chosen");
    // Group By opened on "city" and "amount", then Tab until `reached` holds.
    const auto groupBySheetWith = [this](std::function<bool()> reached) {
        return [this, reached] {
            ordersTab();
            grid()->selectColumns(IndexSet{1, 2});
            settle();
            pressKeys(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
            QWidget* sheet = waitForSheet(QStringLiteral("GroupBySheet"));
            for (int step = 0; sheet && step < 20 && !reached(); ++step)
                (void)tabStep(true);
        };
    };
    const auto grouped = [this]() -> QString { return lastStep<GroupByTransform>() ? QString() : QStringLiteral("no group-by step"); };

    const std::vector<SheetCase> sheets{
        {QStringLiteral("Insert columns (a paste of Customers' \"name\")"), inTab,
            insertColumnsOpened(),
            QStringLiteral("InsertColumnsSheet"), QStringLiteral("Join"),
            [this]() -> QString { return hasColumn("name") ? QString() : QStringLiteral("Orders has no \"name\""); }},
        {QStringLiteral("Impute null values (\"city\", \"none\" typed)"), inTab,
            imputeOpened(),
            QStringLiteral("ImputeNullValuesSheet"), QStringLiteral("Impute"), oneStep},
        {QStringLiteral("Add Percentile (the histogram's options of \"amount\")"),
            QStringLiteral("Orders' distributions, Add Percentile… pressed with Space"), [this] { percentileDialogOpened(); },
            QStringLiteral("PercentileDialog"), QStringLiteral("Add"),
            [this]() -> QString {
                BinnedDistributionChartModel* binned = amountsHistogram();
                return binned && binned->percentile(99) ? QString() : QStringLiteral("no 99th percentile drawn");
            }},
        {QStringLiteral("Add to Canvas (a chart of Orders, its name given)"), QStringLiteral("a chart of Orders in its tab, Add to Canvas pressed with Space"),
            [this] { addChartSheetOpened(); }, QStringLiteral("AddChartToCanvasSheet"), QStringLiteral("Add"),
            [this]() -> QString {
                if (!chart || !chart->canvasLink())
                    return QStringLiteral("the chart is not on the canvas");
                return tabs().selectedTab() ? QStringLiteral("the canvas does not show") : QString();
            },
            true},
        {QStringLiteral("The advisory's sheet (values that mean no value in \"city\")"), inTab,
            advisorySheetOpened(),
            QStringLiteral("AdvisorySheet"), QStringLiteral("the fix"), oneStep},
        {QStringLiteral("Missing descriptions (no model to ask: Edit Descriptions)"), inTab,
            missingDescriptionsOpened(),
            QStringLiteral("MissingDescriptionsSheet"), QStringLiteral("Edit Descriptions"),
            [this]() -> QString {
                const DocumentTabBarItemPtr shown = tabs().selectedTab();
                return shown && shown->id() == DocumentTabBarItem::dictionary(*orders())->id() ? QString()
                                                                                             : QStringLiteral("Orders' dictionary does not show");
            }},
        {QStringLiteral("Missing descriptions (a model set up: Generate Descriptions)"), QStringLiteral("the Orders tab, intelligence on"),
            [this, missingWithModel = missingDescriptionsOpened()] {
                intelligenceOn(true);
                heldRequests.clear();
                missingWithModel();
            },
            QStringLiteral("MissingDescriptionsSheet"), QStringLiteral("Generate Descriptions"),
            // Orders' dictionary shows, generating (its button now Cancel),
            // and the model was asked.
            [this]() -> QString {
                const DocumentTabBarItemPtr shown = tabs().selectedTab();
                if (!shown || shown->id() != DocumentTabBarItem::dictionary(*orders())->id())
                    return QStringLiteral("Orders' dictionary does not show");
                DictionaryPageView* page = shownDictionary();
                if (!page || !page->generation() || !page->generation()->isGeneratingMissing())
                    return QStringLiteral("the dictionary generates nothing");
                if (page->generateButton()->text() != u"Cancel")
                    return QStringLiteral("the dictionary's button reads \"%1\"").arg(page->generateButton()->text());
                return heldRequests.empty() ? QStringLiteral("nothing was asked of the model") : QString();
            },
            false,
            [this] {
                if (DictionaryPageView* page = shownDictionary(); page && page->generation() && page->generation()->isGenerating())
                    page->generation()->cancelGeneration();
                intelligenceOn(false);
            }},
        {QStringLiteral("The profile's cases (View Profile Cases…)"), QStringLiteral("Orders' profile, its cases run"),
            [this] { profileSheetOpened(QStringLiteral("View Profile Cases…"), QStringLiteral("ProfileCasesSheet")); },
            QStringLiteral("ProfileCasesSheet"), QStringLiteral("Done"), {}},
        {QStringLiteral("The profile's case selection (Choose Cases…)"), QStringLiteral("Orders' profile, its cases run"),
            [this] {
                profileSheetOpened(QStringLiteral("Choose Cases…"), QStringLiteral("ProfileCaseSelectionSheet"));
                profileRuns = 0;
            },
            QStringLiteral("ProfileCaseSelectionSheet"), QStringLiteral("Profile"),
            [this]() -> QString { return profileRuns > 0 ? QString() : QStringLiteral("no profile run"); }},
        // One step a part of "n/a" (its separator the sheet's first guess).
        {QStringLiteral("Split Column (\"city\")"), inTab, openedBy(start, QKeySequence(Qt::CTRL | Qt::Key_QuoteDbl), QStringLiteral("SplitColumnSheet")),
            QStringLiteral("SplitColumnSheet"), QStringLiteral("Split"),
            [this]() -> QString { return lastStep<CustomColumnTransform>() ? QString() : QStringLiteral("no column of a part"); }, true},
        // The lists keep Return for the drags' moves (a column to Group By):
        // Return presses Group from the search field and from Group itself.
        {QStringLiteral("Group By (\"city\" grouped, \"amount\" aggregated; the search field with the keyboard)"), withAmount,
            groupBySheetWith([] { return qobject_cast<QLineEdit*>(keyboard()) != nullptr; }), QStringLiteral("GroupBySheet"), QStringLiteral("Group"),
            grouped},
        {QStringLiteral("Group By (\"city\" grouped, \"amount\" aggregated; Group with the keyboard, Return and not Space)"), withAmount,
            groupBySheetWith([] {
                auto* button = qobject_cast<QPushButton*>(keyboard());
                return button && button->isDefault();
            }),
            QStringLiteral("GroupBySheet"), QStringLiteral("Group"), grouped},
        {QStringLiteral("Join"), twoChosen, openedBy(both, QKeySequence(Qt::CTRL | Qt::Key_J), QStringLiteral("JoinSheet")),
            QStringLiteral("JoinSheet"), QStringLiteral("Join"), aNewFrame},
        {QStringLiteral("Union"), twoChosen, openedBy(both, QKeySequence(Qt::CTRL | Qt::Key_U), QStringLiteral("UnionSheet")),
            QStringLiteral("UnionSheet"), QStringLiteral("Union"), aNewFrame},
        {QStringLiteral("Merge values (\"Paris\" and \"Oslo\" of \"city\", \"Europe\" typed)"), inTab,
            requested<MergeValuesItem>([this] {
                MergeValuesItem item;
                item.frameId = orders()->id();
                item.columnName = "city";
                item.columnType = CastableType::String();
                item.values = std::vector<OptionalDatabaseValue>{AnyDatabaseValue("Paris"), AnyDatabaseValue("Oslo")};
                return item;
            }, QStringLiteral("MergeValuesSheet"), [](QWidget&) { typeOver(QStringLiteral("Europe")); }),
            QStringLiteral("MergeValuesSheet"), QStringLiteral("Merge"),
            // Typed where the sheet put the keyboard: its value field.
            [this]() -> QString {
                const auto* step = lastStep<MergeValuesTransform>();
                if (!step)
                    return QStringLiteral("no merge step");
                return step->toValue && step->toValue->toString() == "Europe" ? QString() : QStringLiteral("merged into another value");
            },
            true},
        {QStringLiteral("Sort By (\"city\")"), inTab, openedBy(start, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), QStringLiteral("SortBySheet")),
            QStringLiteral("SortBySheet"), QStringLiteral("Sort"),
            [this]() -> QString { return lastStep<SortTransform>() ? QString() : QStringLiteral("no sort step"); }},
    };

    std::vector<KeyRow> rows;
    for (const SheetCase& sheet : sheets) {
        const QString objectName = sheet.objectName;
        const auto gone = [objectName]() -> QString {
            return shownNamed(objectName) ? QStringLiteral("the sheet stays, %1 has the keyboard").arg(named(keyboard())) : QString();
        };
        // What stopped the sheet's keys before they were pressed: the sheet
        // not shown with the keyboard, or its default button disabled.
        const auto notReady = std::make_shared<QString>();
        const auto open = [open = sheet.open, objectName, notReady, inField = sheet.opensInItsField] {
            open();
            *notReady = showsWithTheKeyboard(objectName);
            if (notReady->isEmpty() && inField && !qobject_cast<QLineEdit*>(keyboard()))
                *notReady = QStringLiteral("the sheet opened with %1 holding the keyboard, not its field").arg(named(keyboard()));
            if (notReady->isEmpty())
                if (QPushButton* button = defaultButton(shownNamed(objectName)); !button || !button->isEnabled())
                    *notReady = QStringLiteral("the sheet opened without an enabled default button");
        };
        const auto applied = sheet.applied;
        const auto tidy = [this, tidy = sheet.tidy] {
            if (tidy)
                tidy();
            undoAll();
        };
        rows.push_back({QStringLiteral("%1: Return presses %2").arg(sheet.name, sheet.button), sheet.state, open, QKeySequence(Qt::Key_Return), {}, {},
            [gone, applied, notReady]() -> QString {
                if (!notReady->isEmpty())
                    return *notReady;
                const QString stays = gone();
                return stays.isEmpty() && applied ? applied() : stays;
            },
            tidy});
        rows.push_back({QStringLiteral("%1: Escape cancels").arg(sheet.name), sheet.state, open, QKeySequence(Qt::Key_Escape), {}, {},
            [this, gone, applied, notReady]() -> QString {
                if (!notReady->isEmpty())
                    return *notReady;
                if (const QString stays = gone(); !stays.isEmpty())
                    return stays;
                if (steps() != 0 || document->frames().size() != 2 || hasColumn("name"))
                    return QStringLiteral("Escape changed the project");
                return applied && applied().isEmpty() ? QStringLiteral("what the sheet does was done") : QString();
            },
            tidy, 3000});
    }
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");
    screenshot("1-sheets");
}

// The sheets a frame's views open (a paste, a menu entry, a header's
// button, an advisory, the lightning filter's key), each opened as a person
// opens it: Tab walks every control it shows, each stop visibly focused,
// Shift+Tab the reverse, then Escape closes it.
TEST_F(SheetKeys, TheSheetsTabChains)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    struct Walked {
        QString name;
        std::function<void()> open;
        // The sheet once open (none: it did not show).
        std::function<QWidget*()> shown;
        std::function<void()> tidy;
    };
    const auto byName = [](QString objectName) { return [objectName] { return shownNamed(objectName); }; };
    const auto undo = [this] { undoAll(); };
    const std::vector<Walked> sheets{
        {QStringLiteral("Insert Columns (a paste of Customers' \"name\")"), insertColumnsOpened(), byName(QStringLiteral("InsertColumnsSheet")), undo},
        {QStringLiteral("Impute null values (\"city\")"), imputeOpened(), byName(QStringLiteral("ImputeNullValuesSheet")), undo},
        {QStringLiteral("Add Percentile (the histogram's options of \"amount\")"), [this] { percentileDialogOpened(); },
            byName(QStringLiteral("PercentileDialog")), undo},
        {QStringLiteral("the profile's cases (View Profile Cases…)"),
            [this] { profileSheetOpened(QStringLiteral("View Profile Cases…"), QStringLiteral("ProfileCasesSheet")); },
            byName(QStringLiteral("ProfileCasesSheet")), undo},
        {QStringLiteral("the profile's case selection (Choose Cases…)"),
            [this] { profileSheetOpened(QStringLiteral("Choose Cases…"), QStringLiteral("ProfileCaseSelectionSheet")); },
            byName(QStringLiteral("ProfileCaseSelectionSheet")), undo},
        {QStringLiteral("Add to Canvas (a chart of Orders)"), [this] { addChartSheetOpened(); }, byName(QStringLiteral("AddChartToCanvasSheet")), undo},
        {QStringLiteral("the advisory's sheet (values that mean no value in \"city\")"), advisorySheetOpened(), byName(QStringLiteral("AdvisorySheet")),
            undo},
        {QStringLiteral("missing descriptions"), missingDescriptionsOpened(), byName(QStringLiteral("MissingDescriptionsSheet")), undo},
        {QStringLiteral("the lightning filter (File › Lightning Filter…, intelligence on)"), [this] { lightningFilterWith(QString()); },
            [] { return static_cast<QWidget*>(visibleTopLevel<LightningFilterPanel>()); },
            [this] {
                if (LightningFilterPanel* panel = visibleTopLevel<LightningFilterPanel>())
                    panel->dismiss();
                intelligenceOn(false);
                undoAll();
            }},
    };
    QStringList faults;
    for (const Walked& sheet : sheets) {
        sheet.open();
        QWidget* shown = sheet.shown();
        if (!shown || !keyboard() || keyboard()->window() != shown->window()) {
            faults << QStringLiteral("%1: does not show with the keyboard (%2 has it)").arg(sheet.name, sweep::named(keyboard()));
            sheet.tidy();
            continue;
        }
        for (const QString& fault : sweep::tabChainFaults(shown->window(), {}, shown))
            faults << QStringLiteral("%1: %2").arg(sheet.name, fault);
        if (const QString open = escapeLeavesOpen(shown->window()); !open.isEmpty())
            faults << QStringLiteral("%1: %2").arg(sheet.name, open);
        sheet.tidy();
    }
    EXPECT_EQ(lines(faults), "");
    screenshot("3-sheets-tab-chains");
}

// The frame's filter windows (Show Filters, then Alt+Down on the chosen
// column): the text filter's search applies with Return; a date field and
// the range slider's fields commit what was typed with Return (which also
// applies, Apply being the window's default button) and with Tab (which
// moves on and leaves Apply to the person); the readings a date field lists
// for what was typed are walked with Down and Up, one taken with Return
// (which the list keeps from Apply) and the list closed with Escape, the
// window and the typed text staying.
TEST_F(SheetKeys, TheFilterWindowsKeys)
{
    ASSERT_NO_FATAL_FAILURE(openProject());
    const auto tidy = [this] { noFilters(); };
    const auto typedIn = [this](int column, QString mode, std::function<QWidget*(FilterPanelMainView&)> field, QString text) {
        return [this, column, mode, field, text] {
            FilterPanelMainView* panel = filterWindowOf(column, mode);
            QWidget* target = panel ? field(*panel) : nullptr;
            if (!target)
                return;
            target->setFocus(Qt::TabFocusReason);
            settle();
            typeOver(text);
            settle();
        };
    };
    const auto dateView = [](FilterPanelMainView& panel) { return dynamic_cast<DateFilterView*>(panel.currentFilterView()); };
    const auto sliderOf = [](FilterPanelMainView& panel) -> RangeSliderControl* {
        auto* view = dynamic_cast<NumberFilterView*>(panel.currentFilterView());
        return view ? view->rangeSlider() : nullptr;
    };
    const auto exactDay = [dateView](FilterPanelMainView& panel) -> QWidget* {
        DateFilterView* view = dateView(panel);
        return view ? view->exactField()->textField() : nullptr;
    };
    const auto lowerAmount = [sliderOf](FilterPanelMainView& panel) -> QWidget* {
        RangeSliderControl* slider = sliderOf(panel);
        return slider ? slider->lowerField() : nullptr;
    };
    const auto exactDayIs = [dateView](QDate wanted) -> QString {
        FilterPanelMainView* panel = shownFilterPanel();
        DateFilterView* view = panel ? dateView(*panel) : nullptr;
        if (!view)
            return QStringLiteral("no date filter shows");
        if (view->exactField()->date() != wanted)
            return QStringLiteral("the field holds %1").arg(view->exactField()->date().toString(Qt::ISODate));
        const QString shown = view->exactField()->textField()->text();
        return shown == wanted.toString(Qt::ISODate) ? QString() : QStringLiteral("the field shows \"%1\"").arg(shown);
    };
    // The readings the date field lists under it, while it lists them.
    const auto readingsOf = [dateView]() -> editor::DateSuggestionPanel* {
        FilterPanelMainView* panel = shownFilterPanel();
        DateFilterView* view = panel ? dateView(*panel) : nullptr;
        editor::DateInputField* field = view ? view->exactField()->textField() : nullptr;
        return field && field->isSuggestionPanelVisible() ? field->suggestionPanel() : nullptr;
    };
    const auto lowerIs = [sliderOf](double wanted) -> QString {
        FilterPanelMainView* panel = shownFilterPanel();
        RangeSliderControl* slider = panel ? sliderOf(*panel) : nullptr;
        if (!slider)
            return QStringLiteral("no range slider shows");
        if (slider->lowerValue() != wanted)
            return QStringLiteral("the slider starts at %1").arg(slider->lowerValue());
        // The field shows the committed value in the slider's own form (10.00).
        const QString shown = slider->lowerField()->text();
        return shown.toDouble() == wanted && shown != QStringLiteral("10") ? QString() : QStringLiteral("the field shows \"%1\"").arg(shown);
    };
    const auto movedOnFrom = [](std::function<QWidget*(FilterPanelMainView&)> field) {
        return [field]() -> QString {
            FilterPanelMainView* panel = shownFilterPanel();
            if (!panel)
                return QStringLiteral("the filter window went");
            QWidget* left = field(*panel);
            if (keyboard() == left || !panel->window()->isAncestorOf(keyboard()))
                return QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            return QString();
        };
    };
    const auto filtered = [this](std::string column) {
        return [this, column]() -> QString {
            return filterOf(column).isEmpty() ? QStringLiteral("Orders has no filter of \"%1\"").arg(QString::fromStdString(column)) : QString();
        };
    };
    const auto notFiltered = [this]() -> QString {
        return orders()->filters().empty() ? QString() : QStringLiteral("Tab applied the filter");
    };
    const auto all = [](std::vector<std::function<QString()>> checks) {
        return [checks]() -> QString {
            for (const auto& check : checks)
                if (const QString seen = check(); !seen.isEmpty())
                    return seen;
            return QString();
        };
    };

    // "3/4/2024" typed in the exact date, which reads as the 4th of March or
    // the 3rd of April: its readings listed, Down pressed `downs` times.
    // What was not so before the key (no list, another row chosen).
    auto readingsNotReady = std::make_shared<QString>();
    const auto readingsListed = [typedIn, exactDay, readingsOf, readingsNotReady](int downs) {
        return [typedIn, exactDay, readingsOf, readingsNotReady, downs] {
            typedIn(4, QStringLiteral("Exact Date"), exactDay, QStringLiteral("3/4/2024"))();
            processEventsUntil([&] { return readingsOf() != nullptr; }, 5000);
            for (int down = 0; down < downs; ++down)
                pressKeys(QKeySequence(Qt::Key_Down));
            settle();
            editor::DateSuggestionPanel* readings = readingsOf();
            *readingsNotReady = !readings ? QStringLiteral("typing listed no readings")
                : readings->selectedRow() != downs ? QStringLiteral("row %1 was chosen before the key").arg(readings->selectedRow())
                                                   : QString();
        };
    };
    const auto readingsReady = [readingsNotReady] { return *readingsNotReady; };
    // The list still shows with `row` chosen, the field keeping what was
    // typed and the keyboard.
    const auto readingChosen = [readingsOf, exactDay, readingsNotReady](int row) {
        return [readingsOf, exactDay, readingsNotReady, row]() -> QString {
            if (!readingsNotReady->isEmpty())
                return *readingsNotReady;
            editor::DateSuggestionPanel* readings = readingsOf();
            if (!readings)
                return QStringLiteral("the readings went");
            if (readings->suggestions().size() < 2)
                return QStringLiteral("only %1 reading").arg(readings->suggestions().size());
            if (readings->selectedRow() != row)
                return QStringLiteral("row %1 is chosen").arg(readings->selectedRow());
            auto* field = qobject_cast<QLineEdit*>(exactDay(*shownFilterPanel()));
            if (field->text() != u"3/4/2024")
                return QStringLiteral("the field holds \"%1\"").arg(field->text());
            return keyboard() == field ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
        };
    };
    const auto cityView = [] {
        FilterPanelMainView* panel = shownFilterPanel();
        return panel ? dynamic_cast<StringFilterView*>(panel->currentFilterView()) : nullptr;
    };
    const auto cityTyped = [this, cityView] {
        filterWindowOf(1, QStringLiteral("Text"));
        StringFilterView* view = cityView();
        if (!view)
            return;
        processEventsUntil([&] { return keyboard() == view->equalField()->editor(); }, 5000);
        typeOver(QStringLiteral("Lima"));
        settle();
    };

    // The list filter field where a sheet uses it: Group By's search, Tab
    // from the sheet's list to it, `typed` there.
    const auto groupBySearch = [] {
        auto* sheet = qobject_cast<GroupBySheet*>(shownNamed(QStringLiteral("GroupBySheet")));
        return sheet ? sheet->filterField() : nullptr;
    };
    const auto searchTyped = [this, groupBySearch](QString typed, bool thenReturn) {
        return [this, groupBySearch, typed, thenReturn] {
            ordersTab();
            pressKeys(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
            if (!waitForSheet(QStringLiteral("GroupBySheet"), false))
                return;
            FilterField* field = groupBySearch();
            for (int step = 0; field && step < 20 && keyboard() != field->textField(); ++step)
                (void)tabStep(true);
            type(keyboard(), typed);
            if (thenReturn) {
                pressKeys(QKeySequence(Qt::Key_Return));
                processEventsUntil([&] { return !field->filterState().filters.empty(); }, 5000);
                // A delete key press only removes a token once the field has been empty a moment.
                QTest::qWait(FilterTextField::emptyDelayMs * 2);
            }
            settle();
        };
    };
    const auto tokensAre = [groupBySearch](QStringList wanted) {
        return [groupBySearch, wanted]() -> QString {
            FilterField* field = groupBySearch();
            if (!field)
                return QStringLiteral("the sheet went");
            QStringList shown;
            for (const Filter& token : field->filterState().filters)
                shown << token.value;
            if (shown != wanted)
                return QStringLiteral("tokens: %1").arg(shown.join(u", "));
            if (!field->filterState().value.isEmpty())
                return QStringLiteral("the field keeps \"%1\"").arg(field->filterState().value);
            return keyboard() == field->textField() ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
        };
    };
    const auto closeGroupBy = [this] {
        escapeFrom(QStringLiteral("GroupBySheet"));
        undoAll();
    };

    // What must not happen is given the time it would take.
    const auto aMoment = [] { QTest::qWait(700); };
    const auto lightningShown = [] { return visibleTopLevel<LightningFilterPanel>(); };
    const auto lightningClosed = [this] {
        if (LightningFilterPanel* panel = visibleTopLevel<LightningFilterPanel>())
            panel->dismiss();
        intelligenceOn(false);
        undoAll();
    };
    const QString sentence = QStringLiteral("File › Lightning Filter… (intelligence on), \"rows in Lima\" typed");

    const std::vector<KeyRow> rows{
        {QStringLiteral("lightning filter: Return sends the typed sentence"), sentence, [this] { lightningFilterWith(QStringLiteral("rows in Lima")); },
            QKeySequence(Qt::Key_Return), {}, {},
            [this, lightningShown]() -> QString {
                LightningFilterPanel* panel = lightningShown();
                if (!panel)
                    return QStringLiteral("the panel went");
                if (!panel->isProcessing() || !panel->spinner()->isVisible())
                    return QStringLiteral("no run shows");
                return heldRequests.empty() ? QStringLiteral("nothing was asked of the model") : QString();
            },
            lightningClosed},
        {QStringLiteral("lightning filter: Return on spaces alone sends nothing"), QStringLiteral("the lightning filter open, two spaces typed"),
            [this] { lightningFilterWith(QStringLiteral("  ")); }, QKeySequence(Qt::Key_Return), {}, aMoment,
            [lightningShown]() -> QString {
                LightningFilterPanel* panel = lightningShown();
                if (!panel)
                    return QStringLiteral("the panel went");
                return panel->isProcessing() ? QStringLiteral("a run started") : QString();
            },
            lightningClosed},
        {QStringLiteral("lightning filter: Escape closes it"), sentence, [this] { lightningFilterWith(QStringLiteral("rows in Lima")); },
            QKeySequence(Qt::Key_Escape), {}, {},
            [lightningShown]() -> QString { return lightningShown() ? QStringLiteral("the panel stays") : QString(); }, lightningClosed},
        {QStringLiteral("lightning filter: Escape during a run closes it"), QStringLiteral("the lightning filter sent \"rows in Lima\", waiting for the model"),
            [this, lightningShown] {
                lightningFilterWith(QStringLiteral("rows in Lima"));
                pressKeys(QKeySequence(Qt::Key_Return));
                processEventsUntil([&] { return lightningShown() && lightningShown()->isProcessing(); }, 10000);
            },
            QKeySequence(Qt::Key_Escape), {}, {},
            [lightningShown]() -> QString { return lightningShown() ? QStringLiteral("the panel stays") : QString(); }, lightningClosed},
        {QStringLiteral("list filter field (Group By's search): Return makes the typed text a token"),
            QStringLiteral("Group By open, \"ci\" typed in its search"), searchTyped(QStringLiteral("ci"), false), QKeySequence(Qt::Key_Return), {}, {},
            tokensAre({QStringLiteral("ci")}), closeGroupBy},
        {QStringLiteral("list filter field (Group By's search): Backspace on the empty field removes the last token"),
            QStringLiteral("Group By open, the token \"ci\" made with Return"), searchTyped(QStringLiteral("ci"), true), QKeySequence(Qt::Key_Backspace), {}, {},
            tokensAre({}), closeGroupBy},
        {QStringLiteral("text filter: Return in the search picks the typed value"), QStringLiteral("the filter of \"city\" (Text), \"Lima\" typed"),
            cityTyped, QKeySequence(Qt::Key_Return), {}, aMoment,
            [this, cityView]() -> QString {
                StringFilterView* view = cityView();
                if (!view)
                    return QStringLiteral("no text filter shows");
                if (view->equalField()->tokens() != QStringList{QStringLiteral("Lima")})
                    return QStringLiteral("the field holds \"%1\"").arg(view->equalField()->tokens().join(u", "));
                if (!shownFilterPanel()->applyButton()->isEnabled())
                    return QStringLiteral("Apply is disabled");
                return orders()->filters().empty() ? QString() : QStringLiteral("the filter was applied at once");
            },
            tidy},
        {QStringLiteral("text filter: Return again, on the emptied search, applies the value"), QStringLiteral("the filter of \"city\" (Text), \"Lima\" picked with Return"),
            [cityTyped, cityView] {
                cityTyped();
                pressKeys(QKeySequence(Qt::Key_Return));
                processEventsUntil([&] { return cityView() && !cityView()->equalField()->tokens().isEmpty(); }, 5000);
            },
            QKeySequence(Qt::Key_Return), {}, {}, filtered("city"), tidy},
        {QStringLiteral("date field: Return commits the typed date"), QStringLiteral("the filter of \"day\" (Exact Date), 2024-03-05 typed"),
            typedIn(4, QStringLiteral("Exact Date"), exactDay, QStringLiteral("2024-03-05")), QKeySequence(Qt::Key_Return), {}, {},
            [exactDayIs] { return exactDayIs(QDate(2024, 3, 5)); }, tidy},
        {QStringLiteral("date field: Return again, on the committed date, applies it"), QStringLiteral("the filter of \"day\" (Exact Date), 2024-03-05 typed and Return"),
            [typedIn, exactDay, exactDayIs] {
                typedIn(4, QStringLiteral("Exact Date"), exactDay, QStringLiteral("2024-03-05"))();
                pressKeys(QKeySequence(Qt::Key_Return));
                processEventsUntil([&] { return exactDayIs(QDate(2024, 3, 5)).isEmpty(); }, 5000);
            },
            QKeySequence(Qt::Key_Return), {}, {}, filtered("day"), tidy},
        {QStringLiteral("date field: Tab commits the typed date and moves on"), QStringLiteral("the filter of \"day\" (Exact Date), 2024-03-07 typed"),
            typedIn(4, QStringLiteral("Exact Date"), exactDay, QStringLiteral("2024-03-07")), QKeySequence(Qt::Key_Tab), {}, aMoment,
            all({[exactDayIs] { return exactDayIs(QDate(2024, 3, 7)); }, movedOnFrom(exactDay), notFiltered}), tidy},
        {QStringLiteral("date field's readings: Down chooses the next"), QStringLiteral("the filter of \"day\" (Exact Date), 3/4/2024 typed, its readings listed"),
            readingsListed(0), QKeySequence(Qt::Key_Down), {}, {}, readingChosen(1), tidy},
        {QStringLiteral("date field's readings: Up chooses the one above"), QStringLiteral("the filter of \"day\" (Exact Date), 3/4/2024 typed, the second reading chosen"),
            readingsListed(1), QKeySequence(Qt::Key_Up), {}, {}, readingChosen(0), tidy},
        {QStringLiteral("date field's readings: Return takes the chosen one"), QStringLiteral("the filter of \"day\" (Exact Date), 3/4/2024 typed, the second reading (3 April) chosen"),
            readingsListed(1), QKeySequence(Qt::Key_Return), {}, aMoment,
            all({readingsReady, [readingsOf]() -> QString { return readingsOf() ? QStringLiteral("the readings stay") : QString(); },
                [exactDayIs] { return exactDayIs(QDate(2024, 4, 3)); },
                [dateView]() -> QString {
                    // The filter the window's Apply would set is that day's.
                    DateFilterView* view = dateView(*shownFilterPanel());
                    const std::optional<FilterRule> rule = view->currentRule();
                    const std::optional<FilterRule> wanted = exactDateRule("day", CastableTypeId::Date, QDate(2024, 4, 3));
                    return rule && wanted && rule->summary() == wanted->summary()
                        ? QString()
                        : QStringLiteral("the filter reads \"%1\"").arg(rule ? QString::fromStdString(rule->summary()) : QString());
                },
                [exactDay]() -> QString {
                    QWidget* field = exactDay(*shownFilterPanel());
                    return keyboard() == field ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
                },
                // The list took the key: the window's default button did not.
                notFiltered}),
            tidy},
        {QStringLiteral("date field's readings: Escape closes them, keeping the typed text"),
            QStringLiteral("the filter of \"day\" (Exact Date), 3/4/2024 typed, its readings listed"), readingsListed(0), QKeySequence(Qt::Key_Escape), {},
            aMoment,
            [readingsOf, exactDay, readingsReady]() -> QString {
                if (const QString notReady = readingsReady(); !notReady.isEmpty())
                    return notReady;
                if (readingsOf())
                    return QStringLiteral("the readings stay");
                FilterPanelMainView* panel = shownFilterPanel();
                if (!panel)
                    return QStringLiteral("the filter window went");
                auto* field = qobject_cast<QLineEdit*>(exactDay(*panel));
                if (field->text() != u"3/4/2024")
                    return QStringLiteral("the field holds \"%1\"").arg(field->text());
                return keyboard() == field ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
            },
            tidy},
        {QStringLiteral("range slider: Return in the lower field commits it and applies"), QStringLiteral("the filter of \"amount\" (Range), 10 typed as its lower end"),
            typedIn(2, QStringLiteral("Range"), lowerAmount, QStringLiteral("10")), QKeySequence(Qt::Key_Return), {}, {},
            all({[lowerIs] { return lowerIs(10); }, filtered("amount")}), tidy},
        {QStringLiteral("range slider: Tab from the lower field commits it and moves on"), QStringLiteral("the filter of \"amount\" (Range), 10 typed as its lower end"),
            typedIn(2, QStringLiteral("Range"), lowerAmount, QStringLiteral("10")), QKeySequence(Qt::Key_Tab), {}, aMoment,
            all({[lowerIs] { return lowerIs(10); }, movedOnFrom(lowerAmount), notFiltered}), tidy},
    };
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");
    screenshot("2-filter-windows");
}

} // namespace
} // namespace vorn
