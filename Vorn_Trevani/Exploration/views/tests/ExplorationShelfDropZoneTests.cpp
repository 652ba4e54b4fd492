// The shelves' slots and pills as a user meets them: the aggregate,
// granularity and series layout popups and menus, a suggested column made
// permanent, a missing one replaced, a category dropped on the lower half of
// an axis slot as the series, a number refused by the series slot, and the
// series row hung under the axis it splits.

#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfDropZone.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"

#include <QApplication>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vorn;
using chart::MarkKind;
using chart::SeriesLayout;

namespace {

// Answers for the source's columns in these tests: "price" is a Double, "order_date" a Date,
// "region" and "segment" Strings. Other names, such as "mystery" or "old", get nullopt, and the
// test of the untyped pill depends on that.
std::optional<CastableType> typeOf(const std::string& name)
{
    if (name == "price")
        return CastableType(CastableTypeId::Double);
    if (name == "order_date")
        return CastableType(CastableTypeId::Date);
    if (name == "region" || name == "segment")
        return CastableType(CastableTypeId::String);
    return std::nullopt;
}

// Separators come out as "-", so a single list comparison checks the entries, their order and
// their grouping. A submenu adds only its own title, not its entries.
QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions())
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// Gives the first checked entry's title, or an empty string when nothing is checked, so an empty
// result can be tested for on its own.
QString checked(const QMenu& menu)
{
    for (QAction* action : menu.actions())
        if (action->isChecked())
            return action->text();
    return {};
}

// The title must match whole, and only the menu's own entries are searched: for a choice in a
// submenu, pass that submenu. Null means there is no such entry, which the granularity test uses
// to show that "Aggregate" is absent.
QAction* item(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// Holds the drop zone by value, so the zone dies with the fixture and no parent widget may delete
// it. The 30-high size matters to the tests that drop by height: y 5 is in the upper half, y 25 in
// the lower.
struct Zone {
    ExplorationShelfDropZone zone {QStringLiteral("Y-1")};
    Zone()
    {
        zone.setColumnTypeProvider(typeOf);
        zone.resize(240, 30);
    }
    // Replaces the zone's whole content and does not make the widget visible. Tests keep their own
    // Content, change a field and pass it in again, so fields they leave alone carry over from one
    // step to the next.
    void show(ExplorationShelfDropZone::Content content) { zone.setContent(std::move(content)); }
    // Drops a column's drag at the point (the zone's coordinates).
    bool drop(const std::string& column, QPoint at)
    {
        // Both events below carry only a raw pointer to this data, so it has to live until the
        // drop has been handled.
        std::unique_ptr<QMimeData> data(makeColumnDragData({column}, std::nullopt));
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&zone, &enter);
        // A refused enter ends the drag here, as no drop would follow it. False therefore means
        // refused on entering or refused on dropping; a test that wants the second check alone
        // calls dropColumn directly.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&zone, &dropped);
        return dropped.isAccepted();
    }
};

} // namespace

TEST(ExplorationShelfDropZone, AnAxisSlotOffersTheAggregationsItsColumnTakes)
{
    // The menu names each by its display name, the pill by its short title.
    struct Case {
        const char* column;
        std::optional<AggregationType> aggregate;
        // Counts Raw and the aggregations but not the separator: 1 + 15 for the number, 1 + 7 for
        // the text.
        int items;
        const char* checked;
        const char* shown;
    };
    // Each column is tried with several stored aggregates. In the last case Sum is stored for a
    // text column, which does not offer it, so the popup falls back to Raw while the list keeps
    // its 8 entries.
    for (const Case& c : {Case {"price", std::nullopt, 1 + 15, "Raw", "Raw"},
             Case {"price", AggregationType::Average, 16, "Average", "AVG"},
             Case {"price", AggregationType::StdDevPop, 16, "Population Std Dev.", "STDDEV POP"},
             Case {"region", AggregationType::Count, 1 + 7, "Count", "COUNT"},
             Case {"region", AggregationType::CountDistinct, 1 + 7, "Count Distinct", "COUNT DISTINCT"},
             Case {"region", AggregationType::Sum, 8, "Raw", "Raw"} /* a text's SUM is no choice */}) {
        SCOPED_TRACE(c.column);
        Zone fixture;
        fixture.zone.setSupportsAggregate(true);
        ExplorationShelfDropZone::Content content;
        content.columnName = c.column;
        content.aggregate = c.aggregate;
        fixture.show(content);
        QToolButton* popup = fixture.zone.popup();
        ASSERT_TRUE(popup);
        QMenu* choices = popup->menu();
        const QStringList listed = titles(*choices);
        // For "price" the menu has 17 actions: Raw, the separator and 15 aggregations. Taking off
        // the separator leaves the 16 expected.
        EXPECT_EQ(listed.size() - 1, c.items) << "Raw, a separator, then the aggregations";
        EXPECT_EQ(listed.front(), QStringLiteral("Raw"));
        EXPECT_EQ(checked(*choices), QString::fromLatin1(c.checked));
        // The popup's text goes on after the title, so only its start is compared. The added space
        // makes the last word end there, and the checked entry above tells Count from Count
        // Distinct.
        EXPECT_TRUE(popup->text().startsWith(QString::fromLatin1(c.shown) + QLatin1Char(' '))) << popup->text().toStdString();
        for (const QString& title : listed)
            EXPECT_FALSE(title.contains(QLatin1Char('_'))) << "no identifier for a name: " << title.toStdString();
    }

    // The second half picks entries on a fresh zone with no aggregate stored. The popup is asked
    // for again before each choice, so no menu pointer is kept across a change of content.
    Zone fixture;
    fixture.zone.setSupportsAggregate(true);
    ExplorationShelfDropZone::Content content;
    content.columnName = "price";
    fixture.show(content);
    QSignalSpy changed(&fixture.zone, &ExplorationShelfDropZone::aggregateChanged);
    item(*fixture.zone.popup()->menu(), QStringLiteral("Median"))->trigger();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.back().at(0).value<std::optional<AggregationType>>(), AggregationType::Median);
    // The zone takes the choice into its own content when it reports it, without waiting for
    // setContent to be called.
    EXPECT_EQ(fixture.zone.content().aggregate, AggregationType::Median) << "shown at once";
    // Raw is reported as nullopt, not as an aggregation of its own.
    item(*fixture.zone.popup()->menu(), QStringLiteral("Raw"))->trigger();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.back().at(0).value<std::optional<AggregationType>>(), std::nullopt);
}

