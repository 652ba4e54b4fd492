// The completion panel's shared vocabulary: palettes, the marks of a row's
// title, the table's height and where the panel opens.

#include "EditorTestSupport.h"

#include "VornEditor/Completion/AutocompletePanelVocabulary.h"

#include <gtest/gtest.h>

namespace vorn::editor {

// Stands outside the unnamed namespace, next to the type's own, because GoogleTest looks it up
// through the namespace of its argument.
void PrintTo(const RowTitleMark& mark, std::ostream* out)
{
    *out << "{" << mark.range.location << "+" << mark.range.length << " kind " << int(mark.kind) << "}";
}

namespace {

using Kind = RowTitleMark::Kind;

struct MarkCase {
    const char* name;
    QString title;
    QString query;
    // Ranges are given as location and length in UTF-16 units, the units in which QString counts.
    std::vector<RowTitleMark> expected;
};

void PrintTo(const MarkCase& row, std::ostream* out) { *out << row.name; }

class TitleMarks : public testing::TestWithParam<MarkCase> { };

TEST_P(TitleMarks, MarkWhatTheQueryMatchedInUtf16Units)
{
    const MarkCase& row = GetParam();
    // The matcher runs first and its matched parts count whole characters. rowTitleMarks() then
    // has to turn them into UTF-16 positions.
    const auto scored = FuzzySearchString::tokenizing(row.title).fuzzyMatch(row.query);
    EXPECT_EQ(rowTitleMarks(row.title, row.query, scored.matchedParts), row.expected);
}

// In "order_date" the query "dat" occurs whole at 6, so it gives one range, while "odt" matches
// only letter by letter at 0, 2 and 8. After the emoji, b and d are characters 3 and 6, but units
// 4 and 7.
INSTANTIATE_TEST_SUITE_P(Cases, TitleMarks,
    testing::Values(MarkCase {"PrefixInBold", QStringLiteral("Column1"), QStringLiteral("col"),
                        {{{0, 3}, Kind::matchedPrefix}}},
        MarkCase {"FirstOccurrence", QStringLiteral("order_date"), QStringLiteral("dat"), {{{6, 3}, Kind::matched}}},
        MarkCase {"FuzzyRuns", QStringLiteral("order_date"), QStringLiteral("odt"),
            {{{0, 1}, Kind::fuzzy}, {{2, 1}, Kind::fuzzy}, {{8, 1}, Kind::fuzzy}}},
        // The emoji is one character to the matcher and two UTF-16 units here.
        MarkCase {"FuzzyAfterAnEmoji", QStringLiteral("\U0001F600 ab cd"), QStringLiteral("bd"),
            {{{4, 1}, Kind::fuzzy}, {{7, 1}, Kind::fuzzy}}},
        MarkCase {"EmptyQuery", QStringLiteral("abc"), QString(), {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RowTitleMarks, PartsBeyondTheTitleAreDropped)
{
    // The part starts inside the two-character title but runs to 6, and it is dropped whole, not
    // shortened to fit.
    EXPECT_TRUE(rowTitleMarks(QStringLiteral("ab"), QStringLiteral("zz"), {{1, 5}}).empty());
    EXPECT_EQ(rowTitleMarks(QStringLiteral("ab"), QStringLiteral("abc"), {}).size(), 0u);
}

TEST(AutocompletePanelMetrics, TenRowsFillTheTableAndShowTheScroller)
{
    // Nine rows of 25 and 10 for the insets give 235. Ten would need 260, which is held at 250,
    // and that is where the scroller appears.
    EXPECT_EQ(AutocompletePanelMetrics::tableHeight(9), 235);
    EXPECT_FALSE(AutocompletePanelMetrics::showsScroller(9));
    EXPECT_EQ(AutocompletePanelMetrics::tableHeight(10), 250);
    EXPECT_TRUE(AutocompletePanelMetrics::showsScroller(10));
    // Without rows the insets alone remain.
    EXPECT_EQ(AutocompletePanelMetrics::tableHeight(0), 10);
    EXPECT_EQ(AutocompletePanelMetrics::tableHeight(500), 250);
}

TEST(AutocompletePanel, OpensAboveOrBelowItsAnchor)
{
    // Above, the height is taken from the anchor: 500 - 150 = 350. Below, the height plays no
    // part: 500 + 25 = 525.
    EXPECT_EQ(panelTop(500, 150, DetailPosition::top), 350) << "its bottom edge at the anchor";
    EXPECT_EQ(panelTop(500, 150, DetailPosition::bottom), 525) << "its top edge 25 points below";
    EXPECT_EQ(detailPosition(true), DetailPosition::top);
    EXPECT_EQ(detailPosition(false), DetailPosition::bottom);
}

TEST(AutocompletePanelPalette, SelectedRowsFollowThePanelTheme)
{
    // In both themes the selected row is lighter than the panel behind it: 58, 60, 68 on 30, 32,
    // 40 in the dark one, white on 235 grey in the light one.
    EXPECT_EQ(AutocompletePanelPalette::of(AutocompletePanelTheme::dark).selectedRowFill, EditorColor::rgb255(58, 60, 68));
    EXPECT_EQ(AutocompletePanelPalette::of(AutocompletePanelTheme::light).selectedRowFill, EditorColor::white());
    EXPECT_EQ(AutocompletePanelPalette::of(AutocompletePanelTheme::dark).background, EditorColor::rgb255(30, 32, 40));
    EXPECT_EQ(AutocompletePanelPalette::of(AutocompletePanelTheme::light).background, EditorColor::rgb255(235, 235, 235));
}

} // namespace
} // namespace vorn::editor
