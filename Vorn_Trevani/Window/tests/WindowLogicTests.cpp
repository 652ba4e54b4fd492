/*
 * Tests the window's logic without showing a window: where a frame is placed and cascaded, which
 * undo manager is current, what the error sheet says and does, and how a rename is answered.
 * Placement is checked with tables of rectangles. The document tests share a fixture with a tabbed
 * document, and the error button tests first raise a request and then perform the action on it, so
 * they can see whether the request is cleared. The filter retry runs a real pipeline and has to
 * wait for its result.
 */
#include "PipelineTestSupport.h"
#include "TabsTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Pipeline/FramePipeline.h"
#include "VornTrevani/Window/ErrorSheetModel.h"
#include "VornTrevani/Window/RenameFrame.h"
#include "VornTrevani/Window/UndoRouting.h"
#include "VornTrevani/Window/WindowPlacement.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <CVornCore/Sql/EngineFailure.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::addFrame;
using test::RecordingEnvironment;
using test::tabbedDocument;

// The expected value is only the corner, because centring must not change the window's size.
struct PlacementCase {
    const char* name;
    QRect visibleArea;
    QSize window;
    QPoint expected;
};

class WindowPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, CentresOnTheVisibleAreaAndKeepsTheTopAndLeftInside)
{
    const PlacementCase& c = GetParam();
    // The frame's own position is not meant to matter, so each window starts at the origin.
    EXPECT_EQ(centeredWindowFrame(c.visibleArea, QRect(QPoint(0, 0), c.window)), QRect(c.expected, c.window));
}

// On the main screen x is 960 - 700 = 260 and y is 552.5 - 450 = 102.5, cut to 102. The window
// that is too tall would start at -100 after the bottom edge is respected, and the top edge then
// lifts it to 25. The one that is too wide would start at 740 - 800 = -60 and is held at the left
// edge, 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacement,
    testing::Values(
        PlacementCase{"fitsOnTheMainScreen", QRect(0, 25, 1920, 1055), QSize(1400, 900), QPoint(260, 102)},
        // A second screen to the right of the first one, with its own panel.
        PlacementCase{"secondaryScreen", QRect(1920, 30, 2560, 1410), QSize(1400, 900), QPoint(2500, 285)},
        PlacementCase{"tallerThanTheArea", QRect(0, 25, 1440, 875), QSize(1400, 1000), QPoint(20, 25)},
        PlacementCase{"widerThanTheArea", QRect(100, 0, 1280, 1024), QSize(1600, 900), QPoint(100, 62)}),
    [](const auto& row) { return std::string(row.param.name); });

// The taken points are the top left corners of windows already open; minimum is the smallest size
// the frame may be cut back to.
struct CascadeCase {
    const char* name;
    QRect visibleArea;
    QRect frame;
    QList<QPoint> taken;
    QSize minimum;
    QRect expected;
};

class WindowCascade : public testing::TestWithParam<CascadeCase> {};

TEST_P(WindowCascade, StepsOffTheWindowsUnderItAndStaysInsideTheVisibleArea)
{
    const CascadeCase& c = GetParam();
    // Each step goes 28 pixels to the right and 28 down.
    EXPECT_EQ(cascadedWindowFrame(c.visibleArea, c.frame, c.taken, 28, c.minimum), c.expected);
}