// The popup and the context menu's "Aggregate" offer one list: the same
// titles, the same one checked, also for an aggregation the column cannot take.
TEST(ExplorationShelfDropZone, ThePopupAndTheMenuOfferTheSameAggregates)
{
    // Covers no aggregate, one that the number takes, and for the text both one it is not offered
    // (Sum) and Min. With Sum both menus have to fall back in the same way, so the comparison is
    // between the two and not with a fixed title.
    for (const auto& [column, aggregate] : std::vector<std::pair<std::string, std::optional<AggregationType>>> {
             {"price", std::nullopt}, {"price", AggregationType::GeoAverage}, {"region", AggregationType::Sum},
             {"region", AggregationType::Min}}) {
        SCOPED_TRACE(column);
        Zone fixture;
        fixture.zone.setSupportsAggregate(true);
        ExplorationShelfDropZone::Content content;
        content.columnName = column;
        content.aggregate = aggregate;
        fixture.show(content);
        // Made without a parent, so the caller owns the menu and has to delete it.
        std::unique_ptr<QMenu> menu(fixture.zone.makeContextMenu(nullptr));
        ASSERT_TRUE(menu);
        // The submenu is found by its object name, not its title, so the name is part of what the
        // zone must keep.
        QMenu* aggregates = menu->findChild<QMenu*>(QStringLiteral("ShelfZoneAggregateMenu"));
        ASSERT_TRUE(aggregates);
        EXPECT_EQ(titles(*aggregates), titles(*fixture.zone.popup()->menu()));
        EXPECT_EQ(checked(*aggregates), checked(*fixture.zone.popup()->menu()));
        EXPECT_FALSE(checked(*aggregates).isEmpty()) << "one is always checked";
    }
}

// A choice made from the keyboard keeps the keyboard on the pill's popup,
// also after the exploration writes the chosen state back.
TEST(ExplorationShelfDropZone, AChoiceFromThePopupKeepsTheFocus)
{
    // Keyboard focus needs an active window, so the zone is placed in a real one here. The layout
    // hands the zone and the button to the window, which deletes them.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* zone = new ExplorationShelfDropZone(QStringLiteral("Y-1"));
    zone->setColumnTypeProvider(typeOf);
    zone->setSupportsAggregate(true);
    layout->addWidget(zone);
    // Gives the focus another widget to land on, so a popup that lost it would not get it back
    // merely for being the only candidate.
    layout->addWidget(new QPushButton(QStringLiteral("next")));
    ExplorationShelfDropZone::Content content;
    content.columnName = "price";
    content.aggregate = AggregationType::Sum;
    zone->setContent(content);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    zone->popup()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(zone->popup()->hasFocus());
    QSignalSpy changed(zone, &ExplorationShelfDropZone::aggregateChanged);
    item(*zone->popup()->menu(), QStringLiteral("Average"))->trigger();
    ASSERT_EQ(changed.count(), 1);
    // The zone already shows Average from the choice, but this local copy still says Sum. It is
    // brought up to date first, or the write-back would undo the choice.
    content.aggregate = AggregationType::Average;
    zone->setContent(content); // the resolved state, written back
    // Runs whatever the update has posted, so a focus change that comes late is also caught by the
    // checks below.
    QApplication::processEvents();
    ASSERT_TRUE(zone->popup());
    EXPECT_TRUE(zone->popup()->hasFocus()) << "the keyboard stays on the popup";
    EXPECT_TRUE(zone->popup()->text().startsWith(QStringLiteral("AVG")));
    EXPECT_EQ(checked(*zone->popup()->menu()), QStringLiteral("Average"));

    zone->pill()->setFocus(Qt::TabFocusReason);
    // Changing a flag gives this setContent a real difference to show while the pill itself, not
    // its popup, has the focus.
    content.isSuggested = true;
    zone->setContent(content);
    QApplication::processEvents();
    EXPECT_TRUE(zone->pill()->hasFocus()) << "and on the pill";
}

