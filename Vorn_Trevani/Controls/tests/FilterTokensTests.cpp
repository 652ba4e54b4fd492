/*
 * Checks how filter tokens are labelled, which menu entries they offer, and what choosing an entry
 * or submitting text yields. Two builders make the two sorts of token, with and without an option,
 * and that difference selects both the label form and the menu layout. The menu tests first fix
 * the order of the entries through titles() and then pick entries by index, so reordering a menu
 * changes what the later indexes mean. Choosing and submitting return their result, which the
 * tests compare with the old value or feed into the next call.
 */
#include "VornTrevani/Controls/FilterTokens.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The order of the values matters: the menu tests expect Integer before String and index the
// entries accordingly.
const FilterOption kind{QStringLiteral("Kind"), {QStringLiteral("Integer"), QStringLiteral("String")}};

Filter withOption(FilterType type, QString value)
{
    return Filter{Uuid::random(), kind, type, std::move(value)};
}

// The nullopt option is what marks a token as typed text; the same FilterType can give another
// label than it does with an option.
Filter typed(FilterType type, QString value)
{
    return Filter{Uuid::random(), std::nullopt, type, std::move(value)};
}

struct LabelCase {
    const char* name;
    Filter filter;
    QString label;
};

class FilterItemLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(FilterItemLabel, ShowsTheOperatorAndTheValue)
{
    EXPECT_EQ(filterItemLabel(GetParam().filter), GetParam().label);
}

// With an option the label knows two operators: Is gives a blank and the value, while IsNot and
// even Contains give the not-equal sign. Without one, the asterisks stand on the side where other
// text may follow or precede, so BeginsWith "x" reads "***x" and EndsWith reads "x*** ". The
// blanks are part of the expected text.
INSTANTIATE_TEST_SUITE_P(Tokens, FilterItemLabel,
    ::testing::Values(LabelCase{"OptionIs", withOption(FilterType::Is, QStringLiteral("x")), QStringLiteral(" x")},
        LabelCase{"OptionIsNot", withOption(FilterType::IsNot, QStringLiteral("x")), QStringLiteral("\u2260  x")},
        LabelCase{"OptionWithATextTestStillReadsNot", withOption(FilterType::Contains, QStringLiteral("x")),
            QStringLiteral("\u2260  x")},
        LabelCase{"Contains", typed(FilterType::Contains, QStringLiteral("x")), QStringLiteral("x")},
        LabelCase{"DoesNotContain", typed(FilterType::DoesNotContain, QStringLiteral("x")), QStringLiteral("\u2260 x")},
        LabelCase{"BeginsWith", typed(FilterType::BeginsWith, QStringLiteral("x")), QStringLiteral("***x")},
        LabelCase{"EndsWith", typed(FilterType::EndsWith, QStringLiteral("x")), QStringLiteral("x*** ")},
        LabelCase{"EmptyBeginsWith", typed(FilterType::BeginsWith, QString()), QStringLiteral("***")},
        LabelCase{"TypedIsShowsTheBareValue", typed(FilterType::Is, QStringLiteral("x")), QStringLiteral("x")}),
    [](const ::testing::TestParamInfo<LabelCase>& testCase) { return std::string(testCase.param.name); });

// Works for both menu entry types, since it needs just a nested Kind with a divider case, a kind
// and a title. A divider becomes "---" whatever its title, which lets one list comparison cover
// order, check marks and separators.
template <class Entry>
QStringList titles(const std::vector<Entry>& entries)
{
    QStringList out;
    for (const Entry& entry : entries)
        out.append(entry.kind == Entry::Kind::divider ? QStringLiteral("---") : entry.title);
    return out;
}

TEST(FilterItemMenu, AnOptionTokenOffersItsValuesAndIsOrIsNot)
{
    const Filter filter = withOption(FilterType::Is, QStringLiteral("String"));
    const auto entries = filterItemMenu(filter);
    // Two rows are ticked at once, one for the value and one for the operator. Unticked titles
    // carry five blanks in place of the tick and its two blanks. The indexes used below follow
    // from this list: 0 and 1 are values, 2 is the divider, 3 and 4 are the operators.
    EXPECT_EQ(titles(entries), (QStringList{QStringLiteral("     Integer"), QStringLiteral("\u2713  String"),
                                   QStringLiteral("---"), QStringLiteral("\u2713  = is"), QStringLiteral("     \u2260 is not")}));

    const Filter chosen = choosingEntry(filter, entries[0]);
    EXPECT_EQ(chosen.value, QStringLiteral("Integer"));
    EXPECT_EQ(chosen.type, FilterType::Is) << "a value keeps the operator";
    const Filter negated = choosingEntry(filter, entries[4]);
    EXPECT_EQ(negated.type, FilterType::IsNot);
    EXPECT_EQ(negated.value, QStringLiteral("String")) << "an operator keeps the value";
    EXPECT_EQ(choosingEntry(filter, entries[2]), filter) << "a divider changes nothing";

    // "Time" is not among the values of the option and Contains is neither "is" nor "is not", so
    // neither group has a row to tick.
    const auto other = filterItemMenu(withOption(FilterType::Contains, QStringLiteral("Time")));
    for (const FilterItemMenuEntry& entry : other)
        EXPECT_FALSE(entry.checked) << entry.title.toStdString() << ": a value and a type the menu does not offer";
    const auto empty = filterItemMenu(Filter{Uuid::random(), FilterOption{QStringLiteral("Kind"), {}}, FilterType::Is, {}});
    EXPECT_EQ(empty.size(), 3u) << "the divider and the two operators";
}

