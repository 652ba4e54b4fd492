// The frame views' doors through the whole application on a virtual X
// display (xvfb-run, QT_QPA_PLATFORM=xcb), each reached as a person reaches
// it — a key, a menu of the menu bar, a tab's or a card's menu, a click:
//
//   doors   Ctrl+Shift+F shows and hides the titles' filter buttons and the
//           Frame menu names what it will do; Space and the column menu's
//           Show Details show a column's quick look; the tab's menu copies the frame, drops its duplicates and
//           opens its chart; in the distributions a click expands a compact
//           chart and its footer collapses it, Column › Split... serves the
//           selected card, the card's menu copies its column and opens the
//           profile, and the value table's NULL row opens Impute Null
//           Values..., whose Return is one step;
//   faults  counts read grouped in the footer and the record limits; a
//           query naming a frame by its plain name shows its whole error
//           under the text and loses it at the next key, and chosen from
//           the completions the name becomes its pill; Sort... opens at its
//           own size and, reopened, shows the frame's sort; Create New Frame
//           shows its title and field whole; the Canvas tab leaves the next
//           tab's label alone; the application's own log names no other
//           platform and says nothing at the default level about accounts;
//   lines   a CSV with three bad lines: its advisory lists each line and
//           offers no Resolve that does nothing;
//   remembered  a description typed in one project's dictionary is there
//           for the same file opened in the next project;
//   charts  as root without the sandbox switch, the window says once why
//           charts are blank and what to do.
//
// Any Qt warning fails the road (the widget-test main); screens are saved to
// VORN_SCREENSHOTS (frame-views-road-*.png).

#include "PipelineTestSupport.h"
#include "RoadFixture.h"
#include "TableGridInput.h"

#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryBars.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/ChangeHistoryViews/GraphCanvasView.h"
#include "VornTrevani/ChangeHistory/ChangeHistoryEditor.h"
#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/DictionaryViews/AdvisoryCenterView.h"
#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnFooterChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/ExplorationViews/ExplorationPage.h"
#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderButton.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderViewPicker.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/SidebarViews/SidebarView.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"
#include "VornTrevani/TableGridViews/TableGridPolicy.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/TabsViews/EditorTabBarLeadingAccessories.h"
#include "VornTrevani/TabsViews/EditorTabView.h"
#include "VornTrevani/TransformSheetsViews/ImputeNullValuesSheet.h"
#include "VornTrevani/TransformSheetsViews/SortBySheet.h"
#include "VornTrevani/TransformSheetsViews/SplitColumnSheet.h"
#include "VornTrevani/WindowViews/DocumentBodyView.h"
#include "VornTrevani/ControlsViews/DatabaseValueInput.h"

#include "VornCharts/Views/ChartWebEngine.h"
#include "VornEditor/Views/AutocompletePanel.h"
#include "VornEditor/Views/PillTextStorage.h"
#include "VornEditor/Views/PillTextView.h"
#include "VornEditor/Views/VornEditorView.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <mutex>
#include <unistd.h>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int timeoutMs = 120000;
constexpr int uiTimeoutMs = 10000;
constexpr int rows = 1500;

// id, city (five names, none every seventh row), amount (none every tenth
// row), paid.
QByteArray salesCsv()
{
    static const char* cities[] = {"Rome", "Oslo", "Lima", "Kyiv", "Pune"};
    QByteArray text = "id,city,amount,paid\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + "," + (i % 7 == 0 ? "" : cities[i % 5]) + ","
            + (i % 10 == 0 ? QByteArray() : QByteArray::number(i % 97) + ".5") + "," + (i % 3 ? "true" : "false") + "\n";
    return text;
}

// What the application's own categories said while the road ran.
struct LoggedLine {
    QtMsgType type;
    QByteArray category;
    QString message;
};

class FrameViewsRoad : public RoadFixture {
protected:
    FrameViewsRoad()
        : RoadFixture(QStringLiteral("frame-views-road"), true)
    {
    }

    void shot(const char* stage, QWidget* extra = nullptr) { screenshot(extra ? extra : window.data(), stage, window); }

