// The format editor's state: what a loaded format shows, what the next
// commit builds from it, and that formats the controls cannot show survive
// an edit of the prefix or suffix.

#include "VornTrevani/ChartPanels/FormatEditing.h"

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;
using Sample = FormatPreviewSample::Case;

// Loads the format, then commits a prefix as the template field would.
TickFormat withPrefix(FormatEditState state, const std::string& prefix)
{
    // The state came in by value, so the caller's copy keeps its own prefix. Nothing but the
    // prefix is set here, so any other change in the built format comes from the load.
    state.prefix = prefix;
    return state.built();
}

// The sample case is part of the input because it decides whether the controls can show a format:
// a date style loads as the date kind on dates but as custom on a number, and number(2) loads as
// custom on text. In those cases the loaded format must still come back whole inside the template.
TEST(FormatEditState, LoadsEachCaseAndKeepsWhatItCannotShow)
{
    struct Case {
        const char* what;
        TickFormat loaded;
        Sample sample;
        FormatKind kind;
        TickFormat afterPrefix; // the load, then the prefix "≈"
    };
    // The expected result is the loaded format inside one template with an empty suffix. In the
    // "nested template" row the load takes the outer template's "≈" into the prefix field, so
    // setting "≈" again gives two layers, not three.
    const auto wrap = [](TickFormat inner) { return TickFormat::wrapped("≈", "", std::move(inner)); };
    // The "date auto" row is the one whose inner format changes: committing a prefix turns it into
    // the medium date style. The lower-case compact row must stay lower-case, although a compact
    // format made with the controls is upper-case.
    const std::vector<Case> cases {
        {"lower-case compact", TickFormat::siCompact(false), Sample::number, FormatKind::number,
            wrap(TickFormat::siCompact(false))},
        {"upper-case compact", TickFormat::siCompact(true), Sample::number, FormatKind::number,
            wrap(TickFormat::siCompact(true))},
        {"custom pattern", TickFormat::custom("%0.3f"), Sample::number, FormatKind::custom,
            wrap(TickFormat::custom("%0.3f"))},
        {"fixed date pattern", TickFormat::date("%Y"), Sample::date, FormatKind::custom, wrap(TickFormat::date("%Y"))},
        {"none", TickFormat::none(), Sample::number, FormatKind::custom, wrap(TickFormat::none())},
        {"nested template", wrap(wrap(TickFormat::percent(1))), Sample::number, FormatKind::custom,
            wrap(wrap(TickFormat::percent(1)))},
        {"date auto", TickFormat::dateAuto(), Sample::date, FormatKind::date,
            wrap(TickFormat::dateStyle(DatePresetStyle::medium))},
        {"date style on a number sample", TickFormat::dateStyle(DatePresetStyle::longDate), Sample::number, FormatKind::custom,
            wrap(TickFormat::dateStyle(DatePresetStyle::longDate))},
        {"currency", TickFormat::currency("€", 2), Sample::number, FormatKind::currency,
            wrap(TickFormat::currency("€", 2))},
        {"number on a text sample", TickFormat::number(2), Sample::text, FormatKind::custom, wrap(TickFormat::number(2))},
        {"measurement", TickFormat::measurement(UnitDimension::duration, "s", "min", 2), Sample::number,
            FormatKind::unit, wrap(TickFormat::measurement(UnitDimension::duration, "s", "min", 2))},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // A new state for each row keeps a held format or an option from leaking into the next
        // one.
        FormatEditState state;
        state.apply(each.loaded, each.sample);
        EXPECT_EQ(state.kind, each.kind);
        EXPECT_EQ(withPrefix(state, "≈"), each.afterPrefix);
    }
    FormatEditState compact;
    compact.apply(TickFormat::siCompact(false), Sample::number);
    // The compact switch shows as on for the lower-case format too; the letter case itself has no
    // control and survives through the held format.
    EXPECT_TRUE(compact.compact);
    FormatEditState custom;
    custom.apply(TickFormat::custom("x"), Sample::number);
    EXPECT_EQ(formatKindTitle(custom.kind), "Custom");
}