// An empty slot is a faint fill without an outline; a column over it gets
// the accent border.
TEST(ExplorationShelfDropZone, AnEmptySlotIsAFillWithoutAnOutline)
{
    QWidget window;
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    auto* zone = new ExplorationShelfDropZone(QStringLiteral("X-1"));
    zone->setColumnTypeProvider(typeOf);
    layout->addWidget(zone);
    window.resize(240, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The prompt would otherwise be painted into the picture and could change the sampled pixels.
    zone->placeholder()->hide(); // only the slot's own drawing
    const QImage picture = zone->grab().toImage();
    // The reference is taken a few pixels below the top edge, in the middle, where only the fill
    // is expected. Row 1 is then compared with it: a solid or dashed outline would differ along
    // that row.
    const QColor inside = picture.pixelColor(picture.width() / 2, 4);
    // Along the top edge, away from the corners, the fill alone: no dash.
    for (int x = 12; x < picture.width() - 12; ++x) {
        // Twelve pixels are left out at either end because of the corners. A lightness difference
        // of up to 3 out of 255 is allowed for smoothing at the edge.
        const QColor edge = picture.pixelColor(x, 1);
        EXPECT_LE(std::abs(edge.lightness() - inside.lightness()), 3) << "x " << x;
    }
    // The loop above would also pass for a slot that paints nothing at all, so the fill must
    // differ from the window's color too.
    const QColor window_ = window.palette().color(QPalette::Window);
    EXPECT_NE(inside.rgb(), window_.rgb()) << "a faint fill";
}

// A pill says its states to whoever cannot see its stripes or outline.
TEST(ExplorationShelfPill, TellsItsMissingAndSuggestedStatesAsItsDescription)
{
    // The two states are independent and the description is put together from both. The steps go
    // through none, suggested, both, missing alone and none again, so setting or clearing one must
    // not disturb the other.
    ExplorationShelfPill pill(QStringLiteral("price"), CastableType(CastableTypeId::Double));
    EXPECT_TRUE(pill.accessibleDescription().isEmpty());
    pill.setSuggested(true);
    EXPECT_TRUE(pill.accessibleDescription().contains(QStringLiteral("Suggested based on your data")));
    pill.setMissing(true);
    EXPECT_TRUE(pill.accessibleDescription().contains(QStringLiteral("no longer exists in the chart's source")));
    EXPECT_TRUE(pill.accessibleDescription().contains(QStringLiteral("Suggested based on your data"))) << "both";
    pill.setSuggested(false);
    EXPECT_FALSE(pill.accessibleDescription().contains(QStringLiteral("Suggested")));
    pill.setMissing(false);
    EXPECT_TRUE(pill.accessibleDescription().isEmpty());
}

TEST(ExplorationShelfDropZone, TheContextMenuNamesWhatTheSlotOffers)
{
    Zone fixture;
    fixture.zone.setSupportsAggregate(true);
    ExplorationShelfDropZone::Content content;
    content.columnName = "price";
    content.aggregate = AggregationType::Sum;
    content.isSuggested = true;
    fixture.show(content);
    std::unique_ptr<QMenu> menu(fixture.zone.makeContextMenu(nullptr));
    ASSERT_TRUE(menu);
    // The whole list is compared, separators included, so a new entry or a changed order in the
    // context menu has to be entered here as well.
    EXPECT_EQ(titles(*menu), (QStringList {QStringLiteral("Make Permanent"), QStringLiteral("-"), QStringLiteral("Aggregate"),
                                 QStringLiteral("-"), QStringLiteral("Reveal in Columns List"), QStringLiteral("-"),
                                 QStringLiteral("Remove")}));
    QMenu* aggregates = item(*menu, QStringLiteral("Aggregate"))->menu();
    ASSERT_TRUE(aggregates);
    EXPECT_EQ(checked(*aggregates), QStringLiteral("Sum"));
    QSignalSpy commit(&fixture.zone, &ExplorationShelfDropZone::commitSuggestionRequested);
    QSignalSpy reveal(&fixture.zone, &ExplorationShelfDropZone::revealColumnRequested);
    QSignalSpy aggregate(&fixture.zone, &ExplorationShelfDropZone::aggregateChanged);
    // The context menu was built before this choice and is used again afterwards, so its remaining
    // entries must keep working after the content has changed.
    item(*aggregates, QStringLiteral("Count"))->trigger();
    EXPECT_EQ(aggregate.back().at(0).value<std::optional<AggregationType>>(), AggregationType::Count);
    item(*menu, QStringLiteral("Reveal in Columns List"))->trigger();
    EXPECT_EQ(reveal.back().at(0).value<std::string>(), "price");
    // This only asks for the commit. The pill is still suggested in the checks below, because the
    // state changes when new content is set, not when the request is sent.
    item(*menu, QStringLiteral("Make Permanent"))->trigger();
    EXPECT_EQ(commit.count(), 1);

    // A suggested pill says so, and a double click commits it.
    ExplorationShelfPill* pill = fixture.zone.pill();
    ASSERT_TRUE(pill);
    EXPECT_TRUE(pill->isSuggested());
    EXPECT_EQ(pill->toolTip(), QStringLiteral("Suggested based on your data. Double-click to commit."));
    QTest::mouseDClick(pill, Qt::LeftButton);
    // The spy counts both ways of committing: one from the menu entry and one from the double
    // click.
    EXPECT_EQ(commit.count(), 2);

    // A column the source lost: "Replace With" the source's columns.
    fixture.zone.setAvailableColumns({QStringLiteral("amount"), QStringLiteral("cost")});
    // The local content still has its Sum aggregate; only the two states change, so the new
    // entries come from isMissing.
    content.isSuggested = false;
    content.isMissing = true;
    fixture.show(content);
    // Deletes the former menu together with its Aggregate submenu, so the pointer to that submenu
    // must not be used from here on.
    menu.reset(fixture.zone.makeContextMenu(nullptr));
    // Only the first two titles are compared, as the rest of the menu is not the concern here.
    EXPECT_EQ(titles(*menu).mid(0, 2), (QStringList {QStringLiteral("Replace With"), QStringLiteral("-")}));
    QSignalSpy replaced(&fixture.zone, &ExplorationShelfDropZone::replaceColumnRequested);
    QMenu* replacements = menu->actions().front()->menu();
    EXPECT_EQ(titles(*replacements), (QStringList {QStringLiteral("amount"), QStringLiteral("cost")}));
    // The last replacement is "cost". The signal carries the lost column first and its successor
    // second, here "price" and then "cost".
    replacements->actions().back()->trigger();
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.back().at(0).value<std::string>(), "price");
    EXPECT_EQ(replaced.back().at(1).value<std::string>(), "cost");

    // An empty slot has no menu and shows its prompt.
    fixture.zone.clear();
    // An empty slot yields null and not an empty menu, so whoever opens the menu has to check for
    // it.
    EXPECT_FALSE(fixture.zone.makeContextMenu(nullptr));
    EXPECT_FALSE(fixture.zone.pill());
    // Asks isHidden and not isVisible: this zone is never shown, so isVisible would be false for
    // the placeholder whatever its own state.
    EXPECT_FALSE(fixture.zone.placeholder()->isHidden());
}

