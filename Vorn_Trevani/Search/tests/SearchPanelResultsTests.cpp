// What the search panels list: the rows' identities, the list model the
// panels' views read, and where a fuzzy match's parts fall in the name as
// written.

#include "SearchItemsTestSupport.h"

#include "VornTrevani/Search/FuzzySearch.h"
#include "VornTrevani/Search/SearchPanelResults.h"

#include <QAbstractItemModelTester>
#include <QPoint>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

using Text = test::TextItem;

// The identifier joins the item's own identifier, the weight and the search term with hyphens, so
// a row counts as a new one when its weight or the term changes. Whole weights keep a ".0", very
// large and very small ones use an exponent, and a result without an item gives an empty text.
TEST(SearchPanelResults, ARowIsItsIdentifierWeightAndTerm)
{
    EXPECT_EQ(searchResultRowIdentifier({std::make_shared<Text>("col_a"), {10, {}}}, "co"), "col_a-10.0-co");
    EXPECT_EQ(searchResultRowIdentifier({std::make_shared<Text>("b"), {0.25, {}}}, ""), "b-0.25-");
    EXPECT_EQ(searchWeightText(9223372036854775807.0), "9.223372036854776e+18") << "a typed path's weight";
    EXPECT_EQ(searchWeightText(0.00001), "1e-05");
    EXPECT_EQ(searchWeightText(-3), "-3.0");
    EXPECT_EQ(searchResultRowIdentifier({nullptr, {1, {}}}, "x"), "");
}

TEST(SearchPanelResults, EqualMatchesHashAlikeAndZeroHasOneSign)
{
    const SearchMatchResult a{2, {{0, 1}, {3, 2}}};
    EXPECT_EQ(a, (SearchMatchResult{2, {{0, 1}, {3, 2}}}));
    EXPECT_NE(a, (SearchMatchResult{2, {{3, 2}, {0, 1}}})) << "ranges compare in order";
    EXPECT_EQ(qHash(a), qHash(SearchMatchResult{2, {{0, 1}, {3, 2}}}));
    // 0.0 and -0.0 compare equal although their bits differ, so a hash taken from the raw bits
    // would break the rule that equal values hash alike.
    EXPECT_EQ(qHash(SearchMatchResult{0.0, {}}), qHash(SearchMatchResult{-0.0, {}}));
}

TEST(SearchPanelResults, TheModelListsTheResultsWithTheirMatches)
{
    SearchResultsModel model;
    // Attached before the first setResults, so it also checks the signals of that change. In Fatal
    // mode a broken model contract ends the test run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setResults({{std::make_shared<Text>("amount"), {6, {{0, 3}}}}, {std::make_shared<Text>("paid"), {2, {}}}});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0).data().toString(), "amount");
    EXPECT_EQ(model.index(0).data(SearchResultsModel::WeightRole).toDouble(), 6);
    // A range travels to the view as a QPoint, with the start in x and the length in y.
    EXPECT_EQ(model.index(0).data(SearchResultsModel::MatchedRangesRole).toList(), (QVariantList{QPoint(0, 3)}));
    EXPECT_EQ(model.resultAt(1)->item->identifier(), "paid");
    // One past the last row gives null and not a failure.
    EXPECT_EQ(model.resultAt(2), nullptr);
    model.setResults({});
    EXPECT_EQ(model.rowCount(), 0);
}

// The parts count folded characters as the matcher does; the written ranges count UTF-16 units of
// the name as typed.
struct RangeCase {
    const char* name;
    const char* text;
    std::vector<FuzzyMatchedRange> parts;
    std::vector<SearchMatchRange> written;
    friend void PrintTo(const RangeCase& row, std::ostream* out) { *out << row.name; }
};

class WrittenRanges : public ::testing::TestWithParam<RangeCase> { };

TEST_P(WrittenRanges, FallOnTheNameAsWritten)
{
    const RangeCase& row = GetParam();
    EXPECT_EQ(writtenRanges(QString::fromUtf8(row.text), row.parts), row.written);
}

// In "my__file" the first four tokens are m, y, one separator and f, which take five units as
// written. Token 3 is therefore the f at unit 4. In "abc" the part {1, 10} is cut to the two
// characters left, and {5, 2} begins past the end and disappears. The emoji is one token of two
// units, which puts x at 2.
INSTANTIATE_TEST_SUITE_P(Names, WrittenRanges,
    ::testing::Values(RangeCase{"Plain", "sales.csv", {{0, 2}, {6, 3}}, {{0, 2}, {6, 3}}},
        // "my__file" is searched as "my file": the folded run is one token.
        RangeCase{"AFoldedRunOfSeparators", "my__file", {{0, 4}}, {{0, 5}}},
        RangeCase{"AfterAFoldedRun", "my__file", {{3, 2}}, {{4, 2}}},
        RangeCase{"ATrailingSeparatorIsNoToken", "ab__", {{0, 2}}, {{0, 2}}},
        RangeCase{"PastTheEndIsCut", "abc", {{1, 10}, {5, 2}}, {{1, 2}}},
        RangeCase{"ACharacterOfTwoUnits", "\xF0\x9F\x98\x80x", {{1, 1}}, {{2, 1}}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace vorn
