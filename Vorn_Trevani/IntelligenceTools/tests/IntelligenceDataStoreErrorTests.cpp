// The texts the model reads for each store error, and the pure helpers of
// the document store: history-step references, frame references, value texts.

#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Error = IntelligenceDataStoreError;

// The label becomes the suffix of the generated test's name, so labels must differ from each other
// and hold only letters, digits or underscores.
struct ErrorCase {
    const char* label;
    Error error;
    std::string text;
};

class StoreErrorText : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(StoreErrorText, ReachesTheModelAsMessageAndHint)
{
    // The whole text is compared, separators included: "Error: ", the message, then a line break
    // and the hint. An error without a hint, such as documentUnavailable, must end right after its
    // message with no line break.
    EXPECT_EQ(intelligenceErrorText(GetParam().error), GetParam().text);
}

// The hint depends on what the error was given. An empty list of datasets or advisories gets a
// sentence of its own, while a filled one is joined with commas, as in "Sales (s1), Costs (c2)".
// The parts of an invalid query message are joined with a space.
INSTANTIATE_TEST_SUITE_P(Cases, StoreErrorText,
    ::testing::Values(ErrorCase{"notFoundEmpty", Error::datasetNotFound("x", {}),
                          "Error: No dataset with ID \"x\".\nThere are no datasets in this document."},
        ErrorCase{"notFound", Error::datasetNotFound("x", {{"s1", "Sales"}, {"c2", "Costs"}}),
            "Error: No dataset with ID \"x\".\nAvailable datasets: Sales (s1), Costs (c2)."},
        ErrorCase{"advisoryNone", Error::advisoryNotFound("c", "t", {}),
            "Error: No \"t\" advisory on column \"c\".\nThat column has no open advisories. Call get_advisories for the current list."},
        ErrorCase{"advisoryTypes", Error::advisoryNotFound("c", "t", {"a", "b"}),
            "Error: No \"t\" advisory on column \"c\".\nOpen advisory types on that column: a, b."},
        ErrorCase{"unknownOperation", Error::unknownTransformOperation("explode"),
            "Error: \"explode\" is not a transform operation.\nValid operations: rename_column, cast_column, delete_columns, "
            "keep_columns, reorder_columns, filter_rows, remove_rows, sort_rows, replace_value, fill_nulls, nullify_values, "
            "merge_values, trim, lowercase, uppercase, capitalize, drop_duplicates."},
        ErrorCase{"schemaUnavailable", Error::schemaUnavailable("Sales"), "Error: The schema for \"Sales\" isn't loaded yet."},
        ErrorCase{"documentUnavailable", Error::documentUnavailable(), "Error: The document is no longer open."},
        ErrorCase{"invalidQuery", Error::invalidQuery({"x", "y"}),
            "Error: The query is not valid VornSQL: x y\nVornSQL is a limited subset of DuckDB. Rewrite using basic, portable "
            "functions only \u2014 no exotic or dialect-specific functions \u2014 with exact column names from get_dataset_schema."},
        ErrorCase{"stepOutOfRange", Error::stepOutOfRange(6, 5),
            "Error: History step 6 doesn't exist.\nValid steps are 0 (raw source) through 5. Call get_dataset_history for the list."},
        ErrorCase{"columnNotFound", Error::columnNotFound("Region", {"region", "id"}),
            "Error: No column named \"Region\".\nAvailable columns: \"region\", \"id\"."}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(HistoryStepReference, SplitsOnlyANameAndAPlainNumber)
{
    using Store = DocumentIntelligenceDataStore;
    EXPECT_EQ(Store::splitHistoryStep("Sales@2"), std::make_pair(std::string("Sales"), int64_t(2)));
    // The last @ separates name and step, so a dataset name may itself contain one. Step 0 is
    // valid; it is the raw source.
    EXPECT_EQ(Store::splitHistoryStep("a@b@0"), std::make_pair(std::string("a@b"), int64_t(0)));
    // Signs, fractions and a missing name or number are refused. The last text has twenty digits,
    // more than int64_t holds, and must be refused too instead of wrapping to some other step.
    for (const char* text : {"Sales", "@2", "Sales@", "Sales@-1", "Sales@+1", "Sales@1.5", "Sales@99999999999999999999"})
        EXPECT_FALSE(Store::splitHistoryStep(text)) << text;
}

TEST(FrameReferences, AreFoundInAnyCaseWithSpacesButOnlyWithApostrophes)
{
    // Four references are written but three are expected: double quotes mark an identifier in SQL,
    // so "Costs" is not taken as a frame name.
    const auto matches = findFrameReferences("SELECT * FROM FRAME_REFERENCE ( 'Sales' ) JOIN frame_reference(\"Costs\") "
                                             "JOIN frame_reference('x') JOIN frame_reference('')");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].text, "Sales");
    EXPECT_EQ(matches[1].text, "x");
    // An empty name is still a match, with empty text, whereas a literal that is never closed
    // gives no match at all.
    EXPECT_EQ(matches[2].text, "");
    EXPECT_TRUE(findFrameReferences("frame_reference('unclosed").empty());
}

TEST(ValueCountText, QuotesWhatWouldReadAsSomethingElse)
{
    using Store = DocumentIntelligenceDataStore;
    const auto text = [](const char* value) { return Store::valueCountText(AnyDatabaseValue(std::string(value))); };
    EXPECT_EQ(text("abc"), "abc");
    EXPECT_EQ(text(""), "''");
    EXPECT_EQ(text(" lead"), "' lead'");
    EXPECT_EQ(text("it's"), "'it\\'s'");
    EXPECT_EQ(text("null"), "'null'");
    // Text that spells a null marker is quoted whatever its case, because a real null is written
    // <NULL> without quotes, as the last check shows.
    EXPECT_EQ(text("<Null>"), "'<Null>'");
    EXPECT_EQ(text("'q'"), "'\\'q\\''");
    // Within the added apostrophes only apostrophes get a backslash; double quotes stay as they
    // are.
    EXPECT_EQ(text("\"q\""), "'\"q\"'");
    EXPECT_EQ(text("'"), "'\\''");
    EXPECT_EQ(Store::valueCountText(AnyDatabaseValue(int64_t(42))), "42");
    EXPECT_EQ(Store::valueCountText(std::nullopt), "<NULL>");
}

} // namespace
} // namespace vorn