// A corner counts as taken within a distance of 4, x and y added: (261, 103) is 2 away from (260,
// 102), so the window moves to (288, 130). At (156, 106) only 1000 - 106 = 894 pixels of height
// remain. With a minimum height of 640 the frame is cut to that; with 900 the search starts again
// at the area's corner. In the last row that corner is taken too and the first step is already too
// small, so the frame comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCascade,
    testing::Values(
        CascadeCase{"nothingUnderIt", QRect(0, 25, 1920, 1055), QRect(260, 102, 1400, 900), {QPoint(0, 25)}, QSize(1024, 640),
            QRect(260, 102, 1400, 900)},
        CascadeCase{"overAnother", QRect(0, 25, 1920, 1055), QRect(260, 102, 1400, 900), {QPoint(261, 103)},
            QSize(1024, 640), QRect(288, 130, 1400, 900)},
        CascadeCase{"overTwo", QRect(0, 25, 1920, 1055), QRect(260, 102, 1400, 900), {QPoint(260, 102), QPoint(288, 130)},
            QSize(1024, 640), QRect(316, 158, 1400, 900)},
        // Past the bottom edge: cut back to the area while it keeps its minimum.
        CascadeCase{"cutBackAtTheBottom", QRect(0, 0, 1600, 1000), QRect(100, 50, 1400, 900),
            {QPoint(100, 50), QPoint(128, 78)}, QSize(1024, 640), QRect(156, 106, 1400, 894)},
        CascadeCase{"fromTheTopLeftAgain", QRect(0, 0, 1600, 1000), QRect(100, 50, 1400, 900),
            {QPoint(100, 50), QPoint(128, 78)}, QSize(1400, 900), QRect(0, 0, 1400, 900)},
        // A laptop screen the window fills.
        CascadeCase{"fillsTheScreen", QRect(0, 27, 1366, 741), QRect(0, 27, 1366, 741), {QPoint(0, 27)}, QSize(1024, 640),
            QRect(28, 55, 1338, 713)},
        CascadeCase{"noRoomLeft", QRect(0, 27, 1366, 741), QRect(0, 27, 1366, 741), {QPoint(0, 27)}, QSize(1366, 741),
            QRect(0, 27, 1366, 741)}),
    [](const auto& row) { return std::string(row.param.name); });

// The layout's need is raised to at least 1 by 1, then limited by the largest minimum and by the
// first size. The last limit wins, so the minimum can never exceed the size the window opens with.
TEST(WindowMinimumSize, IsWhatTheLayoutNeedsWithinTheLaptopScreenAndTheFirstSize)
{
    EXPECT_EQ(minimumWindowSize(QSize(700, 500), QSize(1400, 900)), QSize(700, 500));
    EXPECT_EQ(minimumWindowSize(QSize(1300, 800), QSize(1400, 900)), QSize(1024, 640)) << "a laptop screen holds it";
    EXPECT_EQ(minimumWindowSize(QSize(900, 700), QSize(800, 600)), QSize(800, 600)) << "never above its first size";
    // A default QSize is -1 by -1, which stands for a layout without a minimum.
    EXPECT_EQ(minimumWindowSize(QSize(), QSize(1400, 900)), QSize(1, 1));
}

// The environment is declared before the document because it is passed in to build it.
class DocumentPagesTest : public testing::Test {
protected:
    RecordingEnvironment environment;
    std::unique_ptr<Document> document = tabbedDocument(environment, {DataChart::itemKind()});
};

// Adds one source of undo after another and checks after each step which one wins, from the
// document's manager up to the chart's.
TEST_F(DocumentPagesTest, UndoGoesToTheSelectedChartThenThePagesOwnThenTheDocument)
{
    const auto frame = addFrame(*document, "orders");
    const auto chart = DataChart::make(document.get(), "orders Chart", frame->id());
    // The chart has to be an item of the document, or the exploration tab opened further down
    // would not resolve to it.
    document->itemsManager()->insertItem({chart}, false);
    DocumentTabBarManager* tabs = tabBarManager(*document);
    ASSERT_NE(tabs, nullptr);

    // With no page work set and no chart tab open, the document's own manager is the only
    // candidate.
    EXPECT_EQ(undoManagerForCurrentContent(*document), document->observableUndoManager());

    QObject page;
    // The page's manager is supplied by a callback, and a plain QObject is enough to act as its
    // scope.
    document->setHeldPageWork({&page, [&page] { return ObservableUndoManager::forScope(&page); }, {}, {}});
    EXPECT_EQ(undoManagerForCurrentContent(*document), ObservableUndoManager::forScope(&page));

    QObject shown;
    document->setShownPageWork({&shown, [&shown] { return ObservableUndoManager::forScope(&shown); }, {}, {}});
    EXPECT_EQ(undoManagerForCurrentContent(*document), ObservableUndoManager::forScope(&shown))
        << "the page shown comes before a page left with unsaved edits";
    // Leaving the callback empty is not the same as clearing the work: the page is still shown but
    // offers no manager.
    document->setShownPageWork({&shown, {}, {}, {}});
    EXPECT_EQ(undoManagerForCurrentContent(*document), ObservableUndoManager::forScope(&page))
        << "a page shown without a manager of its own leaves it to the one left";

    tabs->openTab(DocumentTabBarItem::exploration(chart->id(), QStringLiteral("orders Chart")), false);
    EXPECT_EQ(undoManagerForCurrentContent(*document), ObservableUndoManager::forScope(chart.get()));

    // A chart tab whose chart is gone falls through to the page.
    tabs->openTab(DocumentTabBarItem::exploration(Uuid::random(), QStringLiteral("gone")), false);
    EXPECT_EQ(undoManagerForCurrentContent(*document), ObservableUndoManager::forScope(&page));
    // Both entries refer to QObjects local to this test, which are gone before the fixture
    // destroys the document, so they are cleared here.
    document->setHeldPageWork({});
    document->setShownPageWork({});
}