TEST(ExplorationShelfDropZone, AMissingPillIsGrayAndAClickOpensItsMenuInsteadOfClicking)
{
    Zone fixture;
    fixture.zone.setSupportsAggregate(true);
    ExplorationShelfDropZone::Content content;
    content.columnName = "price";
    content.isMissing = true;
    fixture.show(content);
    fixture.zone.show();
    ExplorationShelfPill* pill = fixture.zone.pill();
    ASSERT_TRUE(pill);
    // rgb() leaves the opacity out, so only the gray itself is compared.
    EXPECT_EQ(pill->fillColor().rgb(), QColor(142, 142, 147).rgb());
    EXPECT_EQ(pill->toolTip(), QStringLiteral("This column no longer exists in the chart's source. Click to replace or remove it."));
    QSignalSpy clicked(pill, &ExplorationShelfPill::clicked);
    // The call has to return while the menu is still open. A menu run in an event loop of its own
    // would hold the test here.
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_EQ(clicked.count(), 0) << "the menu opened instead";
    EXPECT_TRUE(pill->isContextHighlighted());
    // The menu is a window of its own, so it is looked for among the top-level widgets. Left open,
    // it would keep taking mouse and keyboard input in the tests that follow.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible())
            menu->close();

    // A pill of a known type takes its tint and badge; an unknown one the accent.
    content.isMissing = false;
    // The pill is asked for again after each new content, so no pointer from an earlier state is
    // used.
    fixture.show(content);
    EXPECT_TRUE(fixture.zone.pill()->typeIconBox());
    EXPECT_EQ(fixture.zone.pill()->fillColor(), *fixture.zone.pill()->typeFillColor());
    // The type provider has no answer for this name, so there is neither a badge nor a type color,
    // and the fill comes from the palette's highlight.
    content.columnName = "mystery";
    fixture.show(content);
    EXPECT_FALSE(fixture.zone.pill()->typeIconBox());
    EXPECT_EQ(fixture.zone.pill()->fillColor(), fixture.zone.pill()->palette().color(QPalette::Highlight));
}