    // Opens `name` (written with `text`) as a user's drop does, in a window
    // of its own; returns once the frame's first rows show.
    void open(const QString& name, const QByteArray& text)
    {
        const QString path = writeTestFile(home, name, text);
        if (!launched) {
            application->launch({});
            launched = true;
        }
        const size_t before = application->appController().documents().size();
        openDroppedURLs({QUrl::fromLocalFile(path)}, nullptr, application->appController());
        ASSERT_TRUE(processEventsUntil(
            [&] {
                if (application->appController().documents().size() <= before)
                    return false;
                document = application->appController().documents().back();
                window = qobject_cast<QMainWindow*>(document->window() ? document->window()->windowWidget() : nullptr);
                return window && window->isVisible() && !document->frames().empty() && window->findChild<TableGrid*>();
            },
            timeoutMs));
        frame = document->frames().front();
        window->resize(1400, 900);
        window->move(0, 0);
        activate();
        ASSERT_TRUE(processEventsUntil(
            [&] { return frame->state()->schema && frame->state()->shape && !frame->state()->isLoadingPreview; }, timeoutMs));
    }

    // Without a window manager nobody gives the window the keyboard back
    // when a sheet or a popup goes; a desktop does.
    void activate()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
        drainEvents();
    }

    DataFrameView& frameView() const
    {
        for (DataFrameView* view : window->findChildren<DataFrameView*>())
            if (view->isVisible())
                return *view;
        return *window->findChild<DataFrameView*>();
    }
    TableGrid& grid() const { return *frameView().findChild<TableGrid*>(); }
    size_t steps() const { return frame->flowDataFrame()->transforms().size(); }

    int64_t columnIndex(const std::string& name) const
    {
        const auto& columns = frame->state()->schema->columns;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == name)
                return int64_t(i);
        return -1;
    }
    QPoint headerPoint(int64_t column) { return columnTitlePoint(grid(), column); }

    // The entry `title` of the menu bar's menu `menuTitle`, validated as the
    // menu validates it when it opens.
    QAction* menuEntry(const QString& menuTitle, const QString& title)
    {
        for (QAction* top : window->menuBar()->actions())
            if (top->menu() && top->text().remove(u'&') == menuTitle) {
                emit top->menu()->aboutToShow();
                for (QAction* item : top->menu()->actions())
                    if (item->text().remove(u'&') == title || item->objectName() == title)
                        return item;
            }
        return nullptr;
    }

    // Walks the open menu `menu` along `path` with the keys.
    void choosePath(QMenu* menu, const QStringList& path)
    {
        ASSERT_TRUE(menu) << "no menu opened";
        for (const QString& title : path) {
            ASSERT_TRUE(chooseWithKeys(menu, title)) << title.toStdString();
            if (title != path.back()) {
                menu = openedPopup(uiTimeoutMs, menu);
                ASSERT_TRUE(menu) << "no submenu for " << title.toStdString();
            }
        }
        ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, uiTimeoutMs));
    }

    EditorTabView* tabNamed(const QString& name) const
    {
        for (EditorTabView* tab : window->findChildren<EditorTabView*>())
            if (tab->isVisible() && tab->item()->name() == name)
                return tab;
        return nullptr;
    }

    // A right click on the tab `name`, then `path` in its menu. The tab's
    // menu runs its own loop until it closes: the keys are pressed from
    // inside that loop.
    void chooseInTabMenu(const QString& name, const QStringList& path)
    {
        EditorTabView* tab = tabNamed(name);
        ASSERT_TRUE(tab) << "no tab " << name.toStdString();
        bool chosen = false;
        bool walked = false;
        QTimer::singleShot(0, [&] {
            QMenu* menu = openedPopup(uiTimeoutMs);
            for (const QString& title : path) {
                if (!menu || !chooseWithKeys(menu, title))
                    break;
                if (title == path.back())
                    chosen = true;
                else
                    menu = openedPopup(uiTimeoutMs, menu);
            }
            if (!chosen && QApplication::activePopupWidget())
                QApplication::activePopupWidget()->close();
            walked = true;
        });
        click(tab, tab->rect().center(), Qt::RightButton);
        ASSERT_TRUE(processEventsUntil([&] { return walked; }, uiTimeoutMs));
        ASSERT_TRUE(chosen) << "the tab's menu has no " << path.join(QStringLiteral(" > ")).toStdString();
        ASSERT_TRUE(processEventsUntil([] { return !QApplication::activePopupWidget(); }, uiTimeoutMs));
    }

    void chooseInColumnMenu(int64_t column, const QStringList& path) { vorn::test::chooseInColumnMenu(grid(), column, path); }

    template <class Dialog>
    Dialog* dialogOnScreen()
    {
        Dialog* dialog = nullptr;
        EXPECT_TRUE(processEventsUntil(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* candidate = qobject_cast<Dialog*>(widget); candidate && candidate->isVisible())
                        dialog = candidate;
                return dialog != nullptr;
            },
            uiTimeoutMs));
        return dialog;
    }

    // One Ctrl+Z in the grid restores `before` steps.
    void undoTo(size_t before)
    {
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview; }, timeoutMs));
        grid().setFocus();
        press(&grid(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil([&] { return steps() == before; }, uiTimeoutMs)) << "one undo takes the step back";
    }

    DataFrameDistributions* showDistributions()
    {
        click(frameView().header()->viewPicker()->distributionsImageButton()->button());
        DataFrameDistributions* distributions = nullptr;
        EXPECT_TRUE(processEventsUntil(
            [&] {
                distributions = frameView().findChild<DataFrameDistributions*>();
                if (!distributions || !distributions->isVisible() || distributions->items().size() != 4)
                    return false;
                for (DistributionColumnItem* card : distributions->items())
                    if (!card->valueModel()->reader())
                        return false;
                return true;
            },
            timeoutMs))
            << "every card with its values";
        return distributions;
    }

    QPointer<QMainWindow> window;
    Document* document = nullptr;
    std::shared_ptr<DataFrame> frame;
    bool launched = false;
};

