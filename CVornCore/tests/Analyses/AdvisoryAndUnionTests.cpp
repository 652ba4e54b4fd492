/*
 * Runs small generated frames through the preview engine and compares column advisories, union
 * column pairings and cancellation with exact expectations. The fixture flattens each advisory
 * into a comparable, printable record, so a test can state the full list of findings, their order
 * included. Failed outcomes are checked by error code.
 */
#include "AnalysisTestSupport.h"
#include "Support/CancelWhileRunning.h"

using namespace cvorn;
using cvorn::testing::cancelledWhileRunning;
using cvorn::testing::rowsFrame;
using cvorn::testing::valueOrFail;

namespace {

class ColumnFindings : public ::testing::Test {
protected:
    CPreviewEngine engine{"", ""};
    CExternalCredentials credentials;

    struct Finding {
        int32_t category;
        int32_t type;
        std::vector<std::string> values;
        std::vector<int64_t> counts;
        // Compares all four fields, so the order of samples and counts matters too.
        friend bool operator==(const Finding&, const Finding&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Finding& finding)
        {
            // gtest prints mismatches through this; the quotes make the spaces in 'Paris '
            // visible.
            out << finding.category << "/" << finding.type << " [";
            for (const auto& value : finding.values)
                out << "'" << value << "' ";
            out << "] [";
            for (int64_t count : finding.counts)
                out << count << " ";
            return out << "]";
        }
    };

    std::vector<Finding> findings(const std::string& sql, const std::string& column, int32_t limit = 10)
    {
        // On an error valueOrFail records the failure and returns an empty result, so the test
        // goes on and reports the column mismatch as well.
        const CColumnAdvisoryResult result = valueOrFail(engine.getAdvisories(rowsFrame(sql), column, limit));
        EXPECT_EQ(result.column, column);
        std::vector<Finding> out;
        for (const CAdvisory& advisory : result.advisories) {
            EXPECT_EQ(advisory.column_name, column);
            Finding finding{advisory.category, advisory.type, {}, advisory.counts};
            // Samples are compared as text, so the double 2.0 is expected as "2".
            for (const CAnyDBValue& value : advisory.values)
                finding.values.push_back(getCoercedString(value));
            out.push_back(std::move(finding));
        }
        return out;
    }
};

} // namespace

TEST_F(ColumnFindings, TrailingCharactersAndTextsStandingForNull)
{
    // Counts are per distinct text, the most frequent first: 'Paris ' 2, ' Rome' 1. A leading
    // space is found like a trailing one, the empty text counts among those standing for NULL, and
    // 'Oslo' is in neither finding.
    EXPECT_EQ(findings("SELECT unnest(['Paris ', 'Paris ', ' Rome', 'Oslo', 'NULL', 'n/a', 'n/a', '']) AS \"city name\"",
                  "city name"),
        (std::vector<Finding>{{1, 0, {"Paris ", " Rome"}, {2, 1}}, {1, 1, {"n/a", "", "NULL"}, {2, 1, 1}}}));
    // The limit caps the samples, not the finding.
    EXPECT_EQ(findings("SELECT unnest(['a ', 'b ', 'c ']) AS x", "x", 1), (std::vector<Finding>{{1, 0, {"a "}, {1}}}));
    // A limit of 0 still reports the finding, with no samples and no counts.
    EXPECT_EQ(findings("SELECT unnest(['a ', 'b ']) AS x", "x", 0), (std::vector<Finding>{{1, 0, {}, {}}}));
}