TEST(ExplorationShelfDropZone, TheSeriesSlotOffersItsMarksLayoutsAndRefusesNumbers)
{
    Zone fixture;
    fixture.zone.setSeriesZone(true);
    ExplorationShelfDropZone::Content content;
    content.columnName = "segment";
    content.seriesMarkKind = MarkKind::bar;
    // Bars offer no split, so what is stored and what is shown differ on purpose. The following
    // choices depend on that difference.
    content.seriesLayout = SeriesLayout::split;
    fixture.show(content);
    ASSERT_TRUE(fixture.zone.popup());
    QMenu* layouts = fixture.zone.popup()->menu();
    EXPECT_EQ(titles(*layouts), (QStringList {QStringLiteral("Grouped"), QStringLiteral("Stacked")}));
    EXPECT_EQ(checked(*layouts), QStringLiteral("Grouped")) << "bars cannot split: split shows as grouped";
    QSignalSpy layout(&fixture.zone, &ExplorationShelfDropZone::seriesLayoutChanged);
    // Picks the entry that is already checked. The choice is compared with the stored split and
    // not with the shown Grouped, so it still counts as a change.
    item(*layouts, QStringLiteral("Grouped"))->trigger();
    ASSERT_EQ(layout.count(), 1) << "split stored, grouped chosen: a change";
    EXPECT_EQ(layout.back().at(0).value<SeriesLayout>(), SeriesLayout::grouped);
    // The zone now stores grouped from the last choice, although the test's own content still says
    // split. Choosing it again is no change, and the count stays at 1.
    item(*fixture.zone.popup()->menu(), QStringLiteral("Grouped"))->trigger();
    EXPECT_EQ(layout.count(), 1) << "the stored layout chosen again reports nothing";
    item(*fixture.zone.popup()->menu(), QStringLiteral("Stacked"))->trigger();
    EXPECT_EQ(layout.back().at(0).value<SeriesLayout>(), SeriesLayout::stacked);
    std::unique_ptr<QMenu> menu(fixture.zone.makeContextMenu(nullptr));
    // The layouts stand directly in the context menu, unlike the aggregates, which have a submenu.
    EXPECT_EQ(titles(*menu), (QStringList {QStringLiteral("Grouped"), QStringLiteral("Stacked"), QStringLiteral("-"),
                                 QStringLiteral("Reveal in Columns List"), QStringLiteral("-"), QStringLiteral("Remove")}));

    // Areas stack or overlay; lines offer nothing.
    content.seriesMarkKind = MarkKind::area;
    fixture.show(content);
    EXPECT_EQ(titles(*fixture.zone.popup()->menu()), (QStringList {QStringLiteral("Overlaid"), QStringLiteral("Stacked")}));
    content.seriesMarkKind = MarkKind::line;
    fixture.show(content);
    // With no layouts to choose from there is no popup at all, so callers must allow for null.
    EXPECT_FALSE(fixture.zone.popup());
    menu.reset(fixture.zone.makeContextMenu(nullptr));
    EXPECT_EQ(titles(*menu), (QStringList {QStringLiteral("Reveal in Columns List"), QStringLiteral("-"), QStringLiteral("Remove")}));

    QSignalSpy series(&fixture.zone, &ExplorationShelfDropZone::seriesColumnChanged);
    // This goes through the drag events. The next line calls dropColumn itself, skipping the check
    // on entering, so the slot must refuse there as well.
    EXPECT_FALSE(fixture.drop("price", QPoint(10, 10))) << "a number splits no chart";
    EXPECT_FALSE(fixture.zone.dropColumn("order_date", QPoint(10, 10))) << "nor does a time, should its drop arrive";
    EXPECT_EQ(series.count(), 0);
    // A refused drop sends no signal and must also leave the slot's column as it was.
    EXPECT_EQ(fixture.zone.content().columnName, std::optional<std::string>("segment"));
    EXPECT_TRUE(fixture.drop("region", QPoint(10, 10)));
    ASSERT_EQ(series.count(), 1);
    EXPECT_EQ(series.back().at(0).value<std::optional<std::string>>(), std::optional<std::string>("region"));
    fixture.zone.removeColumn();
    // Removing the column uses the same signal as setting one, with nullopt for no series.
    EXPECT_EQ(series.back().at(0).value<std::optional<std::string>>(), std::nullopt);
}