TEST_F(FrameViewsRoad, EveryDoorOfTheFrameViewsOpens)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("sales.csv"), salesCsv()));
    shot("1-opened");

    // --- Ctrl+Shift+F: the titles carry their filter buttons; the Frame menu says Hide Filters.
    QAction* filters = menuEntry(QStringLiteral("Frame"), QStringLiteral("FrameMenuToggleFiltersMenuButton"));
    ASSERT_TRUE(filters && filters->isEnabled());
    EXPECT_EQ(withoutAcceleratorLetter(filters->text()), QStringLiteral("Show Filters"));
    EXPECT_FALSE(grid().policy()->headerAccessory(grid(), 0)) << "no filter buttons yet";
    grid().setFocus();
    press(&grid(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->showFilters; }, uiTimeoutMs));
    EXPECT_TRUE(grid().policy()->headerAccessory(grid(), 0)) << "each title has its filter button";
    EXPECT_EQ(withoutAcceleratorLetter(menuEntry(QStringLiteral("Frame"), QStringLiteral("FrameMenuToggleFiltersMenuButton"))->text()),
        QStringLiteral("Hide Filters"));
    shot("2-filters-shown");
    press(&grid(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return !frame->showFilters; }, uiTimeoutMs));

    // --- Space: the selected column's quick look, its name and type.
    const int64_t amount = columnIndex("amount");
    click(grid().columnHeaderView(), headerPoint(amount));
    ASSERT_TRUE(processEventsUntil([&] { return grid().selectedColumnIndexes() == IndexSet {amount}; }, uiTimeoutMs));
    press(&grid(), Qt::Key_Space);
    TableGridHeaderView* header = grid().columnHeaderView();
    ASSERT_TRUE(processEventsUntil([&] { return header->quickLookPopover() && header->quickLookPopover()->isVisible(); }, uiTimeoutMs))
        << "Space shows the quick look";
    QStringList texts;
    for (QLabel* label : header->quickLookPopover()->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("amount"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Double"))) << texts.join(u'|').toStdString();
    shot("3-quick-look", header->quickLookPopover());
    header->closeQuickLook();
    ASSERT_NO_FATAL_FAILURE(activate());
    // The column menu's Show Details opens the same quick look.
    ASSERT_NO_FATAL_FAILURE(chooseInColumnMenu(columnIndex("city"), {QStringLiteral("Show Details")}));
    ASSERT_TRUE(processEventsUntil([&] { return header->quickLookPopover() && header->quickLookPopover()->isVisible(); }, uiTimeoutMs))
        << "Show Details shows the quick look";
    texts.clear();
    for (QLabel* label : header->quickLookPopover()->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("city"))) << texts.join(u'|').toStdString();
    header->closeQuickLook();
    ASSERT_NO_FATAL_FAILURE(activate());

    // --- The tab's menu: Copy puts the frame on the clipboard.
    const QString frameName = QString::fromStdString(frame->name());
    QApplication::clipboard()->clear();
    ASSERT_NO_FATAL_FAILURE(chooseInTabMenu(frameName, {QStringLiteral("Copy")}));
    ASSERT_TRUE(processEventsUntil([] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && !data->formats().isEmpty();
    }, uiTimeoutMs)) << "the frame is on the clipboard";

    // Drop Duplicates › Keep One Occurrence is one step, one undo takes it back.
    size_t before = steps();
    ASSERT_NO_FATAL_FAILURE(chooseInTabMenu(frameName, {QStringLiteral("Drop Duplicates"), QStringLiteral("Keep One Occurrence")}));
    ASSERT_TRUE(processEventsUntil([&] { return steps() == before + 1; }, uiTimeoutMs)) << "the duplicates dropped";
    ASSERT_NO_FATAL_FAILURE(undoTo(before));

    // New Chart opens the frame's chart in a tab of its own.
    ASSERT_NO_FATAL_FAILURE(chooseInTabMenu(frameName, {QStringLiteral("New Chart")}));
    ASSERT_TRUE(processEventsUntil([&] {
        auto* page = window->findChild<ExplorationPage*>();
        return page && page->isVisible();
    }, timeoutMs)) << "the chart tab";
    shot("4-new-chart");
    click(tabNamed(frameName));
    ASSERT_TRUE(processEventsUntil([&] { return frameView().isVisible() && grid().isVisible(); }, uiTimeoutMs));

    // --- The distributions: a click on a compact chart expands it; its footer collapses it.
    DataFrameDistributions* distributions = showDistributions();
    ASSERT_TRUE(distributions);
    DistributionColumnItem& amountCard = *distributions->item("amount");
    DistributionColumnChart& chart = *amountCard.chart();
    EXPECT_FALSE(chart.isExpanded());
    EXPECT_EQ(chart.height(), DistributionColumnChart::collapsedHeight);
    if (chart.expandButton()->isVisible()) {
        click(chart.expandButton());
        ASSERT_TRUE(processEventsUntil([&] { return chart.isExpanded() && chart.height() == DistributionColumnChart::expandedHeight; },
            uiTimeoutMs)) << "the chart grows in place";
        shot("5-expanded");
        click(chart.footerBar()->closeButton());
        ASSERT_TRUE(processEventsUntil([&] { return !chart.isExpanded() && chart.height() == DistributionColumnChart::collapsedHeight; },
            uiTimeoutMs)) << "the footer's button collapses it";
    } else {
        // As root without the sandbox switch there is no chart to expand;
        // the window's note says why (its own road).
        EXPECT_TRUE(window->findChild<DocumentBodyView*>()->chartsUnavailableNote());
    }

    // Column › Split... serves the card that has the keyboard.
    ASSERT_NO_FATAL_FAILURE(activate());
    DistributionColumnItem& cityCard = *distributions->item("city");
    click(cityCard.nameLabel());
    ASSERT_TRUE(processEventsUntil([&] { return cityCard.isSelected(); }, uiTimeoutMs));
    QAction* split = menuEntry(QStringLiteral("Column"), QStringLiteral("Split..."));
    ASSERT_TRUE(split);
    ASSERT_TRUE(split->isEnabled()) << "the distributions have the keyboard";
    split->trigger();
    SplitColumnSheet* splitSheet = dialogOnScreen<SplitColumnSheet>();
    ASSERT_TRUE(splitSheet) << "the split sheet of the selected card's column";
    shot("6-split-from-distributions", splitSheet);
    // Escape may close and delete the sheet before the key press returns.
    const QPointer<SplitColumnSheet> closingSplit(splitSheet);
    press(splitSheet, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !closingSplit || !closingSplit->isVisible(); }, uiTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(activate());

    // The card's menu: Copy puts the column's name on the clipboard; Profile... opens the profile.
    const auto cardMenu = [&](DistributionColumnItem& card, const QStringList& path) {
        QMenu* menu = nullptr;
        for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
            click(card.nameLabel(), card.nameLabel()->rect().center(), Qt::RightButton);
            menu = openedPopup(uiTimeoutMs / 3);
        }
        if (menu)
            shot("7-card-menu", menu);
        choosePath(menu, path);
    };
    QApplication::clipboard()->clear();
    ASSERT_NO_FATAL_FAILURE(cardMenu(cityCard, {QStringLiteral("Copy")}));
    EXPECT_TRUE(processEventsUntil([] { return QApplication::clipboard()->text() == QStringLiteral("city"); }, uiTimeoutMs))
        << QApplication::clipboard()->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(cardMenu(cityCard, {QStringLiteral("Profile...")}));
    ASSERT_TRUE(processEventsUntil([&] {
        const DocumentTabBarItemPtr& selected = tabBarManager(*document)->selectedTab();
        return selected && selected->itemType() == framePageKinds::profile;
    }, timeoutMs)) << "the profile's tab";
    shot("8-profile");
    click(tabNamed(frameName));
    ASSERT_TRUE(processEventsUntil([&] { return frameView().isVisible(); }, uiTimeoutMs));
    distributions = frameView().findChild<DataFrameDistributions*>();
    ASSERT_TRUE(distributions && distributions->isVisible());

    // The value table's NULL row: Impute Null Values... opens its sheet, Return is one step.
    DistributionColumnItem& amountAgain = *distributions->item("amount");
    QTableView* table = amountAgain.valueTable();
    int nullRow = -1;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (table->model()->index(row, 0).data().toString() == QStringLiteral("NULL"))
            nullRow = row;
    ASSERT_GE(nullRow, 0) << "the amounts have NULLs";
    table->scrollTo(table->model()->index(nullRow, 0));
    const QPoint onNull = table->visualRect(table->model()->index(nullRow, 0)).center();
    click(table->viewport(), onNull);
    QMenu* valueMenu = nullptr;
    for (int attempt = 0; attempt < 3 && !valueMenu; ++attempt) {
        click(table->viewport(), onNull, Qt::RightButton);
        valueMenu = openedPopup(uiTimeoutMs / 3);
    }
    ASSERT_TRUE(valueMenu) << "the value table's menu";
    shot("9-null-menu", valueMenu);
    before = steps();
    ASSERT_NO_FATAL_FAILURE(choosePath(valueMenu, {QStringLiteral("Impute Null Values...")}));
    ImputeNullValuesSheet* impute = dialogOnScreen<ImputeNullValuesSheet>();
    ASSERT_TRUE(impute) << "the impute sheet";
    type(impute->valueInput()->lineEdit(), QStringLiteral("0"));
    shot("10-impute", impute);
    press(impute->valueInput()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return steps() == before + 1; }, uiTimeoutMs)) << "the nulls imputed";
    ASSERT_NO_FATAL_FAILURE(undoTo(before));
}

