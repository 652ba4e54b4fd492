// The axis panels' edits as tables: scale and domain (what the Domain
// section shows, Automatic, Nice Numbers and the bounds, with the bounds a
// page could not draw refused), and the line and tick edits with their
// patches, undo names and the rotation segments.

#include "VornTrevani/ChartPanels/AxisEditRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::panels;

namespace {

// Used as bad input and, in the table of numbers below, as the mark for no edit.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

AxisItem axis(ScaleType scale, DomainSpec domain)
{
    AxisItem item("x-axis", AxisEdge::bottom, scale);
    item.domain = std::move(domain);
    return item;
}

// Keeps the order given, so a backwards range such as 17 to 3 can be passed in.
AxisRange range(double low, double high)
{
    return std::pair {low, high};
}

// The edit must exist and must outlive the reference.
const AxisItem& asAxis(const std::optional<MarkEdit>& edit)
{
    return *edit->item.as<AxisItem>();
}

// Turns a domain into text so the tables can list the expected result as a string. The entries of
// a list of values are left out: any list reads as values.
std::string describe(const DomainSpec& domain)
{
    if (std::holds_alternative<DomainSpec::Auto>(domain.value))
        return "auto";
    if (std::holds_alternative<DomainSpec::Nice>(domain.value))
        return "nice";
    if (const auto* fixed = std::get_if<DomainSpec::Fixed>(&domain.value)) {
        std::ostringstream text;
        // The stream prints six significant digits, so 1748736000000 reads 1.74874e+12.
        // Differences beyond those digits go unnoticed.
        text << "fixed " << fixed->min << "…" << fixed->max;
        return text.str();
    }
    return "values";
}

} // namespace