TEST(ExplorationShelfDropZone, ACategoryOnTheLowerHalfOfAnAxisSlotBecomesTheSeries)
{
    struct Case {
        const char* name;
        const char* column;
        // The zone is 30 high, so 25 falls in its lower half and 5 in its upper half.
        int y;
        bool series;
    };
    for (const Case& c : {Case {"LowerHalf", "segment", 25, true}, Case {"UpperHalf", "segment", 5, false},
             Case {"ANumberBelow", "price", 25, false}}) {
        SCOPED_TRACE(c.name);
        Zone fixture;
        fixture.zone.setSupportsAggregate(true);
        ExplorationShelfDropZone::Content content;
        content.columnName = "region";
        // The lower half counts as a series target only where the content allows it; this flag
        // turns it on for the slot.
        content.allowsSeriesInsertion = true;
        fixture.show(content);
        QWidget parent;
        auto* layout = new QVBoxLayout(&parent);
        layout->addWidget(&fixture.zone);
        // The question is asked with the same column and point as the drop below, so what a drag
        // announces and what the drop does are held to the same answer.
        EXPECT_EQ(fixture.zone.targetsSeriesInsertion(c.column, QPoint(10, c.y)), c.series);
        QSignalSpy series(&fixture.zone, &ExplorationShelfDropZone::seriesColumnChanged);
        QSignalSpy column(&fixture.zone, &ExplorationShelfDropZone::columnChanged);
        EXPECT_TRUE(fixture.drop(c.column, QPoint(10, c.y)));
        EXPECT_EQ(series.count(), c.series ? 1 : 0);
        EXPECT_EQ(column.count(), c.series ? 0 : 1);
        // With "segment" at y 25 the series signal fires and the slot keeps "region". With "price"
        // at y 25 the height is right but a number cannot be the series, so the slot changes to
        // "price".
        EXPECT_EQ(fixture.zone.content().columnName, std::optional<std::string>(c.series ? "region" : c.column))
            << "a series insertion keeps the slot's column";
        // The parent is declared after the fixture and destroyed before it, and would delete the
        // zone as its child though the fixture holds it by value. Taking the zone out first
        // prevents that, so nothing above may leave the loop body early.
        layout->removeWidget(&fixture.zone);
        fixture.zone.setParent(nullptr);
    }
}

TEST(ExplorationShelfDropZone, AColumnDroppedOnAMissingOneReplacesIt)
{
    Zone fixture;
    ExplorationShelfDropZone::Content content;
    // The name has no type in typeOf, so the slot is replaced on the strength of isMissing alone.
    content.columnName = "old";
    content.isMissing = true;
    fixture.show(content);
    QSignalSpy replaced(&fixture.zone, &ExplorationShelfDropZone::replaceColumnRequested);
    QSignalSpy column(&fixture.zone, &ExplorationShelfDropZone::columnChanged);
    EXPECT_TRUE(fixture.drop("region", QPoint(10, 10)));
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.back().at(0).value<std::string>(), "old");
    // A replacement is reported only as such; if columnChanged came as well, one drop would be
    // handled twice.
    EXPECT_EQ(column.count(), 0);
    // Puts the slot back to the missing "old", so the second drop starts from the same state as
    // the first.
    fixture.show(content);
    EXPECT_TRUE(fixture.drop("old", QPoint(10, 10)));
    EXPECT_EQ(column.count(), 1) << "the same name again is a binding";
}

TEST(ExplorationShelfDropZone, AGroupingDateOffersItsGranularity)
{
    Zone fixture;
    ExplorationShelfDropZone::Content content;
    content.columnName = "order_date";
    // Granularity is offered because of this flag, and aggregate support is left off, so the
    // context menu further down has "Granularity" and no "Aggregate".
    content.supportsGranularity = true;
    content.granularity = DateGroupGranularity::month;
    fixture.show(content);
    ASSERT_TRUE(fixture.zone.popup());
    QMenu* choices = fixture.zone.popup()->menu();
    // The entries run from Raw through the coarsest unit to the finest; the order is part of the
    // check.
    EXPECT_EQ(titles(*choices), (QStringList {QStringLiteral("Raw"), QStringLiteral("Year"), QStringLiteral("Quarter"),
                                    QStringLiteral("Month"), QStringLiteral("Week"), QStringLiteral("Day"),
                                    QStringLiteral("Hour"), QStringLiteral("Minute"), QStringLiteral("Second")}));
    EXPECT_EQ(checked(*choices), QStringLiteral("Month"));
    QSignalSpy granularity(&fixture.zone, &ExplorationShelfDropZone::granularityChanged);
    item(*choices, QStringLiteral("Year"))->trigger();
    ASSERT_EQ(granularity.count(), 1);
    EXPECT_EQ(granularity.back().at(0).value<DateGroupGranularity>(), DateGroupGranularity::year);
    // The signal names the column beside the granularity, so the receiver need not look up which
    // column the choice belongs to.
    EXPECT_EQ(granularity.back().at(1).value<std::string>(), "order_date");
    std::unique_ptr<QMenu> menu(fixture.zone.makeContextMenu(nullptr));
    EXPECT_TRUE(item(*menu, QStringLiteral("Granularity")));
    EXPECT_FALSE(item(*menu, QStringLiteral("Aggregate")));

    // A text grouping column has no popup.
    content.columnName = "region";
    // The month granularity is still in the content, but without the flag it brings up no popup.
    content.supportsGranularity = false;
    fixture.show(content);
    EXPECT_FALSE(fixture.zone.popup());
}