TEST(FormatEditState, ChoosingAKindLetsAHeldFormatGoAndOptionsStay)
{
    FormatEditState state;
    // The custom pattern inside the template is what gets held, while "Σ " and " kg" go to the
    // editable prefix and suffix.
    state.apply(TickFormat::wrapped("Σ ", " kg", TickFormat::custom("%.1f")), Sample::number);
    EXPECT_EQ(state.prefix, "Σ ");
    state.chooseKind(FormatKind::percent);
    // A held format takes the place of what the controls would build, so it has to go once a kind
    // is chosen. The surrounding template stays, and percent starts at 0 decimals because the
    // pattern's ".1" is not read into the options.
    EXPECT_FALSE(state.held);
    EXPECT_EQ(state.built(), TickFormat::wrapped("Σ ", " kg", TickFormat::percent(0)));

    // A compact format made here is upper-case; other kinds' options stay.
    FormatEditState fresh;
    fresh.chooseKind(FormatKind::currency);
    fresh.currencySymbol = "£";
    // The symbol and decimals set here must outlast the detour through the number kind. The
    // compact result ignores the 2 decimals, and the later currency result ignores the compact
    // switch.
    fresh.decimals = 2;
    fresh.chooseKind(FormatKind::number);
    fresh.compact = true;
    EXPECT_EQ(fresh.built(), TickFormat::siCompact(true));
    fresh.chooseKind(FormatKind::currency);
    EXPECT_EQ(fresh.built(), TickFormat::currency("£", 2));

    // Clearing the prefix of a wrapped percent leaves the bare percent.
    FormatEditState wrapped;
    wrapped.apply(TickFormat::wrapped("~", "", TickFormat::percent(1)), Sample::number);
    // With prefix and suffix both empty, the builder must drop the template altogether; a template
    // with two empty strings would not compare equal to the bare percent.
    wrapped.prefix.clear();
    EXPECT_EQ(wrapped.built(), TickFormat::percent(1));
}

TEST(FormatEditState, MeasureAndUnitTitles)
{
    FormatEditState state;
    // An untouched state builds the automatic format, so opening the editor without a choice
    // imposes nothing.
    EXPECT_EQ(state.built(), TickFormat::automatic());
    state.chooseKind(FormatKind::unit);
    // The unit kind starts from mass in grams with no display unit and 1 decimal.
    EXPECT_EQ(state.built(), TickFormat::measurement(UnitDimension::mass, "g", std::nullopt, 1));
    state.displayUnit = "kg";
    state.unitDecimals = 3;
    // A new dimension replaces the unit with its own base, here seconds, and clears the display
    // unit, since "kg" means nothing for a duration. The 3 decimals fit any dimension and stay.
    state.chooseDimension(UnitDimension::duration);
    EXPECT_EQ(state.built(), TickFormat::measurement(UnitDimension::duration, "s", std::nullopt, 3));
    EXPECT_EQ(baseUnit(UnitDimension::dataSize), "B");
    EXPECT_EQ(unitTitle("g"), "Grams (g)");
    // A unit without a known title is shown by its own symbol, so the label is never blank for it.
    EXPECT_EQ(unitTitle("furlong"), "furlong");
    // Custom is not offered for dates, even though a fixed date pattern loads as that kind: it is
    // reached by loading, not by choosing.
    EXPECT_EQ(availableKinds(Sample::date), (std::vector {FormatKind::automatic, FormatKind::date}));
    EXPECT_EQ(availableKinds(Sample::text).size(), 1u);
}

TEST(FormatEditState, SampleTexts)
{
    // The locale is passed in, so the grouping comma and decimal point do not depend on the
    // machine that runs the test.
    EXPECT_EQ(sampleText({1234.5}, TickFormat::currency("$", 2), "en_US"), "$1,234.50");
    // A number format cannot apply to text, so the text passes through it unchanged, but the
    // template around it still adds its prefix and suffix.
    EXPECT_EQ(sampleText({std::string("Text")}, TickFormat::wrapped("<", ">", TickFormat::number(2)), "en_US"),
        "<Text>");
    EXPECT_EQ(sampleText({std::string("Text")}, TickFormat::number(2), "en_US"), "Text");
}

} // namespace
} // namespace vorn::panels
