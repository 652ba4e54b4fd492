// The readout beside an exploration chart: the texts for a hover, a selected
// value, a brushed range and box, with the user's values shown as they are,
// and the zoom a committed selection offers.

#include "VornTrevani/Exploration/ExplorationInteractionReadout.h"

#include "ExplorationMarkTestSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <unicode/locid.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;
using vorn::test::field;
namespace Readout = vorn::ExplorationInteractionReadout;

namespace {

using O = ExplorationInteractionOrientation;

// 2024-01-01 and 2024-02-01, 00:00 UTC.
constexpr double january = 1704067200000.0;
// 31 days of 86,400,000 ms after january.
constexpr double february = 1706745600000.0;

// Numbers and dates read as in the United States, whatever the machine's.
class InteractionReadout : public ::testing::Test {
protected:
    // ICU's default locale belongs to the whole process, so the fixture sets it again before each
    // of its tests. The expected separators, the K and M suffixes and the month names depend on
    // it. The zoom tests compare numbers and can do without.
    InteractionReadout()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
};

// A point mark over x "when" (temporal) or "price", y "price" or "region",
// with its rows in the chart's table.
Chart pointChart(const char* x, const char* y)
{
    Chart chart;
    chart.items.emplace_back(AxisItem("x-axis", AxisEdge::bottom, ScaleType::linear));
    // The mark goes in last, and a test below relies on this when it removes the mark with
    // pop_back.
    chart.items.emplace_back(PointMark("points", field(x), field(y)));
    // Row 0 has a region with markup and a line break in it, row 1 has none. The prices lie on
    // either side of 1,000, where range texts start to abbreviate.
    chart.data = DataTable({DataColumn::temporal("when", {january, february}),
        DataColumn::numeric("price", {1500, 999.96}),
        DataColumn::categorical("region", {"<b>East</b>\n", std::nullopt})});
    return chart;
}

// The bounds may come in either order or be missing. The pixel box is fixed, with its middle at
// 150 along x and 30 along y.
RangeEvent range(std::optional<double> x0, std::optional<double> x1, int64_t count = 37)
{
    RangeEvent event;
    event.interactionId = "exploration-range-selection";
    event.phase = InteractionPhase::commit;
    event.x0 = x0;
    event.x1 = x1;
    event.count = count;
    event.pixelMinX = 100;
    event.pixelMaxX = 200;
    event.pixelMinY = 10;
    event.pixelMaxY = 50;
    return event;
}

// The medium date of the UTC day at `milliseconds`.
QString dayText(double milliseconds) { return Readout::dateText(milliseconds, true); }

} // namespace

TEST_F(InteractionReadout, NumbersAbbreviateFromAThousandAndNegativesKeepTheirDigits)
{
    // The threshold is tested before rounding: 999.96 is below 1,000, so it is rounded to one
    // decimal and reads "1,000", not "1K". 1234 is divided first, 1.234, and reads "1.2K". -2500
    // is below the threshold as well and keeps its digits. 0.25 lies exactly between 0.2 and 0.3
    // and goes to the even digit.
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : std::vector<Case> {{999.96, "1,000"}, {1000, "1K"}, {1234, "1.2K"}, {5000, "5K"},
             {2500000, "2.5M"}, {3e9, "3B"}, {-2500, "-2,500"}, {0.25, "0.2"}})
        EXPECT_EQ(Readout::numberText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST_F(InteractionReadout, ARangeReadsLowToHighWithItsRowCount)
{
    const Chart chart = pointChart("price", "region");
    // The brush ran from high to low, 5000 to 1200. The ends are put in order before they are
    // formatted.
    const auto content = Readout::rangeContent(range(5000, 1200), chart, O::vertical);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->primary, QString::fromUtf8("1.2K – 5K"));
    EXPECT_EQ(content->secondary, QStringLiteral("37 rows"));
    EXPECT_EQ(content->position, 150) << "the middle of the brushed pixels along x";
    // Horizontal orientation takes the middle from the y pixels instead: (10 + 50) / 2.
    EXPECT_EQ(Readout::rangeContent(range(5000, 1200), chart, O::horizontal)->position, 30);

    const auto open = Readout::rangeContent(range(std::nullopt, 3), chart, O::vertical);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->primary, std::nullopt) << "one open bound: no span";
    EXPECT_EQ(open->secondary, QStringLiteral("37 rows"));

    RangeEvent cleared = range(1, 2);
    // The bounds and the count are still filled in, so the phase alone must empty the readout.
    cleared.phase = InteractionPhase::cleared;
    EXPECT_EQ(Readout::rangeContent(cleared, chart, O::vertical), std::nullopt);

    Chart noMark;
    EXPECT_EQ(Readout::rangeContent(range(1000, 2000), noMark, O::vertical)->primary, QString::fromUtf8("1K – 2K"))
        << "a chart without a mark still reads as numbers";
    // Row counts are written out in full, however large, unlike the range ends.
    EXPECT_EQ(Readout::rowsText(1234567), QStringLiteral("1,234,567 rows"));
}