// Builds the error the sheet tests start from. The message is always the same, so that differences
// in buttons come from the source and the retry action alone.
SheetErrorItem errorItem(ErrorSource source, const Uuid& frameId, std::function<void()> retry = {})
{
    SheetErrorItem item;
    item.dataFrameId = frameId;
    item.error.message = "Binder Error: column \"amount\" not found";
    item.source = source;
    item.retry = std::move(retry);
    return item;
}

// Raises `item` on the document and presses its alert's button for `action`.
void press(Document& document, const SheetErrorItem& item, ErrorSheetAction action)
{
    // The request has to be open before the action runs; otherwise a test that finds none
    // afterwards would prove nothing.
    document.sheetsManager()->request(item);
    performErrorSheetAction(document, item, action);
}

// Marks disabled buttons in the text, so that one list comparison covers titles, order and enabled
// state.
QStringList titles(const std::vector<ErrorSheetButton>& buttons)
{
    QStringList out;
    for (const ErrorSheetButton& button : buttons)
        out.append(button.title + (button.enabled ? QString() : QStringLiteral(" (disabled)")));
    return out;
}

// A compute error offers a retry even without a callback, whereas an export error offers one only
// when the item carries a retry action.
TEST(ErrorSheetModel, ButtonsFollowTheSourceAndTheRetryAction)
{
    const Uuid frame = Uuid::random();
    EXPECT_EQ(titles(errorSheetButtons(errorItem(ErrorSource::computeFrame, frame))),
              (QStringList{"Retry", "Rollback Change", "Cancel"}));
    // Cancel is the last button here and is set apart from the two that act on the frame.
    EXPECT_TRUE(errorSheetButtons(errorItem(ErrorSource::computeFrame, frame)).back().dividerBefore);
    EXPECT_EQ(titles(errorSheetButtons(errorItem(ErrorSource::computeFilters, frame))),
              (QStringList{"Retry", "Clear filters"}));
    EXPECT_EQ(titles(errorSheetButtons(errorItem(ErrorSource::computeCustomColumn, frame))),
              (QStringList{"Retry", "Clear expression"}));
    EXPECT_EQ(titles(errorSheetButtons(errorItem(ErrorSource::exportToFile, frame))), (QStringList{"Cancel"}));
    // An empty lambda is enough: the callback's presence decides, not what it does.
    EXPECT_EQ(titles(errorSheetButtons(errorItem(ErrorSource::exportToFile, frame, [] {}))),
              (QStringList{"Retry", "Cancel"}));
}

// The item has a message but no error code to look up, so the message itself becomes the title.
// Repeating it below would say the same thing twice, hence no message text.
TEST(ErrorSheetModel, AnUntranslatedErrorIsTitledWithItsMessageAndHasNoMessageText)
{
    const SheetErrorItem item = errorItem(ErrorSource::exportToFile, Uuid::random());
    EXPECT_EQ(errorSheetTitle(item), QStringLiteral("Binder Error: column \"amount\" not found"));
    EXPECT_FALSE(errorSheetMessage(item).has_value());
}

