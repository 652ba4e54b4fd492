// The chart tab's widgets as a person uses them (offscreen): the Columns
// side's search, drags and column details, the shelves' drops and pills, the toolbar's sort
// menu, the chart's drop strips, the warnings pill, the data notice.

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/ControlsViews/ColumnDetailView.h"
#include "VornTrevani/ExplorationViews/ExplorationChartDropOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoadingIndicator.h"
#include "VornTrevani/ExplorationViews/ExplorationDataLoadingIconView.h"
#include "VornTrevani/ExplorationViews/ExplorationChartContainerView.h"
#include "VornTrevani/ExplorationViews/ExplorationChartWarningPill.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/TestSupport/WindowWalks.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"
#include "VornTrevani/ExplorationViews/ExplorationCompositeNotice.h"
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"
#include "VornTrevani/ExplorationViews/ExplorationDataNoticeOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/PipelineViews/ActivityNotificationView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using namespace vorn;

namespace {

// Tests address these columns by row number (0 region, 1 price, 2 order_date), so a reorder breaks
// them. The names also decide what a search finds: "re" occurs in region alone, "pri" in price
// alone and "reg" in region alone, so a new column must not contain those letters in that order.
std::vector<SchemaItem> salesColumns()
{
    return {SchemaItem("region", CastableType(CastableTypeId::String), "VARCHAR"),
        SchemaItem("price", CastableType(CastableTypeId::Double), "DOUBLE"),
        SchemaItem("order_date", CastableType(CastableTypeId::Date), "DATE")};
}

// Reads through the model the list itself shows, so the result follows a search and a pending
// result, in row order. A list narrowed to nothing gives an empty QStringList.
QStringList shownNames(const ExplorationColumnsView& view)
{
    QStringList names;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        names.append(view.model()->index(row, 0).data().toString());
    return names;
}

} // namespace