TEST_F(FrameViewsRoad, TheFaultsANewUserMetStayMended)
{
    // The application's own categories, as its log would show them at the
    // default level; every other message goes on to the test's handler.
    static std::mutex mutex;
    static std::vector<LoggedLine> logged;
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const QByteArray category(context.category ? context.category : "");
        // Qt's own complaints about a connection (a null sender or receiver)
        // are the application's faults too.
        if (category.startsWith("com.vorntrevani") || message.startsWith(QStringLiteral("QObject::"))) {
            const std::lock_guard lock(mutex);
            logged.push_back({type, category, message});
            return;
        }
        if (previous)
            previous(type, context, message);
    });
    struct Restore {
        ~Restore() { qInstallMessageHandler(previous); }
    } restore;

    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("sales.csv"), salesCsv()));

    // --- Counts are grouped: the footer and the record limits.
    DataFrameFooterView* footer = frameView().footer();
    ASSERT_TRUE(processEventsUntil([&] { return footer->footerText()->label()->text().startsWith(QStringLiteral("1,500 rows")); },
        uiTimeoutMs)) << footer->footerText()->label()->text().toStdString();
    std::unique_ptr<QMenu> limits(footer->makeRowLimitMenu(window));
    QStringList limitTitles;
    for (QAction* item : limits->actions())
        limitTitles.append(item->text());
    EXPECT_TRUE(limitTitles.filter(QStringLiteral("1,000")).size() > 0) << limitTitles.join(u'|').toStdString();
    EXPECT_TRUE(limitTitles.filter(QRegularExpression(QStringLiteral("\\d{4}"))).isEmpty()) << limitTitles.join(u'|').toStdString();

    // --- A frame named by its plain name: the whole error under the text, gone at the next key.
    click(footer->editorSwitch()->button());
    DataFrameEditorBody* body = frameView().editorArea()->editorBody();
    ASSERT_TRUE(processEventsUntil([&] { return body->isVisible() && body->textView()->hasFocus(); }, timeoutMs));
    type(body->textView(), QStringLiteral("SELECT * FROM ") + QString::fromStdString(frame->name()));
    press(body->textView(), Qt::Key_Escape); // a completion left open
    press(body->textView(), Qt::Key_Return, Qt::ControlModifier);
    QLabel* error = body->runErrorLabel();
    ASSERT_TRUE(processEventsUntil([&] { return error->isVisible() && !error->text().isEmpty(); }, timeoutMs))
        << "the run's error shows";
    EXPECT_FALSE(error->text().contains(QStringLiteral("Did\u2026"))) << error->text().toStdString();
    EXPECT_TRUE(error->text().contains(QString::fromStdString(frame->name()))) << error->text().toStdString();
    const QRect errorArea(error->mapTo(window, QPoint(0, 0)), error->size());
    const QRect textArea(body->textView()->mapTo(window, QPoint(0, 0)), body->textView()->size());
    EXPECT_FALSE(errorArea.intersects(textArea)) << "the message leaves the text readable";
    shot("11-query-error");
    type(body->textView(), QStringLiteral(" "));
    ASSERT_TRUE(processEventsUntil([&] { return !error->isVisible(); }, uiTimeoutMs)) << "the next key clears it";
    press(body->textView(), Qt::Key_A, Qt::ControlModifier);
    press(body->textView(), Qt::Key_Backspace);

    // Chosen from the completions, the frame's name becomes its pill.
    const QString frameName = QString::fromStdString(frame->name());
    type(body->textView(), QStringLiteral("SELECT * FROM ") + frameName.left(3));
    editor::AutocompletePanelView* offered = body->editor()->autocompletePanel()->autocompleteView();
    const auto selectedTitle = [&] {
        const int row = offered->selectedRow();
        return row >= 0 && size_t(row) < offered->suggestions().size() ? offered->suggestions()[size_t(row)].title : QString();
    };
    ASSERT_TRUE(processEventsUntil([&] { return body->editor()->autocompletePanel()->isVisible(); }, uiTimeoutMs))
        << "the completions show";
    for (size_t step = 0; step < offered->suggestions().size() && selectedTitle() != frameName; ++step)
        press(body->textView(), Qt::Key_Down);
    ASSERT_EQ(selectedTitle(), frameName) << "the frame is offered";
    press(body->textView(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return body->textView()->pillTextStorage().hasPills(); }, uiTimeoutMs))
        << "the chosen frame is a pill";
    EXPECT_FALSE(body->textView()->toPlainText().contains(frameName)) << "its name is in the pill, not the text";
    shot("11-frame-pill");
    // Read through its pill, the frame answers the query.
    press(body->textView(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->previewType == PreviewType::Query && frame->state()->shape; }, timeoutMs))
        << error->text().toStdString();
    EXPECT_EQ(frame->state()->shape->nRows, uint64_t(rows));
    EXPECT_FALSE(error->isVisible()) << error->text().toStdString();
    press(body->textView(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->previewType == PreviewType::DataFrame; }, timeoutMs))
        << "Ctrl+K clears the query's preview";
    press(body->textView(), Qt::Key_A, Qt::ControlModifier);
    press(body->textView(), Qt::Key_Backspace);
    click(footer->editorSwitch()->button());
    ASSERT_NO_FATAL_FAILURE(activate());

    // --- Sort...: its own size; reopened, the frame's sort.
    ASSERT_NO_FATAL_FAILURE(chooseInColumnMenu(columnIndex("amount"), {QStringLiteral("Sort"), QStringLiteral("Custom")}));
    SortBySheet* sort = dialogOnScreen<SortBySheet>();
    ASSERT_TRUE(sort && sort->levelList());
    EXPECT_GE(sort->width(), 800);
    EXPECT_LE(sort->width(), 1500);
    EXPECT_EQ(sort->height(), 320);
    click(sort->addButton());
    ASSERT_TRUE(processEventsUntil([&] { return sort->levelList()->count() == 2; }, uiTimeoutMs));
    size_t before = steps();
    click(sort->sortButton());
    ASSERT_TRUE(processEventsUntil([&] { return steps() == before + 1; }, uiTimeoutMs));
    ASSERT_TRUE(processEventsUntil([&] { return !frame->state()->isLoadingPreview; }, timeoutMs));
    ASSERT_NO_FATAL_FAILURE(activate());
    // The column menu left "amount" selected, and Sort By... starts from
    // the selected columns: a click on a cell leaves no column selected.
    // (The first click after a sheet closed may only give the window back
    // its focus: clicked again until the cell is selected.)
    for (int attempt = 0; attempt < 3 && grid().selectedRowIndexes().isEmpty(); ++attempt) {
        click(grid().contentView(), cellPoint(grid(), 0, 1));
        processEventsUntil([&] { return !grid().selectedRowIndexes().isEmpty(); }, uiTimeoutMs / 3);
    }
    ASSERT_FALSE(grid().selectedRowIndexes().isEmpty()) << "the cell click selected nothing";
    ASSERT_NO_FATAL_FAILURE(chooseInTabMenu(QString::fromStdString(frame->name()), {QStringLiteral("Sort By...")}));
    sort = dialogOnScreen<SortBySheet>();
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->levelList()->count(), 2) << "the frame's two levels";
    shot("12-sort-reopened", sort);
    // Escape may close and delete the sheet before the key press returns.
    const QPointer<SortBySheet> closingSort(sort);
    press(sort, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !closingSort || !closingSort->isVisible(); }, uiTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(activate());

    // --- Create New Frame from the change history: its title and field whole.
    ASSERT_NO_FATAL_FAILURE(chooseInTabMenu(QString::fromStdString(frame->name()), {QStringLiteral("Show Change History")}));
    ChangeHistoryView* history = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        history = window->findChild<ChangeHistoryView*>();
        return history && history->isVisible();
    }, timeoutMs));
    // The sort's node, clicked.
    GraphNodePtr sortNode;
    for (const auto& node : history->editor().graph().nodes())
        if (node->title == "Sort")
            sortNode = node;
    ASSERT_TRUE(sortNode);
    history->canvas()->scrollToNode(sortNode);
    drainEvents();
    click(history->canvas()->viewport(), history->canvas()->mapFromScene(sortNode->position + QPointF(40, 35)));
    ASSERT_TRUE(processEventsUntil([&] { return history->actionBar()->createFrameButton()->isEnabled(); }, uiTimeoutMs))
        << "a change selected";
    click(history->actionBar()->createFrameButton());
    QInputDialog* create = dialogOnScreen<QInputDialog>();
    ASSERT_TRUE(create);
    EXPECT_GE(create->width(), 420);
    auto* nameField = create->findChild<QLineEdit*>();
    ASSERT_TRUE(nameField);
    EXPECT_GE(nameField->width(), 300) << "room for the name";
    for (QLabel* label : create->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()) - 1) << label->text().toStdString();
    shot("13-create-new-frame", create);
    create->reject();
    ASSERT_NO_FATAL_FAILURE(activate());

    // --- The Canvas tab leaves the next tab's label alone.
    auto* canvasTab = window->findChild<TabBarCanvasButton*>();
    ASSERT_TRUE(canvasTab);
    for (EditorTabView* tab : window->findChildren<EditorTabView*>())
        if (tab->isVisible() && tab->visibleRegion().boundingRect().width() > 0) {
            const QRect canvas(canvasTab->mapToGlobal(QPoint(0, 0)), canvasTab->size());
            const QRect shown(tab->mapToGlobal(tab->visibleRegion().boundingRect().topLeft()), tab->visibleRegion().boundingRect().size());
            EXPECT_FALSE(canvas.intersects(shown)) << tab->item()->name().toStdString();
        }
    shot("14-tabs");

    // --- The log: no other platform's name, nothing about accounts below a warning.
    const std::lock_guard lock(mutex);
    for (const LoggedLine& line : logged) {
        EXPECT_FALSE(line.message.startsWith(QStringLiteral("QObject::"))) << line.message.toStdString();
        EXPECT_FALSE(line.category.contains("macos")) << line.category.toStdString() << ": " << line.message.toStdString();
        if (line.category.startsWith("com.vorntrevani.Accounts"))
            EXPECT_TRUE(line.type == QtWarningMsg || line.type == QtCriticalMsg || line.type == QtFatalMsg)
                << "at the default level: " << line.message.toStdString();
    }
}