// Follows one export error through several forms and checks which text becomes the title, which is
// read below it and which is kept for the details. Each variant is copied from an earlier one, so
// fields that are not set again carry over.
TEST(ErrorSheetModel, AFailedExportSaysItsDescriptionOnce)
{
    // As the export raises it: the error as it came, described by the sheet.
    const VornError failure(std::string(cvorn::errorcode::fileWriteFailed), "VornCore",
        "\"/home/ada/s3/alpha/orders.csv\" cannot be written: Permission denied");
    // Built in a lambda that is called at once, so the item can be const while its error is filled
    // in from the failure.
    const SheetErrorItem item = [&] {
        SheetErrorItem made = errorItem(ErrorSource::exportToFile, Uuid::random());
        made.error = {failure.errorCode(), failure.domain(), failure.message(), failure.userInfo()};
        return made;
    }();
    const QString title = errorSheetTitle(item);
    EXPECT_EQ(title, QString::fromStdString(failure.errorDescription()));
    // Counting the phrase catches a title that joins the description and the raw message, which
    // say the same in different words.
    EXPECT_EQ(title.count(QStringLiteral("can't be written.")), 1) << title.toStdString();
    EXPECT_FALSE(errorSheetMessage(item).has_value());

    // A message the description leaves out is said below it, once.
    SheetErrorItem other = item;
    // The title is chosen by the code; the message adds something the title lacks and therefore
    // moves to the line below.
    other.error.code = "error.query.too_deep";
    other.error.message = "frame a reads frame b reads frame a";
    EXPECT_EQ(errorSheetTitle(other), QStringLiteral("The frames read each other too deeply to be run."));
    EXPECT_EQ(errorSheetMessage(other), std::optional<QString>(QStringLiteral("frame a reads frame b reads frame a")));
    EXPECT_FALSE(errorSheetDetails(other).has_value());

    // The engine's own text, over lines with the query it ran, is no
    // sentence to read under the title: it waits behind the details.
    SheetErrorItem wide = item;
    wide.error.code = "error.export.integer_too_wide";
    wide.error.message = "Invalid Input Error: Vorn: integer too wide in column 0\n\nLINE 1: COPY (SELECT CASE WHEN \"big\" IS NULL";
    // The title names both the column and the kind of file, and takes them from these details
    // instead of parsing the message.
    wide.error.details = {{"column", "big"}, {"file", "a Parquet file"}};
    EXPECT_EQ(errorSheetTitle(wide), QStringLiteral("The column \"big\" holds an integer of more than 38 digits, which a "
                                                    "Parquet file cannot hold: cast the column to VARCHAR before exporting it."));
    EXPECT_FALSE(errorSheetMessage(wide).has_value());
    // The engine's text is kept whole, line breaks and query included.
    EXPECT_EQ(errorSheetDetails(wide), std::optional<QString>(QString::fromStdString(wide.error.message)));

    // The same text as the export gives it, on one line, with the sentence
    // the engine said it in: the sentence, naming the column and the value,
    // is read under the title; DuckDB's line ("Vorn: integer too wide in
    // column 0: …", read there before) waits behind the details.
    SheetErrorItem oneLine = wide;
    oneLine.error.message = "Invalid Input Error: Vorn: integer too wide in column 0: 170141183460469231731687303715884105727";
    // A sentence under the "message" key of the details takes precedence over the raw message as
    // the text below the title.
    oneLine.error.details["message"] = "The column \"big\" holds the integer 170141183460469231731687303715884105727, "
                                       "which has more than the 38 digits a Parquet file holds.";
    EXPECT_EQ(errorSheetMessage(oneLine), std::optional<QString>(QString::fromStdString(oneLine.error.details["message"])));
    EXPECT_EQ(errorSheetDetails(oneLine), std::optional<QString>(QString::fromStdString(oneLine.error.message)));
}

// Each block puts the frame into a state, presses a button and checks both the frame and the
// request. The request has to go whether or not the button found something to act on.
TEST_F(DocumentPagesTest, ErrorButtonsActOnTheFrameAndAlwaysClearTheRequest)
{
    const auto frame = addFrame(*document, "orders");
    DocumentSheetsManager& sheets = *document->sheetsManager();

    frame->setFilters({FilterRule{}});
    press(*document, errorItem(ErrorSource::computeFilters, frame->id()), ErrorSheetAction::clearFilters);
    EXPECT_TRUE(frame->filters().empty());
    EXPECT_FALSE(sheets.openRequest<SheetErrorItem>());

    frame->setCustomColumnExpression("amount * 2");
    // The counter is connected after the expression was set, so the reset from the setup is not
    // counted and only the retry's remains.
    int resets = 0;
    QObject::connect(frame.get(), &DataFrame::customColumnResultsReset, [&] { ++resets; });
    press(*document, errorItem(ErrorSource::computeCustomColumn, frame->id()), ErrorSheetAction::retryCustomColumn);
    EXPECT_EQ(frame->customColumnExpression(), "amount * 2");
    EXPECT_EQ(resets, 1) << "the same text once: the expression runs again";
    EXPECT_FALSE(sheets.openRequest<SheetErrorItem>());

    press(*document, errorItem(ErrorSource::computeCustomColumn, frame->id()), ErrorSheetAction::clearExpression);
    // Clearing leaves an empty expression on the frame.
    EXPECT_EQ(frame->customColumnExpression(), "");

    // A frame deleted since the error was raised: only the request goes.
    press(*document, errorItem(ErrorSource::computeFilters, Uuid::random()), ErrorSheetAction::clearFilters);
    EXPECT_FALSE(sheets.openRequest<SheetErrorItem>());
}

