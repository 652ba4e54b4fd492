/*
 * Checks that inflectedText replaces each ^[...](inflect:true) span with its words, made plural
 * where the number asks for it, and leaves other text alone.
 */
#include "VornCore/Foundation/InflectedText.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// One row: the marked-up input and the text a person should see.
struct InflectionCase {
    const char* name;
    const char* markdown;
    const char* reads;
};

class InflectedTextTest : public testing::TestWithParam<InflectionCase> {};

TEST_P(InflectedTextTest, ReadsAsAPersonReadsIt)
{
    EXPECT_EQ(inflectedText(GetParam().markdown), GetParam().reads);
}

// Only the number 1 keeps the singular: 0, 12 and 1.5 all take the plural. The last word of the
// span changes, so "2 new column" gives "2 new columns". The ending follows the word: match takes
// -es, entry becomes entries, day takes -s, and ROW takes a capital S. A complete span loses its
// markup even if nothing is inflected, as with inflect:false. An incomplete one is returned
// exactly as written.
INSTANTIATE_TEST_SUITE_P(Spans, InflectedTextTest,
    testing::Values(InflectionCase {"One", "Grouping by ^[1 column](inflect:true)", "Grouping by 1 column"},
        InflectionCase {"None", "Grouping by ^[0 column](inflect:true)", "Grouping by 0 columns"},
        InflectionCase {"Several", "Grouping by ^[12 column](inflect:true)", "Grouping by 12 columns"},
        InflectionCase {"Fraction", "^[1.5 hour](inflect:true)", "1.5 hours"},
        InflectionCase {"Sibilant", "^[2 match](inflect:true)", "2 matches"},
        InflectionCase {"ConsonantY", "^[3 entry](inflect:true)", "3 entries"},
        InflectionCase {"VowelY", "^[3 day](inflect:true)", "3 days"},
        InflectionCase {"UpperCase", "^[2 ROW](inflect:true)", "2 ROWS"},
        InflectionCase {"AdjectiveBeforeNoun", "^[2 new column](inflect:true)", "2 new columns"},
        InflectionCase {"MoreAttributes", "^[2 column](morphology: {}, inflect:true)", "2 columns"},
        InflectionCase {"TwoSpans", "^[2 row](inflect:true) in ^[1 file](inflect:true)", "2 rows in 1 file"},
        InflectionCase {"NoNumber", "^[every column](inflect:true)", "every column"},
        InflectionCase {"OtherAttribute", "^[2 column](inflect:false)", "2 column"},
        InflectionCase {"NoMarkup", "Delete Columns", "Delete Columns"},
        InflectionCase {"Empty", "", ""},
        InflectionCase {"UnclosedText", "a ^[2 column", "a ^[2 column"},
        InflectionCase {"NoAttributes", "a ^[2 column] b", "a ^[2 column] b"},
        InflectionCase {"UnclosedAttributes", "a ^[2 column](inflect:true", "a ^[2 column](inflect:true"},
        InflectionCase {"CaretAlone", "x ^ y ^[", "x ^ y ^["}),
    [](const testing::TestParamInfo<InflectionCase>& row) { return std::string(row.param.name); });

} // namespace