TEST(ExplorationShelfDropZone, TheAttributesSlotRefusesWhatNoMarkTakes)
{
    Zone fixture;
    // The answer has three states: false refuses the drag, while nullopt means not known yet and
    // lets the column in. Treating nullopt as false would refuse "region" below.
    fixture.zone.setAcceptance([](const std::string& column) -> std::optional<bool> {
        if (column == "price")
            return false;
        return std::nullopt;
    });
    EXPECT_FALSE(fixture.drop("price", QPoint(10, 10)));
    EXPECT_TRUE(fixture.drop("region", QPoint(10, 10))) << "no answer yet: it may";
}

TEST(ExplorationShelvesView, TheSeriesRowHangsUnderTheAxisItSplits)
{
    ExplorationShelvesView shelves;
    shelves.setColumnTypeProvider(typeOf);
    shelves.resize(280, 600);
    shelves.show();
    ShelvesDisplay display;
    // Every axis shelf gets an entry, if an empty one, before two of them are filled in.
    for (const ExplorationShelfKey shelf : axisShelves)
        display.axes[shelf] = {};
    display.axes[ExplorationShelfKey::bottom].column = "region";
    display.axes[ExplorationShelfKey::left] = {std::string("price"), AggregationType::Sum};
    display.markKind = MarkKind::bar;
    // Names the one axis that can be split. It sets allowsSeriesInsertion on that shelf's slot
    // only and also decides where the series row goes.
    display.seriesInsertionShelf = ExplorationShelfKey::bottom;
    shelves.updateShelves(display);
    EXPECT_TRUE(shelves.seriesRow()->isHidden()) << "no series: no row";
    EXPECT_TRUE(shelves.zone(ExplorationShelfKey::bottom)->content().allowsSeriesInsertion);
    EXPECT_FALSE(shelves.zone(ExplorationShelfKey::left)->content().allowsSeriesInsertion);

    display.seriesColumn = "segment";
    shelves.updateShelves(display);
    ASSERT_FALSE(shelves.seriesRow()->isHidden());
    EXPECT_TRUE(shelves.seriesRow()->showsConnector());
    // Geometry is relative to the parent, so the tops and bottoms can be compared only when both
    // widgets have the same one; that is checked first. The shelf is looked up on each call, so
    // the helper stays valid after an update.
    const auto below = [&](ExplorationShelfKey shelf) {
        const QWidget* axis = shelves.zone(shelf);
        return shelves.seriesRow()->parentWidget() == axis->parentWidget()
            && shelves.seriesRow()->geometry().top() >= axis->geometry().bottom();
    };
    // Positions are settled by the layout when its events run, so geometry read before this could
    // be out of date.
    QApplication::processEvents();
    EXPECT_TRUE(below(ExplorationShelfKey::bottom));
    EXPECT_EQ(shelves.seriesZone()->content().columnName, std::optional<std::string>("segment"));

    // Only the shelf changes here, not the series column, so the row that is already showing has
    // to move.
    display.seriesInsertionShelf = ExplorationShelfKey::left;
    shelves.updateShelves(display);
    QApplication::processEvents();
    EXPECT_TRUE(below(ExplorationShelfKey::left));

    // The top and right slots follow the state without being shown.
    display.axes[ExplorationShelfKey::top].column = "region";
    shelves.updateShelves(display);
    EXPECT_TRUE(shelves.zone(ExplorationShelfKey::top)->pill());
    // The pill exists although its slot is not visible, so content has to be applied to hidden
    // slots too.
    EXPECT_FALSE(shelves.zone(ExplorationShelfKey::top)->isVisible());

    display.seriesColumn.reset();
    shelves.updateShelves(display);
    EXPECT_TRUE(shelves.seriesRow()->isHidden());
}