// A frame controller that only counts the custom-column pages asked of it.
class PageCountingController final : public FrameController {
public:
    using FrameController::FrameController;
    // Overrides the load without running anything, so the list shows exactly which pages were
    // asked for and how often.
    void loadCustomColumnPage(int64_t page, int64_t) override { pages.push_back(page); }
    std::vector<int64_t> pages;
};

// Uses its own document instead of the fixture, because the controller factory has to be set in
// the services before the document is built.
TEST(ErrorSheetRetry, TheCustomColumnsRetryAsksForTheCurrentPageOnce)
{
    RecordingEnvironment environment;
    std::shared_ptr<PageCountingController> controller;
    DocumentServices services = environment.services();
    services.makeFrameController = [&controller](DataFrame& frame, Document&) {
        // Keeps a shared reference to the controller that the document receives, so the test can
        // read the pages from the same object.
        controller = std::make_shared<PageCountingController>(frame);
        return controller;
    };
    Document document(services);
    const auto frame = addFrame(document, "orders");
    frame->setCustomColumnExpression("amount * 2");
    // A page other than the first shows that the retry keeps the user's position.
    frame->customColumnPage = 3;
    // Drops the loads caused by setting the expression above, leaving only what the retry asks
    // for.
    controller->pages.clear();

    press(document, errorItem(ErrorSource::computeCustomColumn, frame->id()), ErrorSheetAction::retryCustomColumn);
    // Comparing the whole list rules out a second request for the same page.
    EXPECT_EQ(controller->pages, std::vector<int64_t>{3});
    EXPECT_EQ(frame->customColumnExpression(), "amount * 2");
}

// The "Retry" of a filter error against the real engine: the frame's
// filtered preview is computed again and its filter error goes.
TEST(ErrorSheetRetry, TheFiltersRetryComputesTheFilteredPreviewAgainAndClearsTheError)
{
    test::PipelineDocument fixture(false);
    const auto frame = fixture.addFileFrame(fixture.writeFile("sales.csv", test::generatedCsv(30)));
    frame->showFilters = true;
    // Keeps the rows with an id below 4, which is what the expected count of 3 rests on.
    frame->setFilters({FilterRule{"id", ComparisonOperator::LESS_THAN, {AnyDatabaseValue(int64_t(4))}}});
    // Reports the error by hand, as the filter itself is valid and would not fail.
    fixture.advisories().reportFrameError(*frame, VornError("Filter failed"), ErrorSource::computeFilters);

    press(*fixture.document, errorItem(ErrorSource::computeFilters, frame->id()), ErrorSheetAction::retryFilters);
    EXPECT_FALSE(fixture.document->sheetsManager()->openRequest<SheetErrorItem>()) << "cleared without waiting";
    // The request goes at once, but the advisory goes only when the new preview has been computed,
    // so events are processed until then. The preview must not be read before this point.
    ASSERT_TRUE(test::processEventsUntil([&] { return fixture.advisories().advisories().empty(); }, 30000));
    ASSERT_TRUE(frame->state()->preview);
    EXPECT_EQ(frame->state()->preview->nRows(), 3);
    EXPECT_EQ(frame->state()->previewType, PreviewType::Filters);
}