TEST(ExplorationColumns, SearchNarrowsTheListAndRowsDragAsColumns)
{
    ExplorationColumnsView view;
    // Stays attached for the whole test and checks the model's rows, indexes and signals at each
    // change. In Fatal mode an inconsistent change ends the process at once rather than failing
    // one expectation, so an abort here points at how the model announces its rows.
    QAbstractItemModelTester tester(view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const Uuid frameId = Uuid::random();
    view.setColumns(salesColumns(), frameId);
    EXPECT_EQ(shownNames(view), (QStringList {"region", "price", "order_date"}));

    // Typed in capitals while the column is "region", so the search must ignore case. The list may
    // change only after the keys have been handled, hence the waits here and after the clear
    // button instead of direct comparisons.
    QTest::keyClicks(view.searchField()->textField(), QStringLiteral("RE"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames(view) == QStringList {"region"}; }));
    view.searchField()->clearButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames(view).size() == 3; }));

    // The indexes go in as row 2, then row 0, and the payload names region before order_date: the
    // order of the list counts, not that of the selection. mimeData hands its object to the
    // caller, so the unique_ptr frees it.
    std::unique_ptr<QMimeData> data(view.model()->mimeData({view.model()->index(2, 0), view.model()->index(0, 0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(draggedColumns(*data), (std::vector<std::string> {"region", "order_date"})) << "in list order";
    EXPECT_EQ(data->data(PasteboardTypes::frameId()).toStdString(), frameId.toString());

    // A chart without a frame of its own: its columns do not drag.
    view.setColumns(salesColumns(), std::nullopt);
    // Both halves matter: the missing flag keeps the view from starting a drag, and the null
    // payload covers a caller that asks the model directly.
    EXPECT_FALSE(view.model()->flags(view.model()->index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_EQ(std::unique_ptr<QMimeData>(view.model()->mimeData({view.model()->index(0, 0)})), nullptr);
}

// Walks through the three states of the pending result: a list of columns, an empty list (pending,
// with nothing to show yet) and nullopt (nothing pending). The first two show the border and hide
// the source's columns; the last brings the source's columns back.
TEST(ExplorationColumns, APendingResultListsItsOwnColumnsInsideTheDashedBorder)
{
    ExplorationColumnsView view;
    QAbstractItemModelTester tester(view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    view.resize(240, 300);
    view.setColumns(salesColumns(), Uuid::random());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Checked after the window is exposed, because a child of an unshown window reports itself
    // invisible in any case and the check would then prove nothing.
    EXPECT_FALSE(view.pendingBorder()->isVisible());

    // A preview waits to be applied: its columns, not the source's.
    view.setPendingResult(std::vector<SchemaItem> {SchemaItem("region", CastableType(CastableTypeId::String), "VARCHAR"),
        SchemaItem("total", CastableType(CastableTypeId::Double), "DOUBLE")});
    EXPECT_EQ(shownNames(view), (QStringList {"region", "total"}));
    EXPECT_TRUE(view.isShowingPendingResult());
    EXPECT_TRUE(view.pendingBorder()->isVisible() && view.pendingBorder()->showDashedBorder);
    // The list's rect starts at (0, 0), so equality means that the border begins at its own
    // parent's origin and has the full size of the list.
    EXPECT_EQ(view.pendingBorder()->geometry(), view.listView()->rect());
    QTest::keyClicks(view.searchField()->textField(), QStringLiteral("tot"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames(view) == QStringList {"total"}; })) << "the search reads it too";
    view.searchField()->clearButton()->click();

    // Applied, its columns still computed: nothing old stands in for them,
    // and the source's columns arriving meanwhile wait behind the border.
    view.setPendingResult(std::vector<SchemaItem>());
    // setColumns is accepted during a pending result but must not show through. The total column
    // given here appears further down, once the pending result is withdrawn, without a second call
    // to setColumns.
    view.setColumns({SchemaItem("total", CastableType(CastableTypeId::Double), "DOUBLE")}, Uuid::random());
    // The wait also covers the search cleared just before, whose effect may arrive later than the
    // call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames(view).isEmpty(); }));
    EXPECT_TRUE(view.pendingBorder()->isVisible());

    // Passing nullopt ends the pending state, while the empty vector above kept it. Swapping the
    // two would either leave the list blank behind its border or show source columns too early.
    view.setPendingResult(std::nullopt);
    EXPECT_EQ(shownNames(view), (QStringList {"total"}));
    EXPECT_FALSE(view.isShowingPendingResult());
    EXPECT_FALSE(view.pendingBorder()->isVisible());
}

// The columns are set without a frame id, so rows that cannot be dragged can still be bound by a
// double click.
TEST(ExplorationColumns, ADoubleClickAsksToBindTheColumn)
{
    ExplorationColumnsView view;
    view.resize(240, 300);
    view.setColumns(salesColumns(), std::nullopt);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy activated(&view, &ExplorationColumnsView::columnActivated);
    QListView* list = view.listView();
    const QRect row = list->visualRect(view.model()->index(1, 0));
    // A plain click goes first, so the single signal counted below also shows that selecting a row
    // does not ask for a binding.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front().front().value<std::string>(), "price");
}

// An empty columns list is the expected answer for a payload that must be refused; there is no
// separate error result to compare with.
struct DragPayloadCase {
    const char* name;
    QByteArray payload;
    std::vector<std::string> columns;
};

class ColumnDragPayload : public testing::TestWithParam<DragPayloadCase> {};

// A payload is taken whole or not at all: ["a",1] yields no columns rather than just "a", and an
// object that holds a proper array under a key is refused as well.
TEST_P(ColumnDragPayload, OnlyAnArrayOfStringsCarriesColumns)
{
    QMimeData data;
    data.setData(PasteboardTypes::columns(), GetParam().payload);
    EXPECT_EQ(draggedColumns(data), GetParam().columns);
}

// The last argument turns the case's name into part of the test's name. GoogleTest accepts only
// letters, digits and underscores there and needs the names to differ, so a new case needs a name
// such as "aNumberInside", without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnDragPayload,
    testing::Values(DragPayloadCase {"names", R"(["a","b"])", {"a", "b"}},
        DragPayloadCase {"notJson", "a,b", {}}, DragPayloadCase {"anObject", R"({"columns":["a"]})", {}},
        DragPayloadCase {"aNumberInside", R"(["a",1])", {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Follows one column through the whole round: a drop asks for the change, the resolved state comes
// back through updateShelves, and Backspace on the pill asks for the removal. The view reports
// wishes by signal, and the test plays the part of the owner that answers them.
TEST(ExplorationShelves, AColumnDroppedOnAShelfAsksToBindItAndThePillClears)
{
    ExplorationShelvesView shelves;
    // Knows price as a Double and answers nullopt for other names, so the shelf must cope with a
    // column whose type is unknown.
    shelves.setColumnTypeProvider([](const std::string& name) -> std::optional<CastableType> {
        if (name == "price")
            return CastableType(CastableTypeId::Double);
        return std::nullopt;
    });
    shelves.resize(260, 500);
    shelves.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shelves));
    QSignalSpy change(&shelves, &ExplorationShelvesView::columnChangeRequested);
    ExplorationShelfDropZone* y = shelves.zone(ExplorationShelfKey::left);
    ASSERT_TRUE(y);

    std::unique_ptr<QMimeData> refused(new QMimeData);
    refused->setText(QStringLiteral("price"));
    // Drag events are built by hand and sent straight to the zone. An event keeps only a pointer
    // to its QMimeData, so the unique_ptr has to outlive the sendEvent call.
    QDragEnterEvent plainText(y->rect().center(), Qt::CopyAction, refused.get(), Qt::LeftButton, {});
    QApplication::sendEvent(y, &plainText);
    EXPECT_FALSE(plainText.isAccepted()) << "plain text is no column";

    // Two columns are dragged onto a shelf that holds one. The drop must report price, the first
    // in the payload, and leave region out instead of refusing the drag.
    std::unique_ptr<QMimeData> data(makeColumnDragData({"price", "region"}, std::nullopt));
    QDragEnterEvent enter(y->rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(y, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(y->isDropTargeted());
    // The drop has to end the highlight itself, since no leave event follows it here.
    QDropEvent drop(QPointF(y->rect().center()), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(y, &drop);
    EXPECT_FALSE(y->isDropTargeted());
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.front().at(0).value<ExplorationShelfKey>(), ExplorationShelfKey::left);
    EXPECT_EQ(change.front().at(1).value<std::optional<std::string>>(), std::optional<std::string>("price"))
        << "one column per shelf: the first";
    ASSERT_TRUE(y->pill()) << "the slot shows the column at once";

    // The resolved state comes back: SUM of price on the left shelf.
    ShelvesDisplay display;
    // Gives each axis shelf an empty entry before the left one is filled, so the display says
    // outright that the other axes hold nothing. That is what the check of the bottom shelf's
    // missing pill rests on.
    for (const ExplorationShelfKey shelf : axisShelves)
        display.axes[shelf] = {};
    display.axes[ExplorationShelfKey::left] = {std::string("price"), AggregationType::Sum};
    shelves.updateShelves(display);
    ASSERT_TRUE(y->pill());
    EXPECT_EQ(y->pill()->titleLabel()->accessibleName(), QStringLiteral("price"));
    ASSERT_TRUE(y->popup());
    // The aggregation is read from the popup's text, while the pill's accessible name stays the
    // bare column name. Only the start is compared, so the popup may show more after SUM.
    EXPECT_TRUE(y->popup()->text().startsWith(QStringLiteral("SUM")));
    EXPECT_FALSE(shelves.zone(ExplorationShelfKey::bottom)->pill());
    y->pill()->setFocus();
    QTest::keyClick(y->pill(), Qt::Key_Backspace);
    ASSERT_EQ(change.count(), 2);
    EXPECT_EQ(change.back().at(0).value<ExplorationShelfKey>(), ExplorationShelfKey::left);
    // A request with nullopt as its column means "clear this shelf"; the same signal serves for
    // binding and clearing, told apart by this argument.
    EXPECT_EQ(change.back().at(1).value<std::optional<std::string>>(), std::nullopt);
    // The pill goes without another updateShelves call, just as it came at the drop. Its old
    // pointer must not be used after the key press.
    EXPECT_FALSE(y->pill());
}

// One overlay is taken through several notices in turn, so each showNotice must replace the title,
// message and button of the one before. The two spies together show that the one button asks for
// the repair that belongs to the notice on show.
TEST(ExplorationDataNotice, ThePointLimitOffersLoadAllPointsAndAFailureNothing)
{
    ExplorationDataNoticeOverlay overlay;
    overlay.resize(600, 400);
    overlay.show();
    QSignalSpy loadAll(&overlay, &ExplorationDataNoticeOverlay::loadAllPointsRequested);
    // The limit is passed as a plain number, and the message must show it grouped for reading:
    // 2500000 becomes "2,500,000".
    overlay.showNotice(ExplorationDataNotice::pointLimit(2'500'000));
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(overlay.notice()->message.contains(QStringLiteral("2,500,000")));
    ASSERT_TRUE(overlay.actionButton()->isVisible());
    EXPECT_EQ(overlay.actionButton()->text(), QStringLiteral("Load All Points"));
    QTest::mouseClick(overlay.actionButton(), Qt::LeftButton);
    EXPECT_EQ(loadAll.count(), 1);

    // Comes straight after a notice that had a button, so the check below fails if the button is
    // left over from the point limit.
    overlay.showNotice(ExplorationDataNotice::loadFailure(QStringLiteral("Binder Error: column \"x\" not found")));
    EXPECT_FALSE(overlay.actionButton()->isVisible());
    EXPECT_TRUE(overlay.notice()->message.contains(QStringLiteral("Binder Error")));
    EXPECT_EQ(overlay.notice()->title, QStringLiteral("Couldn’t Load Chart Data"));
    // The names are given as b, a and expected as "b, a": they keep the caller's order and are not
    // sorted.
    overlay.showNotice(ExplorationDataNotice::missingColumns({"b", "a"}));
    EXPECT_TRUE(overlay.notice()->message.contains(QStringLiteral("provides: b, a.")));

    // A lost dataset offers the choice of another, under its button.
    qRegisterMetaType<QPushButton*>();
    // The pointer type is registered before this spy exists, because QSignalSpy keeps a signal's
    // arguments as QVariants and needs their meta type to do so.
    QSignalSpy choose(&overlay, &ExplorationDataNoticeOverlay::datasetChoiceRequested);
    overlay.showNotice(ExplorationDataNotice::missingDataset());
    EXPECT_EQ(overlay.notice()->title, QStringLiteral("Dataset Missing"));
    EXPECT_TRUE(overlay.notice()->message.endsWith(QStringLiteral("Choose another dataset to reconnect it.")));
    ASSERT_TRUE(overlay.actionButton()->isVisible());
    EXPECT_EQ(overlay.actionButton()->text(), QStringLiteral("Choose Dataset…"));
    QTest::mouseClick(overlay.actionButton(), Qt::LeftButton);
    ASSERT_EQ(choose.count(), 1);
    // The signal carries the pressed button, so the receiver can place its list of datasets
    // beneath it without knowing the overlay's layout.
    EXPECT_EQ(choose.front().at(0).value<QPushButton*>(), overlay.actionButton());
    EXPECT_EQ(loadAll.count(), 1) << "the other repair is not asked for";
    overlay.showNotice(std::nullopt);
    EXPECT_FALSE(overlay.isVisible());
}

TEST(ExplorationDataNotice, ACompactOverlayShowsTheSameCardSmaller)
{
    using Style = ExplorationDataNoticeOverlay::Style;
    // Holds one card size per style, filled by the loop and compared after it. An ASSERT that
    // fails inside the loop leaves the test, so the comparison does not run on a missing size.
    std::map<Style, QSize> cards;
    for (const Style style : {Style::standard, Style::compact}) {
        SCOPED_TRACE(style == Style::compact ? "compact" : "standard");
        ExplorationDataNoticeOverlay overlay(style);
        EXPECT_EQ(overlay.style(), style);
        EXPECT_FALSE(overlay.parentWidget());
        EXPECT_TRUE(overlay.isHidden()) << "nothing covers the chart until a notice is asked for";
        overlay.resize(600, 400);
        // The overlay has no parent and show() is not called on it, so the exposure waited for
        // next comes from showNotice itself.
        overlay.showNotice(ExplorationDataNotice::pointLimit(2'500'000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
        // The card is looked up by its object name, which makes that name part of what the overlay
        // must keep; renaming it breaks this test and the two that follow.
        auto* card = overlay.findChild<QWidget*>(QStringLiteral("ExplorationDataNoticeCard"));
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->isVisible());
        EXPECT_TRUE(overlay.actionButton()->isVisible());
        // The button's geometry is relative to its parent but is mapped here as a point of the
        // card, so the calculation rests on the card being the button's direct parent.
        EXPECT_TRUE(card->geometry().contains(card->mapTo(&overlay, overlay.actionButton()->geometry().center())))
            << "the button lies on the card";
        cards[style] = card->size();
    }
    EXPECT_LT(cards[Style::compact].width(), cards[Style::standard].width());
    EXPECT_LT(cards[Style::compact].height(), cards[Style::standard].height());
}

// The card's orange warning triangle shows its exclamation mark in white
// (a one-colour tint painted the mark orange, leaving a bare triangle).
TEST(ExplorationDataNotice, TheWarningTriangleShowsItsWhiteMark)
{
    ExplorationDataNoticeOverlay overlay(ExplorationDataNoticeOverlay::Style::standard);
    overlay.resize(600, 400);
    overlay.showNotice(ExplorationDataNotice::pointLimit(2'500'000));
    auto* card = overlay.findChild<QWidget*>(QStringLiteral("ExplorationDataNoticeCard"));
    ASSERT_TRUE(card);
    // Picks the label that carries a picture, since the card's other labels hold text. With
    // several such labels the last one found would win, so the card should have one.
    const QLabel* icon = nullptr;
    for (const QLabel* label : card->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            icon = label;
    ASSERT_TRUE(icon);
    const QImage picture = icon->pixmap().toImage();
    int orange = 0;
    int white = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Skips pixels that are not nearly opaque, such as the softened rim of the triangle,
            // whose colour would blur the two counts.
            if (pixel.alpha() < 250)
                continue;
            // The two ranges leave blends uncounted. A pixel of (255, 149, 0) is orange, as 149
            // lies between 120 and 170; (255, 250, 245) is white; (255, 200, 120), a mix at the
            // mark's edge, is neither. The counts below are therefore lower bounds and not exact
            // areas.
            if (pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240)
                ++white;
            else if (pixel.red() > 240 && pixel.green() > 120 && pixel.green() < 170 && pixel.blue() < 40)
                ++orange;
        }
    EXPECT_GT(orange, 20) << "the triangle is orange";
    EXPECT_GT(white, 2) << "its exclamation mark is white";
}

// The card casts a shadow onto the chart behind it: beside and below its
// edges the chart is darker than further out, in both styles (the overlay's
// click mask must not cut the shadow off).
TEST(ExplorationDataNotice, TheCardCastsAShadowOntoTheChart)
{
    using Style = ExplorationDataNoticeOverlay::Style;
    for (const Style style : {Style::standard, Style::compact}) {
        SCOPED_TRACE(style == Style::compact ? "compact" : "standard");
        QWidget chart;
        chart.setAutoFillBackground(true);
        QPalette white = chart.palette();
        // A pure white ground has lightness 255, so any darkening by the shadow can be measured
        // against a known value.
        white.setColor(QPalette::Window, Qt::white);
        chart.setPalette(white);
        chart.resize(600, 400);
        // The chart is the parent and deletes the overlay when the loop's round ends. The overlay
        // is given the chart's full size by hand, because no layout does it here.
        auto* overlay = new ExplorationDataNoticeOverlay(style, &chart);
        overlay->setGeometry(chart.rect());
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        overlay->showNotice(ExplorationDataNotice::pointLimit(2'500'000));
        auto* card = overlay->findChild<QWidget*>(QStringLiteral("ExplorationDataNoticeCard"));
        ASSERT_TRUE(card);
        const QRect edge = card->geometry();
        const QImage picture = chart.grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        // grab() returns device pixels while the card's geometry is in widget coordinates, so both
        // coordinates are scaled. At a ratio of 2 the widget point (20, 20) is read at pixel (40,
        // 40).
        const auto lightness = [&](int x, int y) { return picture.pixelColor(int(x * ratio), int(y * ratio)).lightness(); };
        const int far = lightness(20, 20);
        EXPECT_EQ(far, 255) << "the chart away from the card is untouched";
        // QRect::bottom() and right() name the last row and column inside the card, so the offsets
        // of 3 and 2 land just outside it. With the far value at 255, the point below must be
        // darker than 247 and those beside it darker than 251; the shadow has to be stronger
        // below.
        EXPECT_LT(lightness(edge.center().x(), edge.bottom() + 3), far - 8) << "below the card";
        EXPECT_LT(lightness(edge.right() + 2, edge.center().y()), far - 4) << "beside the card";
        EXPECT_LT(lightness(edge.left() - 2, edge.center().y()), far - 4) << "on its other side";
    }
}

// Checks both sides of the delay on one indicator, so the second load also shows that the
// cancelled first one left nothing behind.
TEST(ExplorationChartLoadingIndicator, ALoadShorterThanTheDelayShowsNothingALongerOneTheCancellableCard)
{
    QWidget chart;
    chart.resize(800, 500);
    auto* indicator = new ExplorationChartLoadingIndicator(&chart);
    indicator->setGeometry(chart.rect());
    chart.show();
    QSignalSpy shown(indicator, &ExplorationChartLoadingIndicator::cardShownChanged);
    QSignalSpy cancel(indicator, &ExplorationChartLoadingIndicator::cancelRequested);

    // A fast load: no card, not even for a moment.
    indicator->setLoading(true);
    // The load stops halfway through the delay and the test then waits one full delay more. That
    // reaches one and a half delays after the start, so a timer left running by setLoading(false)
    // would have brought up the card by then.
    QTest::qWait(ExplorationChartLoadingIndicator::delayMs / 2);
    EXPECT_FALSE(indicator->card());
    indicator->setLoading(false);
    QTest::qWait(ExplorationChartLoadingIndicator::delayMs);
    EXPECT_FALSE(indicator->card());
    EXPECT_EQ(shown.count(), 0);

    // A slow one: the card after the delay, centred, with its texts.
    indicator->setLoading(true);
    // The limit of 2000 ms must stay above delayMs with room to spare, or a raised delay would
    // fail here without anything being broken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return indicator->card() != nullptr; }, 2000));
    // The pointer is good for as long as the load lasts. After setLoading(false) card() answers
    // null, and this variable must not be used any more.
    ActivityNotificationView* card = indicator->card();
    EXPECT_EQ(card->title(), QStringLiteral("Loading Chart Data"));
    EXPECT_EQ(card->descriptionText(), QStringLiteral("Querying the dataset…"));
    EXPECT_TRUE(qobject_cast<ExplorationDataLoadingIconView*>(card->iconView()));
    EXPECT_EQ(card->width(), ExplorationChartLoadingIndicator::cardWidth);
    EXPECT_EQ(card->geometry().center().x(), indicator->rect().center().x());
    EXPECT_TRUE(indicator->isVisible());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.back().at(0).toBool());
    // A second load while it shows keeps the one card.
    indicator->setLoading(true);
    EXPECT_EQ(indicator->card(), card);
    ASSERT_TRUE(card->cancelButton());
    QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancel.count(), 1);

    indicator->setLoading(false);
    EXPECT_FALSE(indicator->card());
    EXPECT_FALSE(indicator->isVisible());
    ASSERT_EQ(shown.count(), 2);
    EXPECT_FALSE(shown.back().at(0).toBool());
}

// The work is split in two: a click on the button only asks for a menu, and the owner answers with
// popUpSortMenu and a descriptor of what can be sorted. The toolbar keeps no sort of its own in
// these steps.
TEST(ExplorationToolbar, TheSortMenuChecksTheCurrentOrderAndAsksForTheChosenOne)
{
    ExplorationContentToolbar toolbar;
    toolbar.show();
    EXPECT_FALSE(toolbar.sortButton()->isEnabled()) << "no chart yet";
    toolbar.setChartCommandsEnabled(true);
    QSignalSpy asked(&toolbar, &ExplorationContentToolbar::sortMenuRequested);
    QTest::mouseClick(toolbar.sortButton(), Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);

    // Passing nullopt means that the chart has nothing to sort. The menu still opens, with one
    // disabled line that says so, instead of the click having no visible effect.
    toolbar.popUpSortMenu(std::nullopt);
    ASSERT_TRUE(toolbar.sortMenu());
    ASSERT_EQ(toolbar.sortMenu()->actions().size(), 1);
    EXPECT_EQ(toolbar.sortMenu()->actions()[0]->text(), QStringLiteral("Nothing to Sort"));
    EXPECT_FALSE(toolbar.sortMenu()->actions()[0]->isEnabled());

    // Serves both as the descriptor's current sort and as the sort of its second entry; the check
    // mark follows from the two being equal.
    const auto byName = chart::AxisSort::byCategory(chart::AxisSortOrder::desc);
    // Holds the axis, the current sort and the entries. An entry is a flag, a title and a sort;
    // the one whose flag is false becomes a separator. "Data Order" has nullopt as its sort, which
    // is a real choice meaning unsorted and not a missing value.
    SortMenuDescriptor descriptor {"x-axis", byName,
        {{true, QStringLiteral("region: A → Z"), chart::AxisSort::byCategory(chart::AxisSortOrder::asc)},
            {true, QStringLiteral("region: Z → A"), byName}, {false, {}, std::nullopt},
            {true, QStringLiteral("Data Order"), std::nullopt}}};
    std::vector<std::pair<std::string, std::optional<chart::AxisSort>>> chosen;
    QObject::connect(&toolbar, &ExplorationContentToolbar::sortChosen,
        [&](const std::string& axis, const std::optional<chart::AxisSort>& sort) { chosen.emplace_back(axis, sort); });
    // Returns with the menu built instead of waiting for a choice, so its entries can be read and
    // triggered from here.
    toolbar.popUpSortMenu(descriptor);
    const auto actions = toolbar.sortMenu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[0]->isChecked(), false);
    EXPECT_EQ(actions[1]->isChecked(), true) << "the current sort";
    EXPECT_FALSE(actions[3]->isChecked());
    // Triggers the entry without a sort. The signal must still name the axis and carry nullopt, so
    // the receiver can tell "unsort the x-axis" from no choice at all.
    actions[3]->trigger();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].first, "x-axis");
    EXPECT_EQ(chosen[0].second, std::nullopt);
}

namespace {

// The number of pixels of `button` that differ from its own background
// (sampled at a corner): its painted symbol.
int paintedPixels(QWidget* button)
{
    const QImage image = button->grab().toImage();
    // The corner pixel stands for the background, so the button must not paint there. If it did,
    // the background would be counted as the symbol and the number would come out large for a
    // blank button.
    const QRgb ground = image.pixel(0, 0);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixel(x, y) != ground ? 1 : 0;
    return painted;
}

// Counts the pixels with any opacity in a 12 by 12 rendering. An icon without a picture gives an
// empty image and therefore 0, which is how a menu entry with a missing symbol is found.
int opaquePixels(const QIcon& icon)
{
    const QImage image = icon.pixmap(QSize(12, 12)).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return opaque;
}

} // namespace

TEST(ExplorationToolbar, EveryButtonIsASymbolNamedByItsToolTipInTheBarsOrder)
{
    ExplorationContentToolbar toolbar;
    toolbar.resize(1200, 40);
    toolbar.setSwapEnabled(true);
    toolbar.setChartCommandsEnabled(true);
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    using I = ExplorationChartInteraction;
    using O = ExplorationInteractionOrientation;
    // Answers null for an action that is not on the bar, which is why the loop asserts the button
    // before using it.
    const auto buttonOf = [&](QAction* action) { return toolbar.widgetForAction(action); };
    // The rows stand in the order expected from left to right, so a moved button means a moved
    // row. The chart type button is not listed; its place between Swap Axes and BI Mode is checked
    // separately.
    const std::pair<QWidget*, const char*> bar[] = {
        {buttonOf(toolbar.swapAxesAction()), "Swap Axes"},
        {buttonOf(toolbar.biModeAction()), "BI Mode — auto-aggregate on drop"},
        {toolbar.sortButton(), "Sort"},
        {buttonOf(toolbar.interactionAction(I::line)), "Tracking Line (L)"},
        {buttonOf(toolbar.interactionAction(I::rangeSelection)), "Range Selection (R)"},
        {buttonOf(toolbar.interactionAction(I::boxSelection)), "Box Selection (B)"},
        {buttonOf(toolbar.interactionAction(I::valueSelection)), "Value Selection (P)"},
        {buttonOf(toolbar.orientationAction(O::vertical)), "Vertical"},
        {buttonOf(toolbar.orientationAction(O::horizontal)), "Horizontal"},
        {buttonOf(toolbar.zoomToFitAction()), "Zoom to Fit"},
    };
    // Starts at -1 so that a first button at x = 0 passes. QRect::right() is the last column
    // inside, so a 22 wide button at 0 ends at 21 and a neighbour at 22 passes, while one at 21
    // would overlap and fail.
    int previousRight = -1;
    for (const auto& [button, name] : bar) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->size(), QSize(22, 22));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(name));
        EXPECT_GT(paintedPixels(button), 12) << "its symbol is drawn";
        if (auto* tool = qobject_cast<QToolButton*>(button))
            EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly) << "no title beside the symbol";
        EXPECT_GT(button->x(), previousRight) << "left to right";
        previousRight = button->geometry().right();
        if (button == buttonOf(toolbar.swapAxesAction()))
            EXPECT_LT(previousRight, toolbar.chartTypeButton()->x()) << "the chart type follows Swap Axes";
    }
    EXPECT_LT(toolbar.chartTypeButton()->geometry().right(), buttonOf(toolbar.biModeAction())->x());
    // With the toolbar 1200 wide, the last button must reach past 1160.
    EXPECT_GT(buttonOf(toolbar.zoomToFitAction())->geometry().right(), toolbar.width() - 40) << "at the right end";
    EXPECT_LT(buttonOf(toolbar.interactionAction(I::line))->x() - toolbar.sortButton()->geometry().right(), 800)
        << "the groups stay apart";
    EXPECT_GT(buttonOf(toolbar.interactionAction(I::line))->x() - toolbar.sortButton()->geometry().right(), 100)
        << "the right group stands at the right";
    const QImage strip = toolbar.grab().toImage();
    // The point in the middle of the bar has to fall into the gap between the left and the right
    // group. If buttons are added until they reach the middle, this reads a symbol instead of the
    // ground.
    EXPECT_EQ(strip.pixel(toolbar.width() / 2, toolbar.height() / 2), toolbar.palette().color(QPalette::Base).rgb())
        << "the controls' ground";
    EXPECT_EQ(strip.pixel(toolbar.width() / 2, toolbar.height() - 1), toolbar.palette().color(QPalette::Mid).rgb())
        << "the hairline along the bottom";

    // The editing buttons are waited for rather than checked at once, since they need not be
    // visible yet when this call returns.
    toolbar.showEditingGroup(true);
    const std::pair<QWidget*, const char*> tools[] = {
        {buttonOf(toolbar.addTextAction()), "Add Text (T)"},
        {toolbar.annotationButton(), "Add Annotation"},
        {buttonOf(toolbar.addLegendAction()), "Add Legend"},
        {buttonOf(toolbar.addImageAction()), "Add Image"},
    };
    for (const auto& [button, name] : tools) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 2000));
        EXPECT_EQ(button->size(), QSize(22, 22));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(name));
        EXPECT_GT(paintedPixels(button), 12) << "its symbol is drawn";
    }

    const QList<QAction*> types = toolbar.chartTypeButton()->menu()->actions();
    // A chart type added to the menu has to be counted here as well, and its icon must pass the
    // check below.
    ASSERT_EQ(types.size(), 6);
    for (QAction* type : types)
        EXPECT_GT(opaquePixels(type->icon()), 6) << type->text().toStdString();
    for (QAction* annotation : toolbar.annotationMenu()->actions())
        EXPECT_GT(opaquePixels(annotation->icon()), 6) << annotation->text().toStdString();
}