TEST_F(ColumnFindings, NumbersStoredAsTextAndWholeFloats)
{
    // The 4 in the last finding is a total, not a count per sample: '1' twice, ' 2.5' and '-3e2'.
    // NULL and 'null' do not keep the column from passing as numbers, and the limit of 2 leaves
    // '-3e2' out of the samples.
    EXPECT_EQ(findings("SELECT unnest(['1', ' 2.5', '-3e2', '1', NULL, 'null']) AS x", "x", 2),
        (std::vector<Finding>{{1, 0, {" 2.5"}, {1}}, {1, 1, {"null"}, {1}}, {0, 3, {"1", " 2.5"}, {4}}}));
    // One text that is no number is enough to drop the finding.
    EXPECT_EQ(findings("SELECT unnest(['1', 'one']) AS x", "x"), (std::vector<Finding>{}));
    // NaN and NULL are left out of the total of 3; 2 comes first because it occurs twice.
    EXPECT_EQ(findings("SELECT unnest([1.0, 2.0, 2.0, 'nan'::DOUBLE, NULL]) AS x", "x", 5),
        (std::vector<Finding>{{0, 2, {"2", "1"}, {3}}}));
    EXPECT_EQ(findings("SELECT unnest([1.0, 2.5]) AS x", "x"), (std::vector<Finding>{}));
    // With only NULLs, or with no rows as in the next case, there is nothing to report, yet the
    // request succeeds.
    EXPECT_EQ(findings("SELECT NULL::DOUBLE AS x", "x"), (std::vector<Finding>{}));
    EXPECT_EQ(findings("SELECT 1 AS x WHERE false", "x"), (std::vector<Finding>{}));
    EXPECT_EQ(GetOutcomeError(engine.getAdvisories(rowsFrame("SELECT 1 AS x"), "y", 5)).code,
        "error.query.column_not_found");
}

TEST_F(ColumnFindings, UnionSuggestionsPairByNameThenLooselyAndKeepTheRest)
{
    // Both frames get explicit ids, since rowsFrame's default would give them the same frame and
    // query source id. The shared columns stand at different positions, so pairing by position
    // would fail here.
    const CFlowDataFrame first = rowsFrame("SELECT 1::INTEGER AS id, 'a' AS \"Order Date\", 2.5 AS only_first",
        {}, "F1000000-0000-4000-8000-000000000001");
    const CFlowDataFrame second = rowsFrame("SELECT 'x' AS order_date, 7::BIGINT AS id, true AS only_second", {},
        "F2000000-0000-4000-8000-000000000002");
    const auto suggestions = valueOrFail(engine.getUnionColumnMappingSuggestions(first, second, credentials));
    ASSERT_EQ(suggestions.size(), 4u);
    EXPECT_EQ(suggestions[0].dataset1Column, "id");
    EXPECT_EQ(suggestions[0].dataset2Column, "id");
    // INTEGER with BIGINT gives the wider type.
    EXPECT_EQ(suggestions[0].finalType, CCastableType(CCastableTypeId::BIGINT));
    // These names match only once case and the space or underscore are disregarded.
    EXPECT_EQ(suggestions[1].dataset1Column, "Order Date");
    EXPECT_EQ(suggestions[1].dataset2Column, "order_date");
    EXPECT_EQ(suggestions[1].finalType, CCastableType(CCastableTypeId::STRING));
    EXPECT_EQ(suggestions[2].dataset1Column, "only_first");
    EXPECT_EQ(suggestions[2].dataset2Column, std::nullopt);
    // Unpaired columns of the second frame come after all those of the first.
    EXPECT_EQ(suggestions[3].dataset1Column, std::nullopt);
    EXPECT_EQ(suggestions[3].dataset2Column, "only_second");
    // A column found on one side only keeps its own type.
    EXPECT_EQ(suggestions[3].finalType, CCastableType(CCastableTypeId::BOOL));

    // Asking for a single pair must agree with the suggestion above.
    EXPECT_EQ(valueOrFail(engine.getFinalUnionType(first, second, "id", "id", credentials)),
        CCastableType(CCastableTypeId::BIGINT));
    EXPECT_EQ(GetOutcomeError(engine.getFinalUnionType(first, second, "id", "nope", credentials)).code,
        "error.query.column_not_found");
}

TEST_F(ColumnFindings, CancellingTheFrameStopsAnAnalysis)
{
    // Twenty billion rows keep the query busy until the cancel arrives, while the modulo bounds
    // the distinct values at 1,000,003.
    const CFlowDataFrame slow = rowsFrame("SELECT hash(i) % 1000003 AS n FROM range(20000000000) t(i)", {},
        "BBBBBBBB-0000-4000-8000-000000000009");
    const auto result = cancelledWhileRunning<COutcome<std::shared_ptr<CValueCountsColumn>>>(
        engine, slow.id(), [&] { return engine.previewValueCounts(slow, "n", 10, credentials); });
    EXPECT_EQ(GetOutcomeError(result).code, "error.task.cancelled");
    // A cancelled analysis must not stay registered as an active task.
    EXPECT_EQ(engine.GetActiveTaskCount(), 0);
}