TEST_F(DocumentPagesTest, ExportRetryClearsTheRequestBeforeItRunsAndRollbackUndoesTheLastChange)
{
    DocumentSheetsManager& sheets = *document->sheetsManager();
    // Starts as true so that a retry that is never called fails the test as well.
    bool requestPresentWhenRetried = true;
    press(*document, errorItem(ErrorSource::exportToFile, Uuid::random(), [&] {
        // Runs inside the retry callback and records whether the alert's request is still open at
        // that moment. Were it cleared afterwards, a request raised by the retry itself could be
        // swept away with it.
        requestPresentWhenRetried = sheets.openRequest<SheetErrorItem>() != nullptr;
    }), ErrorSheetAction::retryExport);
    EXPECT_FALSE(requestPresentWhenRetried);

    const auto frame = addFrame(*document, "orders");
    // renameItem returns an error text on failure, so no value means success. The rename is the
    // change that the rollback has to take back.
    ASSERT_FALSE(document->itemsManager()->renameItem(frame->id(), "sales", &document->undoManager()).has_value());
    press(*document, errorItem(ErrorSource::computeFrame, frame->id()), ErrorSheetAction::rollbackChange);
    EXPECT_EQ(frame->name(), "orders");
    EXPECT_FALSE(sheets.openRequest<SheetErrorItem>());

    // Nothing left to undo: the alert only closes.
    press(*document, errorItem(ErrorSource::computeFrame, frame->id()), ErrorSheetAction::rollbackChange);
    EXPECT_EQ(frame->name(), "orders");
    EXPECT_FALSE(sheets.openRequest<SheetErrorItem>());
}

// Only spaces and tabs at the two ends are cut. QString compares null and empty strings as equal,
// so the last line accepts either.
TEST(RenameFrame, TrimsSpacesAndTabsButNotLineBreaks)
{
    EXPECT_EQ(trimmedName(QStringLiteral(" \tsales\t ")), QStringLiteral("sales"));
    EXPECT_EQ(trimmedName(QStringLiteral("\nsales\n")), QStringLiteral("\nsales\n"));
    EXPECT_EQ(trimmedName(QStringLiteral("   ")), QString());
}

// Runs several answers against the same frame, one after the other. Only the last one changes its
// name, so the earlier rows can all expect "orders".
TEST_F(DocumentPagesTest, RenameAnswerRenamesWithUndoOrRaisesTheItemsManagersMessage)
{
    const auto orders = addFrame(*document, "orders");
    addFrame(*document, "customers");
    // A row gives the typed text, the name expected afterwards, whether an event is recorded and
    // which alert is raised, if any.
    struct Case {
        const char* what;
        const char* text;
        const char* nameAfter;
        bool tracked;
        std::optional<std::string> alert;
    };
    // The taken name is tracked although the rename fails, because the event is recorded before
    // the items manager is asked. The unchanged and empty answers return before that and leave no
    // event.
    const Case cases[] = {
        {"unchanged", "orders", "orders", false, std::nullopt},
        {"unchanged but for spaces", "  orders\t", "orders", false, std::nullopt},
        {"empty", "   ", "orders", false, std::nullopt},
        {"taken", "customers", "orders", true, std::string("\"customers\" is already taken. Please choose a different name.")},
        {"new", " sales ", "sales", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        environment.events.clear();
        // An alert left open by the previous row would be mistaken for one raised by this row.
        if (const auto open = document->sheetsManager()->openRequest<SheetAlertItem>())
            document->sheetsManager()->dismiss(open->id);
        answerRenamePrompt(*document, orders->id(), QString::fromUtf8(c.text));
        EXPECT_EQ(orders->name(), c.nameAfter);
        EXPECT_EQ(!environment.events.empty(), c.tracked);
        const auto alert = document->sheetsManager()->openRequest<SheetAlertItem>();
        // An ASSERT, so that the alert's text is compared only when the row expects one.
        ASSERT_EQ(alert != nullptr, c.alert.has_value());
        if (alert) {
            EXPECT_EQ(alert->title, *c.alert);
            // The whole refusal is in the title; there is no second text below it.
            EXPECT_FALSE(alert->message.has_value());
        }
    }
    // The refused and ignored answers changed nothing, so a single undo must lead straight from
    // "sales" back to "orders".
    document->observableUndoManager()->undo();
    EXPECT_EQ(orders->name(), "orders") << "one undo takes the rename back";
}

} // namespace
} // namespace vorn