// A case gives the chart's size, a point in it and the shelf expected there; nullopt means that
// the point belongs to no strip.
struct DropZoneCase {
    const char* name;
    QSizeF size;
    QPointF point;
    std::optional<ExplorationShelfKey> shelf;
};

class ChartDropZones : public testing::TestWithParam<DropZoneCase> {};

// The strips are tried in a fixed order, so a point where two could claim it has one answer. The
// corner cases pin that order: top and bottom win over left.
TEST_P(ChartDropZones, ThePointFindsTheFirstStripHoldingIt)
{
    EXPECT_EQ(chartDropZoneAt(GetParam().size, GetParam().point), GetParam().shelf);
}

// The pairs of cases mark the limits. A width of 96 has no strips and 97 has them. In a 600 by 400
// chart, x = 570 is on the right strip while x = 592, 8 short of the edge, is already outside. At
// (20, 352) the left strip gives way to the bottom one.
INSTANTIATE_TEST_SUITE_P(Cases, ChartDropZones,
    testing::Values(DropZoneCase {"tooNarrow", {96, 500}, {20, 250}, std::nullopt},
        DropZoneCase {"justWideEnough", {97, 97}, {20, 20}, ExplorationShelfKey::top},
        DropZoneCase {"leftStrip", {600, 400}, {20, 200}, ExplorationShelfKey::left},
        DropZoneCase {"bottomEdgeOfTheLeftStripIsTheBottomStrip", {600, 400}, {20, 352}, ExplorationShelfKey::bottom},
        DropZoneCase {"topLeftCorner", {600, 400}, {20, 20}, ExplorationShelfKey::top},
        DropZoneCase {"bottomLeftCorner", {600, 400}, {20, 380}, ExplorationShelfKey::bottom},
        DropZoneCase {"rightStrip", {600, 400}, {570, 200}, ExplorationShelfKey::right},
        DropZoneCase {"rightEdgeIsOutside", {600, 400}, {592, 200}, std::nullopt},
        DropZoneCase {"plot", {600, 400}, {300, 200}, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ExplorationChartDropOverlay, AStripBindsItsAxisAndThePlotAsksForTheMarkUnderThePointer)
{
    QWidget chart;
    chart.resize(600, 400);
    auto* below = new QWidget(&chart); // stands for the chart page
    below->setGeometry(chart.rect());
    // Created after the widget below, so it is stacked above it, as siblings are in the order of
    // their creation. The chart owns both.
    auto* overlay = new ExplorationChartDropOverlay(&chart);
    overlay->setGeometry(chart.rect());
    overlay->setChartMargin(QMarginsF(60, 40, 30, 50));
    chart.show();
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks reach the chart";
    // What the margins leave: 600 - 60 - 30 = 510 wide and 400 - 40 - 50 = 310 high, starting at
    // (60, 40).
    EXPECT_EQ(overlay->plotArea(), QRectF(60, 40, 510, 310));

    std::vector<std::pair<ExplorationShelfKey, std::string>> bound;
    QObject::connect(overlay, &ExplorationChartDropOverlay::bindRequested,
        [&](ExplorationShelfKey shelf, const std::string& column) { bound.emplace_back(shelf, column); });
    std::unique_ptr<QMimeData> columns(makeColumnDragData({"region", "price"}, std::nullopt));
    QMimeData text;
    text.setText(QStringLiteral("region"));

    // Drags sent to the widget below reach the overlay.
    QDragEnterEvent textEnter(QPoint(20, 200), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Sent to the sibling and not to the overlay, which lets mouse events through; the overlay
    // must therefore watch the events of the page beneath it to learn of a drag.
    QApplication::sendEvent(below, &textEnter);
    EXPECT_FALSE(overlay->isDragActive()) << "text is no column";
    QDragEnterEvent enter(QPoint(20, 200), Qt::CopyAction, columns.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(below, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(overlay->isDragActive());
    EXPECT_EQ(overlay->activeShelf(), ExplorationShelfKey::left);
    // Drops on the bottom strip although the drag was last seen over the left one, with no move in
    // between. The shelf must come from the drop's own position, not from the one remembered.
    QDropEvent drop(QPointF(300, 380), Qt::CopyAction, columns.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(below, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(bound, (std::vector<std::pair<ExplorationShelfKey, std::string>> {{ExplorationShelfKey::bottom, "region"}}))
        << "the first column, on X";
    EXPECT_FALSE(overlay->isDragActive());

    // The plot takes nothing without handlers; with them it asks for the mark
    // and forgets it on leaving.
    EXPECT_FALSE(overlay->dragEntered(*columns, QPointF(300, 200)));
    std::vector<QPointF> hovered;
    int left = 0;
    // The three handlers are told where the pointer hovers, that it has left the plot, and which
    // column was dropped. The last one answers whether the mark takes the column; here it accepts
    // region alone, which is the first column of the payload.
    overlay->setPlotHandlers({[&](QPointF at) { hovered.push_back(at); }, [&] { ++left; },
        [&](const std::string& column, QPointF) { return column == "region"; }});
    EXPECT_TRUE(overlay->dragMoved(QPointF(300, 200)));
    EXPECT_TRUE(overlay->isOverPlot());
    EXPECT_EQ(hovered, std::vector<QPointF> {QPointF(300, 200)});
    // x = 55 lies between the left strip and the plot, which starts at 60. Going there must report
    // the leave once, although the move itself is refused.
    EXPECT_FALSE(overlay->dragMoved(QPointF(55, 200))) << "the margin outside every strip takes nothing";
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(overlay->isOverPlot());
    EXPECT_TRUE(overlay->dragMoved(QPointF(300, 200)));
    // An accepted move can leave the plot too: going from the plot into a strip raises the count
    // from 1 to 2.
    EXPECT_TRUE(overlay->dragMoved(QPointF(20, 200))) << "into a strip";
    EXPECT_EQ(left, 2);
    EXPECT_TRUE(overlay->dropped(*columns, QPointF(300, 200))) << "the mark took it";
    // Still holds the one binding from the drop on the bottom strip above.
    EXPECT_EQ(bound.size(), 1u) << "a plot drop binds no axis";
    overlay->dragLeft();
    EXPECT_FALSE(overlay->activeShelf());
}

// The pill shows when there are warnings and it is not suppressed. The steps change one of the two
// conditions at a time, and the popover may be open only for the list it was opened with.
TEST(ExplorationChartWarningPill, CountsTheWarningsListsThemAndHidesWithoutAnyOrWhenSuppressed)
{
    QWidget chart;
    chart.resize(600, 400);
    auto* pill = new ExplorationChartWarningPill(&chart);
    chart.show();
    EXPECT_FALSE(pill->isVisible()) << "no warnings";

    // The third text of a warning is the message that the popover lists; the first two do not
    // appear there.
    const std::vector<charts::ChartValidationWarning> two {{"drawFailed", "bar", "bar could not be drawn"},
        {"formulaRejected", "f", "the formula of f is not supported"}};
    pill->setWarnings({two.front()});
    EXPECT_EQ(pill->accessibleDescription(), QStringLiteral("1 chart warning"));
    pill->setWarnings(two);
    EXPECT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->text(), QStringLiteral("2"));
    EXPECT_EQ(pill->accessibleDescription(), QStringLiteral("2 chart warnings"));
    QTest::mouseClick(pill, Qt::LeftButton);
    ASSERT_TRUE(pill->isPopoverShown());
    EXPECT_EQ(pill->listedMessages(),
        (QStringList {QStringLiteral("bar could not be drawn"), QStringLiteral("the formula of f is not supported")}));
    // Starts from a message label, found by its object name, and measures the widget that holds
    // it. The limit applies to the list and not to the popover around it.
    const QWidget* list = pill->popover()->findChild<QLabel*>(QStringLiteral("ChartWarningMessage"))->parentWidget();
    EXPECT_LE(list->width(), 288) << "the list is at most 288 wide";

    pill->setWarnings(two);
    EXPECT_TRUE(pill->isPopoverShown()) << "the same list changes nothing";
    // An equal list left the popover open, a different one closes it, so the user does not go on
    // reading messages that no longer hold.
    pill->setWarnings({two[1]});
    EXPECT_FALSE(pill->isPopoverShown()) << "a new list closes the popover";
    EXPECT_EQ(pill->text(), QStringLiteral("1"));
    QTest::keyClick(pill, Qt::Key_Space);
    ASSERT_TRUE(pill->isPopoverShown()) << "the keyboard opens it too";
    EXPECT_EQ(pill->listedMessages(), QStringList {QStringLiteral("the formula of f is not supported")});
    pill->toggleWarningsPopover();
    EXPECT_FALSE(pill->isPopoverShown());

    pill->setSuppressed(true);
    EXPECT_FALSE(pill->isVisible());
    // Warnings that arrive during suppression are stored. That is why lifting it shows the pill at
    // once, with no further call to setWarnings.
    pill->setWarnings(two);
    EXPECT_FALSE(pill->isVisible()) << "warnings while editing keep it hidden";
    pill->setSuppressed(false);
    EXPECT_TRUE(pill->isVisible());
    pill->setWarnings({});
    EXPECT_FALSE(pill->isVisible());
    // With an empty list the toggle must do nothing, rather than open an empty popover on a hidden
    // pill.
    pill->toggleWarningsPopover();
    EXPECT_FALSE(pill->isPopoverShown()) << "nothing to list";
}

// Over the chart the pill is as wide as its triangle and its count need: the
// triangle is drawn orange and the count's digits lie inside the capsule.
TEST(ExplorationChartWarningPill, ShowsAnOrangeTriangleAndTheWholeCountOverTheChart)
{
    ExplorationChartContainerView container;
    container.resize(600, 400);
    auto* chartView = new QWidget;
    container.setChartView(chartView);
    auto* pill = new ExplorationChartWarningPill;
    container.addCornerView(pill);
    container.show();
    std::vector<charts::ChartValidationWarning> warnings;
    // Twelve warnings give a count of two digits, so a width that suits one digit only would be
    // noticed.
    for (int i = 0; i < 12; ++i)
        warnings.push_back({"drawFailed", "bar", "bar " + std::to_string(i) + " could not be drawn"});
    pill->setWarnings(warnings);
    // Called by hand because the pill has just changed its width and its place is read right
    // after, without returning to the event loop.
    container.placeCornerViews();
    ASSERT_TRUE(pill->isVisible());

    QFont count = pill->font();
    const int digits = QFontMetrics(count).horizontalAdvance(QStringLiteral("12"));
    EXPECT_EQ(pill->height(), 22);
    EXPECT_GE(pill->width(), pill->sizeHint().width()) << "laid out at its size hint";
    // The sum is 12 for the triangle, 4 for the gap, the width of the digits, and twice 8 at the
    // sides. If "12" measures 14 in the font, the pill must be at least 46 wide.
    EXPECT_GE(pill->width(), 12 + 4 + digits + 16) << "triangle, gap, count and 8 either side";
    EXPECT_EQ(pill->geometry().right(), container.chartFrame().right() - 8) << "8 inside the chart's trailing edge";
    EXPECT_EQ(pill->geometry().top(), container.chartFrame().top() + 8) << "8 below its top";

    const QImage picture = pill->grab().toImage();
    int orange = 0;
    int ink = 0;
    // Taken from the pill's palette and not fixed, so the check for readable digits also holds
    // under a dark theme.
    const QColor text = pill->palette().color(QPalette::WindowText);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() > 100 && pixel.green() < 190 && pixel.blue() < 80)
                ++orange;
            // The count's glyphs, right of the triangle.
            if (x > picture.width() / 2 && std::abs(pixel.lightness() - text.lightness()) < 60)
                ++ink;
        }
    EXPECT_GT(orange, 20) << "an orange triangle";
    EXPECT_GT(ink, 10) << "the count is drawn where it can be seen";
    // The outline, at the middle of the top edge, in the separator colour.
    const QColor edge = picture.pixelColor(picture.width() / 2, 0);
    // The outline is compared by lightness with some tolerance, since the edge pixel may be
    // blended with what lies behind it.
    const QColor separator = pill->palette().color(QPalette::Mid);
    EXPECT_LT(std::abs(edge.lightness() - separator.lightness()), 24)
        << "edge " << edge.name().toStdString() << ", separator " << separator.name().toStdString();
}

TEST(ExplorationColumns, SpaceOpensTheCurrentColumnsDetailsAndTheirLinkAsksForTheDictionary)
{
    ExplorationColumnsView view;
    view.resize(240, 300);
    std::vector<std::string> asked;
    // The provider is asked when details open, not when columns are set or a row becomes current:
    // after the first Space the list holds exactly "price". It captures the list by reference to
    // record the order of the requests.
    view.setDetailProvider([&](const SchemaItem& column) {
        asked.push_back(column.name);
        return ColumnDetails {QString::fromStdString(column.name), QStringLiteral("DOUBLE"), QStringLiteral("Unit price in euros")};
    });
    view.setColumns(salesColumns(), Uuid::random());
    view.show();
    EXPECT_FALSE(view.detailPopover()) << "no current row";
    view.listView()->setCurrentIndex(view.model()->index(1, 0));
    // Making a row current gives it a popover that is not yet shown; Space then opens it.
    ASSERT_TRUE(view.detailPopover());
    view.listView()->setFocus();
    QTest::keyClick(view.listView(), Qt::Key_Space);
    ASSERT_TRUE(view.detailPopover()->isPopoverShown());
    EXPECT_EQ(asked, std::vector<std::string> {"price"});
    // Beside its row, to the right, leaving the list in view.
    const QRect row = view.listView()->visualRect(view.model()->index(1, 0));
    // visualRect is relative to the list's viewport, while the popover is a window of its own. The
    // row is mapped to the screen so that the two can be compared.
    const QRect rowOnScreen(view.listView()->viewport()->mapToGlobal(row.topLeft()), row.size());
    const QRect popoverFrame = view.detailPopover()->popoverWindow()->geometry();
    EXPECT_GT(popoverFrame.left(), rowOnScreen.right()) << "right of the row, not over the list";
    EXPECT_LE(popoverFrame.top(), rowOnScreen.center().y()) << "beside the row";
    EXPECT_GE(popoverFrame.bottom(), rowOnScreen.center().y()) << "beside the row";
    auto* detail = view.detailPopover()->popoverContent()->findChild<ColumnDetailView*>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->descriptionLabel()->text(), QStringLiteral("Unit price in euros"));

    QSignalSpy dictionary(&view, &ExplorationColumnsView::openDictionaryRequested);
    detail->dictionaryButton()->click();
    ASSERT_EQ(dictionary.count(), 1);
    EXPECT_EQ(dictionary.front().at(0).value<std::string>(), "price");
    EXPECT_FALSE(view.detailPopover()->isPopoverShown()) << "closed on the way to the dictionary";

    // Asks again for the new row, so the record grows to price, region. Details kept from the
    // previous row would leave it at one entry.
    view.listView()->setCurrentIndex(view.model()->index(0, 0));
    QTest::keyClick(view.listView(), Qt::Key_Space);
    EXPECT_EQ(asked, (std::vector<std::string> {"price", "region"})) << "a new row, a new popover";

    // The popover read as a person meets it; Escape closes it, the list
    // keeping the keyboard's row.
    ASSERT_TRUE(view.detailPopover()->isPopoverShown());
    QWidget* shown = view.detailPopover()->popoverContent()->window();
    // Both helpers answer with what they object to, so an empty result is the pass.
    EXPECT_EQ(test::controlsWithoutHumanNames({shown}), QStringList());
    EXPECT_EQ(test::escapeLeavesOpen(shown), QString());
    EXPECT_FALSE(view.detailPopover()->isPopoverShown());
    EXPECT_EQ(view.listView()->currentIndex().row(), 0);
}

// The list fills the side; the "Composite Columns" card and the search
// stand under it, 10 points in from either edge and the search 10 above the
// bottom. No title repeats the sidebar's "Columns" tab.
TEST(ExplorationColumns, ListsTheColumnsOverTheNoticeWithTheSearchAtTheBottom)
{
    ExplorationColumnsView view;
    view.resize(260, 400);
    view.setColumns(salesColumns(), Uuid::random());
    view.setCompositeNoticeShown(true);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Lets pending layout work run before positions are read; without it the rectangles could
    // still be those from before the notice was shown.
    QApplication::processEvents();
    for (const QLabel* label : view.findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == QStringLiteral("Columns")) << "no title";

    const QRect list = view.listView()->geometry();
    // Mapped to the view because the notice and the search may sit inside containers, where their
    // own geometry would be relative to those.
    const QRect notice = QRect(view.compositeNotice()->mapTo(&view, QPoint(0, 0)), view.compositeNotice()->size());
    const QRect search = QRect(view.searchField()->mapTo(&view, QPoint(0, 0)), view.searchField()->size());
    EXPECT_EQ(list.top(), 0);
    EXPECT_EQ(list.width(), view.width());
    // QRect::bottom() is the last row inside, hence the extra 1. A list ending at row 291 and a
    // notice starting at 300 have 300 - 291 - 1 = 8 rows between them.
    EXPECT_EQ(notice.top() - list.bottom() - 1, 8) << "the notice under the list";
    EXPECT_EQ(search.top() - notice.bottom() - 1, 8) << "the search under the notice";
    EXPECT_EQ(view.height() - search.bottom() - 1, 10) << "10 above the bottom";
    EXPECT_EQ(search.left(), 10);
    EXPECT_EQ(search.width(), view.width() - 20);
    EXPECT_EQ(notice.width(), view.width() - 20);

    view.setCompositeNoticeShown(false);
    QApplication::processEvents();
    const QRect alone = QRect(view.searchField()->mapTo(&view, QPoint(0, 0)), view.searchField()->size());
    // The hidden notice must give up its spacing along with its height; if one gap stayed behind,
    // this would read 16 instead of 8.
    EXPECT_EQ(alone.top() - view.listView()->geometry().bottom() - 1, 8) << "the search right under the list";
}

// A reveal shows the column among all the others: any search is cleared,
// also one that keeps the column in view; a name that differs in case
// selects nothing but still clears it.
TEST(ExplorationColumns, RevealClearsTheSearchAndSelectsTheColumn)
{
    ExplorationColumnsView view;
    view.resize(260, 400);
    view.setColumns(salesColumns(), Uuid::random());
    view.show();
    QTest::keyClicks(view.searchField()->textField(), QStringLiteral("pri"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownNames(view) == QStringList {"price"}; }));
    view.revealColumn("price");
    // Read without waiting, unlike after typing: revealColumn must clear the search and restore
    // the rows before it returns, or the column it selects might not be in the list yet.
    EXPECT_EQ(shownNames(view).size(), 3) << "the search no longer hides the others";
    EXPECT_TRUE(view.searchField()->textField()->text().isEmpty());
    ASSERT_EQ(view.listView()->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(view.listView()->selectionModel()->selectedIndexes().front().data().toString(), QStringLiteral("price"));

    view.listView()->clearSelection();
    QTest::keyClicks(view.searchField()->textField(), QStringLiteral("reg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownNames(view) == QStringList {"region"}; }));
    // Search ignores case but reveal does not, so "Region" finds no row. The search is cleared all
    // the same, which is why the count returns to 3 with nothing selected.
    view.revealColumn("Region");
    EXPECT_EQ(shownNames(view).size(), 3);
    EXPECT_TRUE(view.listView()->selectionModel()->selectedIndexes().isEmpty()) << "names match exactly";
}

// Space is the details' key, never the list's: with no selected column it beeps.
TEST(ExplorationColumns, SpaceWithoutASelectedColumnBeeps)
{
    ExplorationColumnsView view;
    int beeps = 0;
    // Replaces the beep with a counter, so the test can tell a refused Space from one that was
    // ignored.
    view.setBeep([&] { ++beeps; });
    view.resize(260, 300);
    view.show();
    view.listView()->setFocus();
    QTest::keyClick(view.listView(), Qt::Key_Space);
    EXPECT_EQ(beeps, 1) << "an empty list";

    view.setColumns(salesColumns(), Uuid::random());
    view.listView()->setCurrentIndex(view.model()->index(0, 0));
    // Clears the selection but leaves the current row in place. That is the state being tested:
    // the details must go by the selection, not by the current index.
    view.listView()->clearSelection();
    QTest::keyClick(view.listView(), Qt::Key_Space);
    EXPECT_EQ(beeps, 2) << "a current row that is not selected";
    // A list view would itself select the current row on Space, so the key has to be caught before
    // it gets there.
    EXPECT_TRUE(view.listView()->selectionModel()->selectedIndexes().isEmpty()) << "not passed on to the list";
    EXPECT_FALSE(view.detailPopover() && view.detailPopover()->isPopoverShown());

    view.listView()->setCurrentIndex(view.model()->index(0, 0));
    QTest::keyClick(view.listView(), Qt::Key_Space);
    EXPECT_EQ(beeps, 2);
    ASSERT_TRUE(view.detailPopover() && view.detailPopover()->isPopoverShown());
    QTest::keyClick(view.listView(), Qt::Key_Space);
    EXPECT_FALSE(view.detailPopover()->isPopoverShown()) << "again on the open row closes it";
}

// The open details follow the selected row, by the list's keys (also typed
// while the popover has the keyboard) or by a click on another row; with no
// selected row they close. Their content stands 14 in from the sides and 10
// from the top.
TEST(ExplorationColumns, OpenDetailsFollowTheSelectedRow)
{
    ExplorationColumnsView view;
    view.resize(260, 300);
    view.setColumns(salesColumns(), Uuid::random());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Tells three states apart: an empty text for no open popover, "?" for an open one without
    // details, and otherwise the column's name. The name is read from the first label in the
    // detail view, so that label has to stay first.
    const auto shownColumn = [&]() -> QString {
        Popover* popover = view.detailPopover();
        if (!popover || !popover->isPopoverShown())
            return {};
        const auto* detail = popover->popoverContent()->findChild<ColumnDetailView*>();
        return detail ? detail->findChild<QLabel*>()->text() : QStringLiteral("?");
    };
    view.listView()->setCurrentIndex(view.model()->index(0, 0));
    view.listView()->setFocus();
    QTest::keyClick(view.listView(), Qt::Key_Space);
    ASSERT_EQ(shownColumn(), QStringLiteral("region"));
    const auto* detail = view.detailPopover()->popoverContent()->findChild<ColumnDetailView*>();
    EXPECT_EQ(detail->geometry().topLeft(), QPoint(14, 10));
    // The right margin is the content's width less the last column of the detail and 1, so that it
    // compares directly with the 14 on the left.
    EXPECT_EQ(view.detailPopover()->popoverContent()->width() - detail->geometry().right() - 1, 14);

    QTest::keyClick(view.listView(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(shownColumn(), QStringLiteral("price")) << "moved with the row";
    // Sent to the popover's window and not to the list, so the popover has to pass the arrow keys
    // on for the row to move.
    QTest::keyClick(view.detailPopover()->popoverWindow(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(shownColumn(), QStringLiteral("order_date")) << "the list's key, typed in the popover";

    QListView* list = view.listView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(view.model()->index(0, 0)).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownColumn() == QStringLiteral("region"); }, 2000)) << "a click on another row";

    // The current row survives clearSelection, so the popover must react to the change of
    // selection and not only to a new current row.
    list->clearSelection();
    QApplication::processEvents();
    EXPECT_EQ(shownColumn(), QString()) << "no selected row, no details";
}

// A drag out of the list says when it starts and when it ends, however it
// ends (here: Escape).
TEST(ExplorationColumns, ADragOfARowSaysWhenItBeginsAndWhenItEnds)
{
    ExplorationColumnsView view;
    view.resize(260, 300);
    view.setColumns(salesColumns(), Uuid::random());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy began(&view, &ExplorationColumnsView::columnsDragged);
    QSignalSpy ended(&view, &ExplorationColumnsView::columnsDragEnded);
    QListView* list = view.listView();
    const QPoint from = list->visualRect(view.model()->index(1, 0)).center();
    // Pressed without a release, since the moves below must arrive with the button held. The
    // matching release comes at the very end.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    // The drag's own loop ends at Escape.
    QTimer::singleShot(100, &view, [&] {
        // Runs inside the drag's own event loop. The move that begins the drag does not return
        // until the drag is over, so the timer has to be armed before the moves are sent, and the
        // checks made during the drag have to stand here.
        EXPECT_EQ(began.count(), 1) << "begun while the drag runs";
        EXPECT_EQ(ended.count(), 0);
        QTest::keyClick(list, Qt::Key_Escape);
    });
    // The list takes the first move as the drag's start, the next begins it.
    const QPoint to = from + QPoint(0, QApplication::startDragDistance() + 10);
    // Both points lie beyond the start distance, by 2 and by 10: with a distance of 10 the pointer
    // moves 12 and then 20 pixels down from the row's centre.
    for (const QPoint at : {from + QPoint(0, QApplication::startDragDistance() + 2), to}) {
        // Built by hand to state the buttons exactly: none changed by this event, the left one
        // held. Without the held button the view would see a hover and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(list->viewport()->mapToGlobal(at)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    ASSERT_EQ(began.count(), 1);
    EXPECT_EQ(began.front().front().value<std::vector<std::string>>(), std::vector<std::string> {"price"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 2000));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
}

TEST(ColumnDetailView, WithoutADescriptionTheLinkAddsOneAndOpensTheDictionaryLikeTheButton)
{
    // A description made of spaces alone counts as none, just like a missing one.
    for (const std::optional<QString>& blank : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        int opened = 0;
        ColumnDetailView view({QStringLiteral("region"), QStringLiteral("VARCHAR"), blank}, [&] { ++opened; });
        EXPECT_TRUE(view.descriptionLabel()->text().contains(QStringLiteral("No description provided.")));
        EXPECT_TRUE(view.descriptionLabel()->text().contains(QStringLiteral("Add one…")));
        // Emits the label's signal directly, as a click on the link would. With the button after
        // it, each round must reach 2: both ways run the same callback once.
        emit view.descriptionLabel()->linkActivated(QStringLiteral("dictionary"));
        view.dictionaryButton()->click();
        EXPECT_EQ(opened, 2);
    }
}

// The whole prompt is the way in, as the link is: a click on its plain words
// opens the dictionary once, and so does a click on the link.
TEST(ColumnDetailView, AClickAnywhereOnThePromptOpensTheDictionaryOnce)
{
    int opened = 0;
    ColumnDetailView view({QStringLiteral("region"), QStringLiteral("VARCHAR"), std::nullopt}, [&] { ++opened; });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QLabel* prompt = view.descriptionLabel();
    ASSERT_TRUE(prompt->isVisible());
    const QFontMetrics metrics(prompt->font());
    // The height of the middle of the first text line, so both clicks hit the prompt's first row
    // of words.
    const int middle = prompt->contentsRect().top() + metrics.height() / 2;
    QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(prompt->contentsRect().left() + 4, middle));
    EXPECT_EQ(opened, 1) << "the words before the link";
    // Finds the link by measuring the words before it, trailing space included, and then going
    // half of "Add" further. This holds while the prompt starts at the left edge and its first
    // line reaches as far as the link.
    const int link = prompt->contentsRect().left() + metrics.horizontalAdvance(QStringLiteral("No description provided. "))
        + metrics.horizontalAdvance(QStringLiteral("Add")) / 2;
    QTest::mouseClick(prompt, Qt::LeftButton, {}, QPoint(link, middle));
    // The count rises from 1 to 2 and not to 3: a click on the link must not also count as a click
    // on the prompt around it.
    EXPECT_EQ(opened, 2) << "the link, once";
}