TEST_F(FrameViewsRoad, ACsvsBadLinesAreEachListedAndOfferNoIdleFix)
{
    QByteArray text = "id,name,amount\n";
    for (int i = 1; i <= 400; ++i) {
        text += QByteArray::number(i) + ",name" + QByteArray::number(i % 5) + "," + QByteArray::number(i * 3) + "\n";
        if (i == 100 || i == 200 || i == 300)
            text += QByteArray::number(i) + ",broken,1,extra,fields\n";
    }
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("ragged.csv"), text));

    AdvisoryIndicator* warnings = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            for (AdvisoryIndicator* each : window->findChildren<AdvisoryIndicator*>())
                if (each->isVisible() && each->count() > 0)
                    warnings = each;
            return warnings != nullptr;
        },
        timeoutMs))
        << "the bad lines are an advisory";
    click(warnings->button());
    AdvisoryCenterView* centre = window->findChild<AdvisoryCenterView*>();
    ASSERT_TRUE(centre);
    ASSERT_TRUE(processEventsUntil([&] { return centre->isVisible(); }, uiTimeoutMs));
    QTreeView* list = centre->list();
    QModelIndex lines;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
                for (int each = 0; each < list->model()->rowCount(parent); ++each) {
                    const QModelIndex index = list->model()->index(each, 0, parent);
                    if (list->model()->rowCount(index) == 0 && index.data().toString().contains(QStringLiteral("line")))
                        return index;
                    if (const QModelIndex inside = find(index); inside.isValid())
                        return inside;
                }
                return {};
            };
            lines = find({});
            return lines.isValid();
        },
        uiTimeoutMs))
        << "the advisory of the lines";
    list->scrollTo(lines);
    shot("15-lines-advisory");

    // Its menu offers no Resolve: nothing would act.
    click(list->viewport(), list->visualRect(lines).center());
    click(list->viewport(), list->visualRect(lines).center(), Qt::RightButton);
    if (QMenu* menu = openedPopup(uiTimeoutMs / 2)) {
        for (QAction* item : menu->actions())
            EXPECT_FALSE(item->text().remove(u'&') == QStringLiteral("Resolve") && item->isEnabled()) << "a Resolve that does nothing";
        shot("16-lines-menu", menu);
        menu->close();
    }
    ASSERT_NO_FATAL_FAILURE(activate());

    // Its sheet lists each line once.
    doubleClick(list->viewport(), list->visualRect(lines).center());
    QDialog* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())) && sheet->isVisible(); }, uiTimeoutMs))
        << "the advisory's sheet";
    QTableView* lineTable = sheet->findChild<QTableView*>();
    ASSERT_TRUE(lineTable) << "the lines' table";
    QStringList listed;
    for (int row = 0; row < lineTable->model()->rowCount(); ++row)
        listed.append(lineTable->model()->index(row, 1).data().toString());
    EXPECT_EQ(lineTable->model()->rowCount(), 3) << listed.join(u'|').toStdString();
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size()) << "three different lines: " << listed.join(u'|').toStdString();
    shot("17-lines-sheet", sheet);
    sheet->reject();
}

