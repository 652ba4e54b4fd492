// A dynamic frame executed by the preview engine over real files.

#include "DynamicFrameTestSupport.h"

#include "VornCore/Credentials/ExternalCredentials.h"
#include "VornCore/Preview/ArrowStreamResult.h"
#include "VornCore/Preview/EngineCacheFolders.h"
#include "VornCore/Preview/FrameShape.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/PreviewEngine.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vorn;
using namespace vorn::testing;

namespace {

// A private folder of small CSV files and an engine caching inside it.
class DynamicFrameFetch : public ::testing::Test {
protected:
    // Runs before each test on a new fixture object, so files, cache and frames are not shared
    // between tests. The sales rows add up to EU 30, US 12 and APAC 1, and regions.csv has no APAC
    // row; the expected results below rest on these numbers.
    void SetUp() override
    {
        write("sales.csv", "region,price\nEU,10\nUS,5\nEU,20\nAPAC,1\nUS,7\n");
        write("regions.csv", "region,manager\nEU,Ada\nUS,Grace\n");
        m_engine = std::make_unique<PreviewEngine>(EngineCacheFolders::inside(m_folder.file("cache")));
        m_sales = localFrame(path("sales.csv"), "Sales");
        m_regions = localFrame(path("regions.csv"), "Regions");
    }

    void write(const std::string& name, const std::string& content) const
    {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before a frame reads it.
        std::ofstream(m_folder.file(name)) << content;
    }
    [[nodiscard]] std::string path(const std::string& name) const { return m_folder.file(name); }

    // Every cell of the preview as text, row by row ("EU|30").
    static std::vector<std::string> rowsOf(const MaterializedFrame& frame)
    {
        std::vector<std::string> rows;
        for (int64_t row = 0; row < frame.nRows(); ++row) {
            std::string text;
            // getStringAt takes the column first, then the row. A cell without a value becomes the
            // text NULL, so it looks the same as a cell that holds that word. The separator goes
            // before each column but the first.
            for (int64_t column = 0; column < frame.nColumns(); ++column)
                text += (column ? "|" : "") + frame.getStringAt(column, row).second.value_or("NULL");
            rows.push_back(text);
        }
        return rows;
    }

    // Declared first so that it outlives the engine caching inside it.
    TempFolder m_folder{"vorn-dynamic"};
    std::unique_ptr<PreviewEngine> m_engine;
    // Left empty, since the tests read local files.
    ExternalCredentials m_credentials;
    FlowDataFramePtr m_sales;
    FlowDataFramePtr m_regions;
};

} // namespace

TEST_F(DynamicFrameFetch, ShapesTheBaseByGroupThenFilterThenSort)
{
    // Grouping gives EU 30, US 12 and APAC 1, the filter then drops APAC because 1 is not above 2,
    // and the reverse sort puts EU first.
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Revenue", m_sales);
    dynamic->setGroupingColumns({"region"});
    dynamic->setGroupingAggregates({{"price", AggregationType::Sum}});
    // The rule names the column that grouping creates, built from the source column and the
    // aggregation. It can work only if the filter runs after the grouping.
    dynamic->setFilterRules({FilterRule{"price-Sum", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(int64_t(2))}}});
    dynamic->setSortDescriptors({{"price-Sum", SortOrder::reverse}});

    const auto preview = dynamic->fetch(*m_engine, m_credentials);
    EXPECT_EQ(preview->columnNames(), (std::vector<std::string>{"region", "price-Sum"}));
    EXPECT_EQ(rowsOf(*preview), (std::vector<std::string>{"EU|30", "US|12"}));

    // The same frame built as an ordinary frame gives the same rows.
    const auto built = m_engine->getPreview(*dynamic->buildFlowDataFrame(), m_credentials, dynamic->limit());
    EXPECT_EQ(rowsOf(*built), rowsOf(*preview));
}

TEST_F(DynamicFrameFetch, AggregatesWithoutGroupingColumnsGiveOneTotalRow)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Total", m_sales);
    // 10 + 5 + 20 + 1 + 7 gives 43, and the regions EU, US and APAC give 3.
    dynamic->setGroupingAggregates({{"price", AggregationType::Sum}, {"region", AggregationType::CountDistinct}});
    EXPECT_EQ(rowsOf(*dynamic->fetch(*m_engine, m_credentials)), std::vector<std::string>{"43|3"});
    EXPECT_EQ(dynamic->fetchShape(*m_engine, m_credentials).nRows, 1u);
}