TEST(FilterItemMenu, ATypedTokenOffersTheFourTextTests)
{
    const Filter filter = typed(FilterType::EndsWith, QStringLiteral("id"));
    const auto entries = filterItemMenu(filter);
    // The caption takes index 0, so the four text tests sit at 1 to 4 and entries[2] below is Does
    // Not Contain.
    EXPECT_EQ(titles(entries), (QStringList{QStringLiteral("Value: id"), QStringLiteral("     Contains"),
                                   QStringLiteral("     Does Not Contain"), QStringLiteral("     Begins With"),
                                   QStringLiteral("\u2713  Ends With")}));
    EXPECT_EQ(choosingEntry(filter, entries[2]).type, FilterType::DoesNotContain);
    EXPECT_EQ(choosingEntry(filter, entries[0]), filter) << "the caption is no choice";
    // IsNot is not one of the four text tests, so no row is ticked for it.
    for (const FilterItemMenuEntry& entry : filterItemMenu(typed(FilterType::IsNot, QStringLiteral("x"))))
        EXPECT_FALSE(entry.checked);
}

TEST(FilterMenu, AddsAnIsTokenPerChoiceAndClearsTokensKeepingTheText)
{
    // The second option has no values, yet it still contributes its "Add Filter" heading and a
    // divider: 4 rows for the first option, 2 for the second and the clearing row make 7.
    const std::vector<FilterOption> options{kind, FilterOption{QStringLiteral("Empty"), {}}};
    const auto entries = filterMenuEntries(options);
    EXPECT_EQ(titles(entries), (QStringList{QStringLiteral("Add Filter"), QStringLiteral("Kind: Integer"),
                                   QStringLiteral("Kind: String"), QStringLiteral("---"), QStringLiteral("Add Filter"),
                                   QStringLiteral("---"), QStringLiteral("Clear All Filters")}));

    FilterState state{{}, QStringLiteral("typing")};
    state = choosingMenuEntry(state, options, entries[1]);
    state = choosingMenuEntry(state, options, entries[1]);
    // Stops the test here on a wrong count, because the lines below index both filters.
    ASSERT_EQ(state.filters.size(), 2u) << "the same value twice adds twice";
    EXPECT_EQ(state.filters[0].option, kind) << "the whole option";
    EXPECT_EQ(state.filters[0].type, FilterType::Is);
    EXPECT_EQ(state.filters[0].value, QStringLiteral("Integer"));
    // Two tokens with the same option, operator and value can be told apart only by their ids.
    EXPECT_NE(state.filters[0].id, state.filters[1].id);
    EXPECT_EQ(state.value, QStringLiteral("typing"));

    state = choosingMenuEntry(state, options, entries.back());
    EXPECT_EQ(state, (FilterState{{}, QStringLiteral("typing")}));
    EXPECT_EQ(filterMenuEntries({}).size(), 1u) << "no options: only Clear All Filters (the view shows a plain icon)";
}

TEST(FilterField, ReturnMakesAContainsTokenOfTheTextAsTyped)
{
    // With no text there is nothing to turn into a token, so the result is empty rather than an
    // unchanged state.
    EXPECT_FALSE(submittingText(FilterState{}));
    const auto spaces = submittingText(FilterState{{}, QStringLiteral("  ")});
    ASSERT_TRUE(spaces);
    ASSERT_EQ(spaces->filters.size(), 1u);
    EXPECT_EQ(spaces->filters[0].value, QStringLiteral("  ")) << "blanks are kept";
    EXPECT_EQ(spaces->filters[0].type, FilterType::Contains);
    EXPECT_FALSE(spaces->filters[0].option);
    // The text moves into the token, which leaves the field empty for the next entry.
    EXPECT_TRUE(spaces->value.isEmpty());

    const auto second = submittingText(FilterState{spaces->filters, QStringLiteral("id")});
    ASSERT_EQ(second->filters.size(), 2u);
    EXPECT_EQ(second->filters[1].value, QStringLiteral("id")) << "appended at the end";
}

} // namespace
} // namespace vorn