TEST_F(InteractionReadout, TemporalSpansAreDaysCalendarDatesNeverShift)
{
    const Chart chart = pointChart("when", "price");
    EXPECT_EQ(dayText(january), QStringLiteral("Jan 1, 2024"));
    EXPECT_EQ(dayText(february), QStringLiteral("Feb 1, 2024"));

    Readout::Sources dates;
    dates.calendarDayColumns = {"when"};
    // The later day comes first in the event, so this also covers the ordering of dates.
    EXPECT_EQ(Readout::rangeContent(range(february, january), chart, O::vertical, dates)->primary,
        QString::fromUtf8("Jan 1, 2024 – Feb 1, 2024")) << "a DATE column reads as its day in every zone";

    // A timestamp is the day it falls on here.
    auto localDay = [](double ms) {
        // Takes the calendar day in the machine's own zone, then hands over that day's midnight in
        // UTC because dayText reads UTC days. Five hours behind UTC, january falls on December 31,
        // 2023, and that is the text expected there. Computing it this way lets the test pass in
        // any zone.
        const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(ms)).toLocalTime().date();
        return dayText(double(day.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch()));
    };
    EXPECT_EQ(Readout::rangeContent(range(january, february), chart, O::vertical)->primary,
        localDay(january) + QString::fromUtf8(" – ") + localDay(february));

    // The summary's kind wins over the table's.
    Readout::Sources numeric;
    // The table holds "when" as temporal. Called numeric by the summary, its bounds 1000 and 2000
    // read as numbers and not as days in 1970.
    numeric.summaryKinds = std::map<std::string, DataKind> {{"when", DataKind::numeric}};
    EXPECT_EQ(Readout::rangeContent(range(1000, 2000), chart, O::vertical, numeric)->primary, QString::fromUtf8("1K – 2K"));
}

TEST_F(InteractionReadout, HoverAndValueReadTheInteractionAxisFirstAndShowTextAsItIs)
{
    const Chart chart = pointChart("price", "region");
    PointHoverEvent hover;
    hover.interactionId = "exploration-line";
    hover.rowIndex = 0;
    hover.cursorPixelX = 40;
    hover.cursorPixelY = 60;
    // Only the point's x is given, its y stays unset, so one event covers both the point's
    // position and the cursor fallback.
    hover.pointPixelX = 42;

    const auto vertical = Readout::lineContent(hover, chart, O::vertical);
    ASSERT_TRUE(vertical);
    // A single value keeps its thousands, where the same number as the end of a range would be
    // shortened.
    EXPECT_EQ(vertical->primary, QStringLiteral("1,500")) << "a value in full";
    EXPECT_EQ(vertical->secondary, QStringLiteral("<b>East</b>\n")) << "the user's text is not markup";
    EXPECT_EQ(vertical->position, 42) << "the point's x before the cursor's";
    const auto horizontal = Readout::lineContent(hover, chart, O::horizontal);
    EXPECT_EQ(horizontal->primary, QStringLiteral("<b>East</b>\n"));
    EXPECT_EQ(horizontal->secondary, QStringLiteral("1,500"));
    EXPECT_EQ(horizontal->position, 60) << "no point y: the cursor's";

    // Row values first; a field they lack comes from the table.
    hover.rowValues = std::vector<RowValue> {{"price", DataKind::numeric, 2500000, std::nullopt},
        {"price", DataKind::numeric, 7, std::nullopt}};
    EXPECT_EQ(Readout::lineContent(hover, chart, O::vertical)->primary, QStringLiteral("2.5M"));
    EXPECT_EQ(Readout::lineContent(hover, chart, O::vertical)->secondary, QStringLiteral("<b>East</b>\n"));

    // The table has two rows, so row 5 has no texts to give. The content itself still exists,
    // which sets this apart from a cleared readout.
    const auto pastTheEnd = Readout::valueContent(5, std::nullopt, chart, O::vertical, 0);
    ASSERT_TRUE(pastTheEnd);
    EXPECT_EQ(pastTheEnd->primary, std::nullopt);
    const auto missingCell = Readout::valueContent(1, std::nullopt, chart, O::vertical, 3);
    // A range end of 999.96 would round to "1,000"; a single value keeps both decimals.
    EXPECT_EQ(missingCell->primary, QStringLiteral("999.96"));
    EXPECT_EQ(missingCell->secondary, std::nullopt) << "a missing category shows nothing";

    // The row values from above are still set, so the missing row index alone decides.
    hover.rowIndex.reset();
    EXPECT_EQ(Readout::lineContent(hover, chart, O::vertical), std::nullopt) << "no hovered row clears the readout";
    Chart noMark = chart;
    // Removes the mark, which names the fields to read. A single value then has nothing to show,
    // whereas a range can still print its bounds.
    noMark.items.pop_back();
    EXPECT_EQ(Readout::valueContent(0, std::nullopt, noMark, O::vertical, 0), std::nullopt);
}