TEST_F(DynamicFrameFetch, OnlyTheRowFetchesAreLimited)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Sales", m_sales);
    // Lower than the five rows of the file, so that a fetch which ignores the limit can be told
    // from one which applies it.
    dynamic->setLimit(2);

    EXPECT_EQ(dynamic->fetch(*m_engine, m_credentials)->nRows(), 2);

    const auto stream = dynamic->fetchAsArrow(*m_engine, m_credentials);
    ASSERT_TRUE(stream->isValid());
    std::vector<std::string> formats;
    for (const auto& column : stream->schema())
        formats.push_back(column.format);
    int64_t streamed = 0;
    // Batches are asked for in the formats the stream itself reported, and the loop ends when
    // nextBatch returns nothing. The rows are summed because the limit applies to the whole
    // stream, not to a batch.
    while (const auto batch = stream->nextBatch(formats))
        streamed += batch->rowCount();
    EXPECT_EQ(streamed, 2);

    // The shape counts all five rows in spite of the limit of 2.
    const FrameShape shape = dynamic->fetchShape(*m_engine, m_credentials);
    EXPECT_EQ(shape.nRows, 5u);
    EXPECT_EQ(shape.nColumns, 2u);

    const Schema schema = dynamic->fetchSchema(*m_engine, m_credentials);
    // Stops the test before the indexing below if the schema has another size.
    ASSERT_EQ(schema.columns.size(), 2u);
    EXPECT_EQ(schema.columns[0].name, "region");
    EXPECT_EQ(schema.columns[1].name, "price");
}

TEST_F(DynamicFrameFetch, AQueryReadsTheBaseAndTheFramesTheResolverFinds)
{
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Managers", m_sales);
    dynamic->setQuery("SELECT s.region, r.manager, s.price FROM " + reference(m_sales) + " s JOIN " + reference(m_regions)
        + " r USING (region) ORDER BY s.price");

    // No resolver is set yet. The base is found without one, so the error names the regions frame
    // and not the sales frame.
    const VornError unresolved = errorOf<VornError>([&] { (void)dynamic->fetch(*m_engine, m_credentials); });
    EXPECT_EQ(unresolved.message(), unresolvedMessage(m_regions->id()));

    RecordingResolver resolver;
    resolver.add(m_regions);
    dynamic->setFrameResolver(resolver.resolver());
    // The join drops APAC, which has no manager, leaving four of the five rows in ascending order
    // of price.
    EXPECT_EQ(rowsOf(*dynamic->fetch(*m_engine, m_credentials)),
        (std::vector<std::string>{"US|Grace|5", "US|Grace|7", "EU|Ada|10", "EU|Ada|20"}));
}

TEST_F(DynamicFrameFetch, AnEngineFailureArrivesAsTheEnginesError)
{
    // Making a frame over a missing file succeeds; the error appears when something is fetched.
    const auto missing = localFrame(path("missing.csv"), "Sales");
    const auto dynamic = DynamicFrame::make(Uuid::random(), "Missing", missing);
    // The four ways to fetch must report the missing file alike. The label tells which one failed,
    // and the loop goes on to the others.
    for (const auto& [label, fetch] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"fetch", [&] { (void)dynamic->fetch(*m_engine, m_credentials); }},
             {"fetchAsArrow", [&] { (void)dynamic->fetchAsArrow(*m_engine, m_credentials); }},
             {"fetchSchema", [&] { (void)dynamic->fetchSchema(*m_engine, m_credentials); }},
             {"fetchShape", [&] { (void)dynamic->fetchShape(*m_engine, m_credentials); }},
         }) {
        SCOPED_TRACE(label);
        const VornError error = errorOf<VornError>(fetch);
        EXPECT_EQ(error.errorCode(), "error.file.not_found");
        EXPECT_EQ(error.domain(), "CVornCore");
        EXPECT_EQ(error.userInfo().count("path"), 1u);
    }
}

TEST_F(DynamicFrameFetch, ADecodedFrameFailsUntilItsBaseIsResolved)
{
    // The record keeps the base's id but not the base, so the decoded frame can name what it lacks
    // but cannot read it.
    const auto decoded = DynamicFrame::fromJson(DynamicFrame::make(Uuid::random(), "Sales", m_sales)->toJson());
    const VornError error = errorOf<VornError>([&] { (void)decoded->fetch(*m_engine, m_credentials); });
    EXPECT_EQ(error.message(), unresolvedMessage(m_sales->id()));

    // Once the base is handed over, the same object fetches normally; the default limit is far
    // above the five rows.
    decoded->resolveBase(m_sales);
    EXPECT_EQ(decoded->fetch(*m_engine, m_credentials)->nRows(), 5);
}