TEST_F(FrameViewsRoad, ADescriptionIsThereForTheSameFileInTheNextProject)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("sales.csv"), salesCsv()));
    const QString frameName = QString::fromStdString(frame->name());
    ASSERT_NO_FATAL_FAILURE(chooseInTabMenu(frameName, {QStringLiteral("Show Dictionary")}));
    DictionaryPageView* page = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        page = window->findChild<DictionaryPageView*>();
        return page && page->isVisible();
    }, timeoutMs));
    click(page->descriptionEditor()->viewport());
    ASSERT_TRUE(processEventsUntil([&] { return page->descriptionEditor()->hasFocus(); }, uiTimeoutMs));
    type(page->descriptionEditor(), QStringLiteral("Sales of the shops"));
    press(page->descriptionEditor(), Qt::Key_Tab); // leaving the field keeps the text
    ASSERT_TRUE(processEventsUntil([&] {
        const std::optional<FrameDictionary> dictionary = readFrameDictionary(*frame);
        const DescriptionEntry* entry = dictionary ? dictionary->frameEntry() : nullptr;
        return entry && entry->description == "Sales of the shops";
    }, uiTimeoutMs));
    shot("18-described");

    // The project closed unsaved, the same file dropped again: a new
    // project whose frame knows the description.
    const std::shared_ptr<DataFrame> first = frame;
    alertAnswers = {QStringLiteral("Don't Save")};
    application->appController().closeAllDocuments();
    ASSERT_TRUE(processEventsUntil([&] { return application->appController().documents().empty(); }, timeoutMs));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("sales.csv"), salesCsv()));
    ASSERT_NE(frame, first) << "a frame of the new project";
    ASSERT_TRUE(processEventsUntil([&] {
        const std::optional<FrameDictionary> dictionary = readFrameDictionary(*frame);
        const DescriptionEntry* entry = dictionary ? dictionary->frameEntry() : nullptr;
        return entry && entry->description == "Sales of the shops";
    }, timeoutMs)) << "the description is remembered";
    ASSERT_NO_FATAL_FAILURE(chooseInTabMenu(QString::fromStdString(frame->name()), {QStringLiteral("Show Dictionary")}));
    ASSERT_TRUE(processEventsUntil([&] {
        page = window->findChild<DictionaryPageView*>();
        return page && page->isVisible() && page->descriptionEditor()->toPlainText() == QStringLiteral("Sales of the shops");
    }, timeoutMs));
    shot("19-remembered");
}

TEST_F(FrameViewsRoad, WhereChartsCannotBeDrawnTheWindowSaysWhy)
{
    if (charts::chartWebEngineCanRun())
        GTEST_SKIP() << "charts can be drawn here (not root, or the sandbox switch is set)";
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("sales.csv"), salesCsv()));
    QWidget* note = window->findChild<DocumentBodyView*>()->chartsUnavailableNote();
    ASSERT_TRUE(note && note->isVisible()) << "the window says it";
    QStringList texts;
    for (QLabel* label : note->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.join(u' ').contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1"))) << "and what to do";
    ASSERT_TRUE(showDistributions());
    shot("20-charts-note");
    auto* dismiss = note->findChild<QAbstractButton*>(QStringLiteral("DismissChartsUnavailableNote"));
    ASSERT_TRUE(dismiss);
    const QPointer<QWidget> dismissed(note);
    click(dismiss);
    EXPECT_TRUE(processEventsUntil([&] { return !dismissed || !dismissed->isVisible(); }, uiTimeoutMs));
}

} // namespace
} // namespace vorn