// A pill's popup reads its whole title ("Month", "Grouped", "SUM"), as
// wide as the title needs in fractions of a point rounded up, whatever the
// fonts; the column's name takes what is left. On the inspector at its
// usual width (250) both read whole, the series row (set in by 22) too; on
// a narrower one the name gives way, cut at its end and whole in its
// accessible name, and the popup still reads whole.
TEST(ExplorationShelvesView, APillsPopupReadsWholeAndTheNameTakesWhatIsLeft)
{
    for (const int width : {250, 200}) {
        ExplorationShelvesView shelves;
        shelves.setColumnTypeProvider(typeOf);
        shelves.resize(width, 600);
        shelves.show();
        ShelvesDisplay display;
        for (const ExplorationShelfKey shelf : axisShelves)
            display.axes[shelf] = {};
        display.axes[ExplorationShelfKey::bottom].column = "order_date";
        display.axes[ExplorationShelfKey::left] = {std::string("price"), AggregationType::Sum};
        display.group.column = "order_date";
        display.group.supportsGranularity = true;
        display.group.granularity = DateGroupGranularity::month;
        display.markKind = MarkKind::bar;
        display.seriesInsertionShelf = ExplorationShelfKey::bottom;
        display.seriesColumn = "segment";
        shelves.updateShelves(display);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shelves));
        QApplication::processEvents();
        for (ExplorationShelfDropZone* zone : {shelves.seriesZone(), shelves.zone(ExplorationShelfKey::group),
                 shelves.zone(ExplorationShelfKey::bottom), shelves.zone(ExplorationShelfKey::left)}) {
            ASSERT_TRUE(zone->pill() && zone->popup());
            const QString name = zone->pill()->columnName();
            const std::string what = std::to_string(width) + " " + name.toStdString();
            QToolButton* popup = zone->popup();
            // The tooltip gives the title without the arrow, and the button's text should be that
            // title, a space and the arrow. A shortened text would not be equal.
            const QString whole = popup->toolTip() + QStringLiteral(" \u25BE");
            EXPECT_EQ(popup->text(), whole) << what << ": the popup's title whole";
            const double needed = QFontMetricsF(popup->font()).horizontalAdvance(whole) + 8; // the style's padding
            // The width in fractions is rounded up: a title that needs 61.2 must get at least 62,
            // since 61 would cut it.
            EXPECT_GE(popup->width(), std::ceil(needed)) << what << ": drawn as wide as its title";
            EXPECT_GE(popup->geometry().right(), 0);
            EXPECT_LE(popup->geometry().right(), zone->pill()->width()) << what << ": inside the pill";
            QLabel* title = zone->pill()->titleLabel();
            if (width == 250) {
                // At 250 the name must be whole. At 200 it may be whole or cut, and if cut it must
                // end in the ellipsis character.
                EXPECT_EQ(title->text(), name) << what << ": the name whole beside it";
            } else if (title->text() != name) {
                EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << what << ": the name cut at its end";
            }
            // An empty accessible name is accepted as standing for the visible one; if one is set,
            // it must be the full column name even when the label is cut.
            EXPECT_EQ(title->accessibleName().isEmpty() ? name : title->accessibleName(), name);
        }
        if (width == 200) {
            // The checks in the loop allow a whole name at 200, so this makes sure that at least
            // the group slot's name really is cut.
            EXPECT_NE(shelves.zone(ExplorationShelfKey::group)->pill()->titleLabel()->text(), QStringLiteral("order_date"))
                << "too narrow for both: the name gives way";
        }
    }
}

// A press takes no focus by itself: only a click released inside the pill
// does, so a press dragged off and let go elsewhere leaves the focus alone.
TEST(ExplorationShelfPill, OnlyAClickReleasedInsideTakesTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    auto* pill = new ExplorationShelfPill(QStringLiteral("price"), CastableType(CastableTypeId::Double), &window);
    layout->addWidget(other);
    layout->addWidget(pill);
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    // The focus starts on another widget, so that a press which wrongly took it would be seen.
    other->setFocus();
    QSignalSpy clicked(pill, &ExplorationShelfPill::clicked);

    QTest::mousePress(pill, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_FALSE(pill->hasFocus()) << "not on the press";
    // The release goes to the pill at an x left of its edge, as when the mouse is dragged off
    // while the button is held.
    QTest::mouseRelease(pill, Qt::LeftButton, {}, QPoint(-30, 15));
    EXPECT_FALSE(pill->hasFocus()) << "released outside";
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(other->hasFocus());

    QTest::mousePress(pill, Qt::LeftButton, {}, QPoint(20, 15));
    // Released 3 to the right and 2 down from the press: a click need not end on the very point
    // where it began, only inside the pill.
    QTest::mouseRelease(pill, Qt::LeftButton, {}, QPoint(23, 17));
    EXPECT_TRUE(pill->hasFocus()) << "a click inside";
    EXPECT_EQ(clicked.count(), 1);
    // The focused picture has to be taken before the focus is cleared. The same pixel near the top
    // right corner is read both times, so the focus is the only thing that differs.
    const QColor focused = pill->grab().toImage().pixelColor(pill->width() - 3, 3);
    pill->clearFocus();
    const QColor unfocused = pill->grab().toImage().pixelColor(pill->width() - 3, 3);
    EXPECT_LT(focused.valueF(), unfocused.valueF()) << "drawn darker while focused";
}
