// A chart's query that names the document's frames by name reads them
// through their references; everything else in the text stays as written.

#include "VornTrevani/Exploration/QueryFrameNames.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Two names differ only in letter case, to show which one an unquoted name finds: SALES reads
// AAAA, the first match, not CCCC. "Orders 2024" can be written only in quotes because of its
// space, and region serves both as a frame and as a column.
const std::vector<NamedFrame> frames {{"Sales", "AAAA"}, {"Orders 2024", "BBBB"}, {"sales", "CCCC"}, {"region", "DDDD"}};

// A query as written and the text it must turn into. Where nothing may be replaced, both are the
// same.
struct NamingCase {
    const char* name;
    const char* query;
    const char* read;
};

class QueryFrameNames : public testing::TestWithParam<NamingCase> {};

TEST_P(QueryFrameNames, ReadsFramesByName)
{
    EXPECT_EQ(queryReferencingFramesByName(GetParam().query, frames).text, GetParam().read);
}

// A table named without an alias gets its name back as one, in the letter case of the query, so
// that Sales.price still resolves. A table with an alias has only its name replaced. Quoted names
// must match exactly. A name defined by WITH hides a frame whatever its letter case, and names in
// strings, comments and column lists stay. An unclosed string does not undo a replacement made
// before it.
INSTANTIATE_TEST_SUITE_P(Cases, QueryFrameNames,
    testing::Values(NamingCase {"PlainName", "SELECT * FROM Sales", "SELECT * FROM frame_reference('AAAA') AS Sales"},
        NamingCase {"AnyLetterCaseTheFirstFrameOfTheName", "select * from SALES where price > 1",
            "select * from frame_reference('AAAA') AS SALES where price > 1"},
        NamingCase {"QuotedNameExactly", R"(SELECT * FROM "Orders 2024" o)", R"(SELECT * FROM frame_reference('BBBB') o)"},
        NamingCase {"QuotedNameOfAnotherCaseIsNone", R"(SELECT * FROM "SALES")", R"(SELECT * FROM "SALES")"},
        NamingCase {"KeepsItsAlias", "SELECT s.price FROM Sales AS s", "SELECT s.price FROM frame_reference('AAAA') AS s"},
        NamingCase {"ColumnsQualifiedByTheName", "SELECT Sales.price FROM Sales JOIN region ON Sales.r = region.r",
            "SELECT Sales.price FROM frame_reference('AAAA') AS Sales JOIN frame_reference('DDDD') AS region ON Sales.r = region.r"},
        NamingCase {"AListOfTables", "SELECT * FROM Sales s, region",
            "SELECT * FROM frame_reference('AAAA') s, frame_reference('DDDD') AS region"},
        NamingCase {"ASubquery", "SELECT * FROM (SELECT * FROM Sales) t", "SELECT * FROM (SELECT * FROM frame_reference('AAAA') AS Sales) t"},
        NamingCase {"TheQuerysOwnNameStays", "WITH sales AS (SELECT 1 AS n) SELECT * FROM Sales",
            "WITH sales AS (SELECT 1 AS n) SELECT * FROM Sales"},
        NamingCase {"AQualifiedNameStays", "SELECT * FROM main.Sales", "SELECT * FROM main.Sales"},
        NamingCase {"ATableFunctionStays", "SELECT * FROM frame_reference('EEEE')", "SELECT * FROM frame_reference('EEEE')"},
        NamingCase {"StringsAndCommentsStay", "SELECT 'FROM Sales' AS t -- FROM Sales\nFROM region /* FROM Sales */",
            "SELECT 'FROM Sales' AS t -- FROM Sales\nFROM frame_reference('DDDD') AS region /* FROM Sales */"},
        NamingCase {"AColumnOfTheNameStays", "SELECT region FROM Sales",
            "SELECT region FROM frame_reference('AAAA') AS Sales"},
        NamingCase {"NoFrameOfTheName", "SELECT * FROM customers", "SELECT * FROM customers"},
        NamingCase {"AnOpenStringStopsTheReading", "SELECT * FROM Sales WHERE a = 'open",
            "SELECT * FROM frame_reference('AAAA') AS Sales WHERE a = 'open"}),
    [](const testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.name); });

TEST(QueryFrameNamesWithoutFrames, ChangesNothing)
{
    // With no frames there is nothing to match, so the text must be equal and no edit recorded.
    // Positions then need no translation.
    const FrameNamedQuery read = queryReferencingFramesByName("SELECT * FROM Sales", {});
    EXPECT_EQ(read.text, "SELECT * FROM Sales");
    EXPECT_TRUE(read.edits.empty());
}

// What the engine says of a place in the read text points at the place
// written: before a name unchanged, inside its reference at the name,
// after it shifted back by what the reference added.
TEST(QueryFrameNamesPlaces, PointAtThePlacesWritten)
{
    const std::string written = "SELECT x FROM Sales WHERE y > 1";
    const FrameNamedQuery read = queryReferencingFramesByName(written, frames);
    // Asserted first because the edit is then read by index. Its place and length describe the
    // written text: "SELECT x FROM " is 14 characters long and "Sales" is 5.
    ASSERT_EQ(read.edits.size(), 1u);
    EXPECT_EQ(read.edits[0].at, 14);
    EXPECT_EQ(read.edits[0].length, 5);
    EXPECT_EQ(read.writtenPosition(7), 7) << "x";
    // The replacement, frame_reference('AAAA') AS Sales, is 32 characters long and covers
    // positions 14 to 45 of the read text. Any place within it has no counterpart in the query
    // except the name, so 20 leads to 14.
    EXPECT_EQ(read.writtenPosition(20), 14) << "inside the reference";
    // In the read text WHERE stands at 47. The reference is 27 characters longer than the name it
    // replaced, and 47 less 27 gives 20, where WHERE stands in the written query.
    const int64_t where = int64_t(read.text.find("WHERE"));
    EXPECT_EQ(read.writtenPosition(where), int64_t(written.find("WHERE")));
}

} // namespace