TEST(AxisDomainRules, WhatTheDomainSectionShows)
{
    // The first range is the one the page reports as drawn, the second the one of the data.
    const AxisRangeHints reported {range(3.0, 17.0), std::nullopt};
    // Band and ordinal scales show no range, even with a fixed domain. A fixed domain shows its
    // own bounds as stored, so 10 to 5 on the log axis is neither sorted nor replaced by the
    // reported 3 to 17.
    const struct {
        ScaleType scale;
        DomainSpec domain;
        AxisRangeHints hints;
        DomainRows shown;
    } cases[] = {
        {ScaleType::band, DomainSpec::automatic(), {}, {false, true, false, false, false, std::nullopt}},
        {ScaleType::ordinal, DomainSpec::fixed(1, 2), {}, {false, false, false, false, false, std::nullopt}},
        {ScaleType::linear, DomainSpec::automatic(), {}, {true, true, true, false, false, std::nullopt}},
        {ScaleType::linear, DomainSpec::nice(), {}, {true, true, true, true, false, std::nullopt}},
        {ScaleType::log, DomainSpec::fixed(10, 5), reported, {true, false, false, false, true, range(10.0, 5.0)}},
        // A list of values shows the range drawn, else the data's, else 0…1.
        {ScaleType::linear, DomainSpec::values({}), reported, {true, false, false, false, true, range(3.0, 17.0)}},
        {ScaleType::linear, DomainSpec::values({}), {std::nullopt, range(-2.0, 8.0)},
            {true, false, false, false, true, range(-2.0, 8.0)}},
        {ScaleType::linear, DomainSpec::values({}), {}, {true, false, false, false, true, range(0.0, 1.0)}},
        // A time axis knowing no range keeps what the inputs show.
        {ScaleType::time, DomainSpec::values({}), {}, {true, false, false, false, true, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(domainRows(axis(c.scale, c.domain), c.hints), c.shown) << describe(c.domain);
}

TEST(AxisDomainRules, AutomaticOffFixesTheRangeDrawnElseTheDatasNever1970)
{
    // Times are in milliseconds: june2025 is the start of 1 June 2025 in UTC, and 30 days later is
    // 1751328000000, which prints as 1.75133e+12.
    const double day = 86400000;
    const double june2025 = 1748736000000;
    // The range drawn is tried first, then the data's, then a default of the scale. A range with a
    // NaN end is passed over, a backwards one is sorted, and one of no width is widened, 4 to 4
    // becoming 2 to 6. A log axis does not repair a range that reaches 0: it takes 1 to 10 as a
    // whole. A time axis has no default, so it gives no edit.
    const struct {
        const char* what;
        ScaleType scale;
        AxisRangeHints hints;
        const char* stored; // none: no edit
    } cases[] = {
        {"page range 3…17", ScaleType::linear, {range(3.0, 17.0), range(0.0, 100.0)}, "fixed 3…17"},
        {"reported backwards", ScaleType::linear, {range(17.0, 3.0), std::nullopt}, "fixed 3…17"},
        {"no page range: the data's", ScaleType::time, {std::nullopt, range(june2025, june2025 + 30 * day)},
            "fixed 1.74874e+12…1.75133e+12"},
        {"one value widened", ScaleType::linear, {std::nullopt, range(4.0, 4.0)}, "fixed 2…6"},
        {"a reported range of NaN", ScaleType::linear, {range(notANumber, 2.0), range(1.0, 2.0)}, "fixed 1…2"},
        {"nothing known, linear", ScaleType::linear, {}, "fixed 0…1"},
        {"nothing known, log", ScaleType::log, {}, "fixed 1…10"},
        {"log data through 0", ScaleType::log, {std::nullopt, range(0.0, 50.0)}, "fixed 1…10"},
        {"nothing known, time", ScaleType::time, {}, nullptr},
        {"one value near the largest double: not widened past it", ScaleType::linear,
            {std::nullopt, range(1.7e308, 1.7e308)}, "fixed 0…1"},
    };
    for (const auto& c : cases) {
        // Starts from nice, so turning Automatic off has to find a fixed range.
        const auto edit = axisAutomaticEdit(axis(c.scale, DomainSpec::nice()), false, c.hints);
        if (!c.stored) {
            EXPECT_FALSE(edit) << c.what;
            continue;
        }
        ASSERT_TRUE(edit) << c.what;
        EXPECT_EQ(describe(asAxis(edit).domain), c.stored) << c.what;
        EXPECT_EQ(edit->actionName, "Change Domain");
        EXPECT_FALSE(edit->patch);
    }
    // A fixed domain stays as it is; turning Automatic on always gives nice.
    EXPECT_FALSE(axisAutomaticEdit(axis(ScaleType::linear, DomainSpec::fixed(1, 2)), false, {}));
    EXPECT_EQ(describe(asAxis(axisAutomaticEdit(axis(ScaleType::linear, DomainSpec::values({})), true, {})).domain), "nice");
    // Turning Nice Numbers off falls back to the plain automatic domain, not to a fixed one.
    EXPECT_EQ(describe(asAxis(axisNiceEdit(axis(ScaleType::linear, DomainSpec::nice()), false)).domain), "auto");
    EXPECT_FALSE(axisNiceEdit(axis(ScaleType::linear, DomainSpec::nice()), true)) << "unchanged";
}

TEST(AxisDomainRules, BoundsAreStoredAsTypedUnlessThePageCouldNotDrawThem)
{
    const AxisRangeHints reported {range(3.0, 17.0), std::nullopt};
    // A minimum above the maximum is stored as typed, 10 to 5, but equal bounds are refused
    // because the range would have no width. A log axis refuses 0 and below. The bound that was
    // not typed comes from the fixed domain, else from the reported range: a minimum of -4 over an
    // automatic domain gives -4 to 17.
    const struct {
        const char* what;
        ScaleType scale;
        DomainSpec domain;
        AxisBound bound;
        double value;
        const char* stored; // none: refused
    } cases[] = {
        {"min 10 with max 5", ScaleType::linear, DomainSpec::fixed(0, 5), AxisBound::minimum, 10, "fixed 10…5"},
        {"max from the page range", ScaleType::linear, DomainSpec::values({}), AxisBound::maximum, 40, "fixed 3…40"},
        {"min over auto", ScaleType::linear, DomainSpec::automatic(), AxisBound::minimum, -4, "fixed -4…17"},
        {"min 5 with max 5", ScaleType::linear, DomainSpec::fixed(0, 5), AxisBound::minimum, 5, nullptr},
        {"log min 0", ScaleType::log, DomainSpec::fixed(1, 100), AxisBound::minimum, 0, nullptr},
        {"log max -1", ScaleType::log, DomainSpec::fixed(1, 100), AxisBound::maximum, -1, nullptr},
        {"log min 0.5", ScaleType::log, DomainSpec::fixed(1, 100), AxisBound::minimum, 0.5, "fixed 0.5…100"},
        {"not a number", ScaleType::linear, DomainSpec::fixed(0, 5), AxisBound::maximum, notANumber, nullptr},
        {"infinite", ScaleType::linear, DomainSpec::fixed(0, 5), AxisBound::maximum, HUGE_VAL, nullptr},
        {"the same bound", ScaleType::linear, DomainSpec::fixed(0, 5), AxisBound::maximum, 5, nullptr},
        {"time, nothing known", ScaleType::time, DomainSpec::values({}), AxisBound::minimum, 0, "fixed 0…8.64e+07"},
    };
    for (const auto& c : cases) {
        const AxisItem before = axis(c.scale, c.domain);
        // The time row gets no hints at all, to reach the case where nothing is known: a minimum
        // of 0 then gets a maximum one day later, 86400000.
        const auto edit = axisBoundEdit(before, c.bound, c.value,
            c.scale == ScaleType::time ? AxisRangeHints {} : reported);
        if (!c.stored) {
            EXPECT_FALSE(edit) << c.what;
            continue;
        }
        ASSERT_TRUE(edit) << c.what;
        EXPECT_EQ(describe(asAxis(edit).domain), c.stored) << c.what;
        EXPECT_EQ(edit->actionName, "Adjust Axis Range");
    }
}

TEST(AxisDomainRules, SwitchingScalesKeepsTheDomainUnlessLogMeetsABoundAtOrBelowZero)
{
    // A fixed domain survives a switch to band, so 2 to 9 is still there on switching back. Going
    // to log replaces it with nice when a bound is 0 or less, and does the same to a list of
    // values, even an empty one. An automatic domain stays automatic.
    const struct {
        ScaleType from;
        DomainSpec domain;
        ScaleType to;
        const char* domainAfter; // none: no edit
    } cases[] = {
        {ScaleType::linear, DomainSpec::fixed(2, 9), ScaleType::band, "fixed 2…9"},
        {ScaleType::linear, DomainSpec::fixed(2, 9), ScaleType::log, "fixed 2…9"},
        {ScaleType::linear, DomainSpec::fixed(0, 9), ScaleType::log, "nice"},
        {ScaleType::linear, DomainSpec::fixed(-5, -1), ScaleType::log, "nice"},
        {ScaleType::linear, DomainSpec::automatic(), ScaleType::log, "auto"},
        {ScaleType::linear, DomainSpec::values({}), ScaleType::log, "nice"},
        {ScaleType::linear, DomainSpec::values({}), ScaleType::time, "values"},
        {ScaleType::time, DomainSpec::fixed(0, 9), ScaleType::linear, "fixed 0…9"},
        {ScaleType::log, DomainSpec::fixed(1, 9), ScaleType::log, nullptr},
    };
    for (const auto& c : cases) {
        const auto edit = axisScaleEdit(axis(c.from, c.domain), c.to);
        if (!c.domainAfter) {
            // Picking the scale the axis already has gives no edit, so undo gets no empty step.
            EXPECT_FALSE(edit);
            continue;
        }
        ASSERT_TRUE(edit);
        EXPECT_EQ(asAxis(edit).scaleType, c.to);
        EXPECT_EQ(describe(asAxis(edit).domain), c.domainAfter);
        EXPECT_EQ(edit->actionName, "Change Scale");
    }
}

TEST(AxisPartRules, NumbersAreLimitedToTheirRows)
{
    const AxisItem plain = axis(ScaleType::linear, DomainSpec::nice());
    // The rows show a width limited to 0 to 20, a tick length to at most 100, and a spacing to at
    // least -100. A spacing of 300 is stored as typed.
    const struct {
        AxisNumber number;
        double typed;
        double stored; // notANumber: no edit
        const char* name;
    } cases[] = {
        {AxisNumber::width, 2.5, 2.5, "Change Axis Width"},
        {AxisNumber::width, 40, 20, "Change Axis Width"},
        {AxisNumber::width, -1, 0, "Change Axis Width"},
        {AxisNumber::width, 1, notANumber, ""}, // the default
        {AxisNumber::tickLength, 150, 100, "Change Tick Length"},
        {AxisNumber::spacing, -100, -100, "Change Label Spacing"},
        {AxisNumber::spacing, -250, -100, "Change Label Spacing"},
        {AxisNumber::spacing, 300, 300, "Change Label Spacing"},
        {AxisNumber::spacing, notANumber, notANumber, ""},
    };
    for (const auto& c : cases) {
        const auto edit = axisNumberEdit(plain, c.number, c.typed);
        // NaN never equals itself, so the mark for no edit has to be found with isnan.
        if (std::isnan(c.stored)) {
            EXPECT_FALSE(edit) << c.typed;
            continue;
        }
        ASSERT_TRUE(edit) << c.typed;
        // Read back through the same AxisNumber, which ties the reading and the writing of each
        // number together.
        EXPECT_EQ(axisNumber(asAxis(edit), c.number), c.stored) << c.typed;
        EXPECT_EQ(edit->actionName, c.name);
        EXPECT_FALSE(edit->patch);
    }
    EXPECT_EQ(axisNumberRow(AxisNumber::width).step, 0.5);
}

TEST(AxisPartRules, ColoursComeWithTheirPatchesAndEverythingElseStays)
{
    // The label and the fixed domain are set so that comparing the whole axis below would reveal
    // an edit that lost them.
    AxisItem before = axis(ScaleType::linear, DomainSpec::fixed(1, 2));
    before.label = "Revenue";
    const Color red = Color::srgb(1, 0, 0);
    const auto line = axisLineColorEdit(before, red);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->patch->property(), "axisColor");
    EXPECT_EQ(line->actionName, "Change Axis Color");
    // Built by hand from the old axis: the colour must be the one difference.
    AxisItem expected = before;
    expected.style.axisColor = red;
    EXPECT_EQ(asAxis(line), expected);
    const auto ticks = axisTickColorEdit(before, red);
    ASSERT_TRUE(ticks);
    // The patch names the property textColor, although the edit is called a tick colour.
    EXPECT_EQ(ticks->patch->property(), "textColor");
    EXPECT_EQ(ticks->actionName, "Change Tick Color");
    EXPECT_FALSE(axisLineColorEdit(before, before.style.axisColor));

    // Differs from a plain font in name, size, weight and the last flag, so the round trip would
    // show a part that was not stored.
    const Font font {"Georgia", 14, FontWeight::w700, true};
    const auto fontEdit = axisTickFontEdit(before, font);
    ASSERT_TRUE(fontEdit);
    EXPECT_EQ(axisTickFont(asAxis(fontEdit)), font);
    EXPECT_EQ(fontEdit->actionName, "Change Font");
    EXPECT_FALSE(axisTickFontEdit(before, axisTickFont(before)));
    // The size is limited to 999; the edit is still made and not refused.
    EXPECT_EQ(asAxis(axisTickFontEdit(before, Font {"Georgia", 5000, FontWeight::w400, false})).style.tickFontSize, 999);

    const auto format = axisTickFormatEdit(before, TickFormat::automatic());
    ASSERT_TRUE(format);
    EXPECT_EQ(format->actionName, "Change Tick Format");
}

TEST(AxisPartRules, AnchorAndRotationSegments)
{
    const AxisItem before = axis(ScaleType::linear, DomainSpec::nice());
    // Segments are counted from 0 in the order start, middle, end.
    EXPECT_EQ(tickAnchorIndex(TickTextAnchor::start), 0);
    EXPECT_EQ(tickAnchorIndex(TickTextAnchor::end), 2);
    const auto anchor = axisTickAnchorEdit(before, TickTextAnchor::end);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(asAxis(anchor).style.tickTextAnchor, TickTextAnchor::end);
    EXPECT_EQ(anchor->actionName, "Change Label Anchor");
    EXPECT_FALSE(axisTickAnchorEdit(before, TickTextAnchor::middle)) << "the default";

    // Only the exact angles have a segment. -30 and even 45, the opposite of the offered -45,
    // select none, so a rotation set elsewhere is not shown as one of the four.
    const struct {
        TickRotation rotation;
        std::optional<int> segment;
    } shown[] = {
        {TickRotation::automatic(), 0},
        {TickRotation::fixed(0), 1},
        {TickRotation::fixed(-45), 2},
        {TickRotation::fixed(-90), 3},
        {TickRotation::fixed(-30), std::nullopt},
        {TickRotation::fixed(45), std::nullopt},
    };
    for (const auto& c : shown)
        EXPECT_EQ(tickRotationIndex(c.rotation), c.segment);

    // Segment 2 is read back as -45, the same pair as in the table above.
    const auto fortyFive = axisTickRotationEdit(before, 2);
    ASSERT_TRUE(fortyFive);
    EXPECT_EQ(asAxis(fortyFive).style.tickRotation, TickRotation::fixed(-45)) << "\"45°\" rises to the right";
    EXPECT_EQ(fortyFive->actionName, "Change Label Rotation");
    EXPECT_FALSE(axisTickRotationEdit(before, 0)) << "auto already";
    // The segments run from 0 to 3, so an index on either side of them gives no edit.
    EXPECT_FALSE(axisTickRotationEdit(before, 4));
    EXPECT_FALSE(axisTickRotationEdit(before, -1));
}

TEST(AxisPartRules, TheFormatIsPreviewedOnTheAxissKindOfValue)
{
    // Band and point axes preview a text and ignore the reported range. The others use the upper
    // end of the range, 1000 for 1 to 1000, or a fixed sample when there is none: 1234.5, or the
    // start of 2026 for time. A time range is in milliseconds while Date takes seconds, so
    // 86400000 is expected as 86400.
    const struct {
        ScaleType scale;
        AxisRange reported;
        FormatPreviewSample sample;
    } cases[] = {
        {ScaleType::band, range(0.0, 5.0), {std::string("Text")}},
        {ScaleType::point, std::nullopt, {std::string("Text")}},
        {ScaleType::linear, std::nullopt, {1234.5}},
        {ScaleType::log, range(1.0, 1000.0), {1000.0}},
        {ScaleType::time, std::nullopt, {Date::fromSecondsSince1970(1767225600)}},
        {ScaleType::time, range(0.0, 86400000.0), {Date::fromSecondsSince1970(86400)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(axisFormatSample(axis(c.scale, DomainSpec::nice()), c.reported), c.sample);
}