TEST_F(InteractionReadout, RowValuesFollowTheirKind)
{
    struct Case {
        RowValue value;
        std::optional<QString> text;
    };
    // A categorical value prefers its text and falls back to its number, a numeric one the other
    // way round. With neither there is no text at all. Thousands are grouped and not shortened,
    // but millions are: 95,123,456.789 becomes 95.123M, with at most three decimals.
    const std::vector<Case> cases {
        {{"c", DataKind::categorical, 1234, std::string("north")}, QStringLiteral("north")},
        {{"c", DataKind::categorical, 1234, std::nullopt}, QStringLiteral("1,234")},
        {{"n", DataKind::numeric, 1234, std::string("ignored")}, QStringLiteral("1,234")},
        // Neighbouring values read apart, fractions to three digits.
        {{"n", DataKind::numeric, 2512, std::nullopt}, QStringLiteral("2,512")},
        {{"n", DataKind::numeric, 2487.25, std::nullopt}, QStringLiteral("2,487.25")},
        {{"n", DataKind::numeric, 95123456.789, std::nullopt}, QStringLiteral("95.123M")},
        {{"n", DataKind::numeric, std::nullopt, std::string("n/a")}, QStringLiteral("n/a")},
        {{"t", DataKind::temporal, january, std::nullopt}, dayText(january)},
        {{"t", DataKind::temporal, std::nullopt, std::nullopt}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Readout::rowValueText(c.value, true), c.text) << c.value.column;
}

TEST_F(InteractionReadout, ABoxReadsItsInteractionAxis)
{
    // Price on both axes, so either orientation formats its bounds as numbers.
    const Chart chart = pointChart("price", "price");
    RectSelectEvent box;
    box.interactionId = "exploration-box-selection";
    // A box still being dragged already has a readout; it does not wait for the commit.
    box.phase = InteractionPhase::drag;
    box.x0 = 3000;
    box.x1 = 1000;
    box.y0 = 5;
    box.y1 = 9;
    box.count = 4;
    box.pixelMinX = 10;
    box.pixelMaxX = 30;
    box.pixelMinY = 100;
    box.pixelMaxY = 140;
    // Vertical uses x: 3000 and 1000 are put in order, and the position is (10 + 30) / 2.
    // Horizontal uses y: 5 to 9, at (100 + 140) / 2. The row count is the same for both.
    EXPECT_EQ(Readout::boxContent(box, chart, O::vertical),
        (Readout::Content {QString::fromUtf8("1K – 3K"), QStringLiteral("4 rows"), 20}));
    EXPECT_EQ(Readout::boxContent(box, chart, O::horizontal),
        (Readout::Content {QString::fromUtf8("5 – 9"), QStringLiteral("4 rows"), 120}));
    box.phase = InteractionPhase::cleared;
    EXPECT_EQ(Readout::boxContent(box, chart, O::vertical), std::nullopt);
}

TEST(ZoomToSelection, ACommittedSelectionGivesTheDomainsItSpans)
{
    struct Case {
        const char* name;
        InteractionEvent event;
        O orientation;
        std::optional<ZoomTarget> target;
    };
    RectSelectEvent xOnly;
    xOnly.interactionId = "exploration-box-selection";
    xOnly.x0 = 9;
    xOnly.x1 = 4;
    // Adds reversed y bounds to the reversed x bounds, so both spans have to be put in order.
    RectSelectEvent both = xOnly;
    both.y0 = 3;
    both.y1 = 1;
    RectSelectEvent flat = xOnly;
    // Both x ends are now 9. A span without width cannot serve as a domain, so it gives no target.
    flat.x1 = 9;
    RangeEvent otherId = range(1, 2);
    // Bounds and phase match a range that would zoom, so only the foreign id can be the reason for
    // the refusal.
    otherId.interactionId = "canvas-range";
    // For a range the orientation picks the axis: 7 to 3 becomes the x span 3 to 7 when vertical
    // and the y span when horizontal. A box names its axes itself, so one with x bounds only still
    // zooms x under a horizontal orientation. Open, equal or infinite ends give no target.
    const std::vector<Case> cases {
        {"range", {range(7, 3)}, O::vertical, ZoomTarget {std::pair {3.0, 7.0}, std::nullopt, "exploration-range-selection"}},
        {"rangeAlongY", {range(7, 3)}, O::horizontal, ZoomTarget {std::nullopt, std::pair {3.0, 7.0}, "exploration-range-selection"}},
        {"equalEnds", {range(4, 4)}, O::vertical, std::nullopt},
        {"openEnd", {range(std::nullopt, 4)}, O::vertical, std::nullopt},
        {"notFinite", {range(1, std::numeric_limits<double>::infinity())}, O::vertical, std::nullopt},
        {"otherInteraction", {otherId}, O::vertical, std::nullopt},
        {"boxXOnly", {xOnly}, O::horizontal, ZoomTarget {std::pair {4.0, 9.0}, std::nullopt, "exploration-box-selection"}},
        {"box", {both}, O::vertical, ZoomTarget {std::pair {4.0, 9.0}, std::pair {1.0, 3.0}, "exploration-box-selection"}},
        {"flatBox", {flat}, O::vertical, std::nullopt},
        {"hover", {PointHoverEvent {}}, O::vertical, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomTarget(c.event, c.orientation), c.target) << c.name;
}

TEST(ZoomToSelection, TopAndBottomAxesTakeXTheOthersY)
{
    Chart chart;
    chart.items.emplace_back(AxisItem("x", AxisEdge::bottom, ScaleType::linear));
    chart.items.emplace_back(AxisItem("x2", AxisEdge::top, ScaleType::linear));
    chart.items.emplace_back(AxisItem("y", AxisEdge::left, ScaleType::linear));
    chart.items.emplace_back(AxisItem("y2", AxisEdge::right, ScaleType::linear));
    chart.items.emplace_back(PointMark("points", field("a"), field("b")));
    // The index follows the order of the items above, 0 to 3 for the axes. Index 4 is the mark and
    // has no domain to read.
    auto domain = [](const Chart& c, size_t index) { return c.items[index].as<AxisItem>()->domain; };

    const auto zoomed = zoomingTo(chart, ZoomTarget {std::pair {3.0, 7.0}, std::nullopt, "exploration-range-selection"});
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(domain(*zoomed, 0), DomainSpec::fixed(3, 7));
    EXPECT_EQ(domain(*zoomed, 1), DomainSpec::fixed(3, 7));
    EXPECT_EQ(domain(*zoomed, 2), DomainSpec::automatic()) << "left and right axes are left alone";
    EXPECT_EQ(domain(*zoomed, 3), DomainSpec::automatic());
    // The interaction id differs from the first call, so being already there is judged by the
    // domains alone.
    EXPECT_EQ(zoomingTo(*zoomed, ZoomTarget {std::pair {3.0, 7.0}, std::nullopt, ""}), std::nullopt)
        << "already there: nothing to commit";

    // Starts from the first chart again, whose axes are still automatic. With both spans given, x
    // goes to the bottom axis and y to the left one in a single step.
    const auto boxed = zoomingTo(chart, ZoomTarget {std::pair {1.0, 2.0}, std::pair {5.0, 6.0}, ""});
    ASSERT_TRUE(boxed);
    EXPECT_EQ(domain(*boxed, 0), DomainSpec::fixed(1, 2));
    EXPECT_EQ(domain(*boxed, 2), DomainSpec::fixed(5, 6));
    // A target with neither span changes no axis, so again there is nothing to commit.
    EXPECT_EQ(zoomingTo(chart, ZoomTarget {}), std::nullopt);
}
