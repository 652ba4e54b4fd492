// The frame references the query parser finds: what counts as one, where it
// stands, and what a broken text still yields.

#include "CVornCore/Language/VornExpressionParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cvorn;

namespace {

// One row of the table. An empty expected list means that the query holds no reference, not that
// parsing it fails.
struct ReferenceCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string label;
    std::string query;
    // Each entry pairs the unescaped id with the byte offset where the function's name starts, not
    // its quoted argument: "SELECT * FROM " is 14 bytes long, hence 14. An id used twice is listed
    // twice.
    std::vector<CFrameReferenceLocation> expected;
};

// GoogleTest finds this through the parameter's namespace and prints the label where it would
// otherwise dump the object's bytes.
std::ostream& operator<<(std::ostream& out, const ReferenceCase& c) { return out << c.label; }

class FrameReferencesInQuery : public ::testing::TestWithParam<ReferenceCase> { };

} // namespace

TEST_P(FrameReferencesInQuery, AreReportedInTextOrderWithTheirByteOffsets)
{
    const auto& c = GetParam();
    // Comparing whole vectors checks the number, order, ids and offsets at once.
    EXPECT_EQ(VornExpressionParser::ReferencedFrameIdsInQuery(c.query), c.expected);
}

// In the UTF-8 row "é" takes two bytes, so the call stands at byte 25 though it is character 24.
// In the rows with an unterminated literal, comment or quoted name, the open part swallows the
// rest of the text: calls closed before it are still reported, names inside it are not, and a call
// whose own parenthesis never closes gives nothing.
INSTANTIATE_TEST_SUITE_P(VornExpressionParser, FrameReferencesInQuery,
    ::testing::Values(
        ReferenceCase{"Plain", "SELECT * FROM frame_reference('A-1')", {{"A-1", 14}}},
        ReferenceCase{"TwoInOrderWithDuplicates",
            "SELECT * FROM frame_reference('B') JOIN frame_reference('A') USING (k) JOIN frame_reference('B') USING (k)",
            {{"B", 14}, {"A", 40}, {"B", 76}}},
        ReferenceCase{"KeywordInAnyCaseAndSpacing", "select * from FRAME_Reference ( 'X' ) t", {{"X", 14}}},
        ReferenceCase{"WithTheFramesDisplayName", "SELECT * FROM frame_reference('X', 'Sales 2024')", {{"X", 14}}},
        ReferenceCase{"QuoteInsideTheId", "SELECT * FROM frame_reference('it''s')", {{"it's", 14}}},
        ReferenceCase{"EscapeAndDollarStrings",
            "SELECT * FROM frame_reference(E'a\\'b'), frame_reference($$C$$)", {{"a'b", 14}, {"C", 40}}},
        ReferenceCase{"OffsetsCountUtf8Bytes", "SELECT 'é' AS e, * FROM frame_reference('X')", {{"X", 25}}},
        ReferenceCase{"InsideAStringOrACommentIsNone",
            "SELECT 'frame_reference(''A'')' -- frame_reference('B')\n/* frame_reference('C') /* nested */ */ "
            "FROM \"frame_reference('D')\"",
            {}},
        ReferenceCase{"NotAFunctionCall", "SELECT frame_reference, frame_reference(1), frame_reference('A' FROM t", {}},
        ReferenceCase{"PartOfALongerWord", "SELECT * FROM my_frame_reference('A')", {}},
        ReferenceCase{"BeforeAnUnterminatedString",
            "SELECT * FROM frame_reference('A') WHERE x = 'oops frame_reference('B')", {{"A", 14}}},
        ReferenceCase{"BeforeAnUnterminatedComment", "SELECT * FROM frame_reference('A') /* frame_reference('B')",
            {{"A", 14}}},
        ReferenceCase{"BeforeAnUnterminatedEscapeString",
            "SELECT * FROM frame_reference('A'), frame_reference('B') t WHERE x = E'oops frame_reference('C')",
            {{"A", 14}, {"B", 36}}},
        ReferenceCase{"BeforeAnUnterminatedDollarString", "SELECT * FROM frame_reference('A'), $$frame_reference('B')",
            {{"A", 14}}},
        ReferenceCase{"BeforeAnUnterminatedQuotedName", "SELECT * FROM frame_reference('A') \"frame_reference('B')",
            {{"A", 14}}},
        ReferenceCase{"CutShortByAnUnterminatedString", "SELECT * FROM frame_reference('A' 'oops", {}},
        ReferenceCase{"EmptyText", "", {}}),
    [](const ::testing::TestParamInfo<ReferenceCase>& row) { return row.param.label; });
