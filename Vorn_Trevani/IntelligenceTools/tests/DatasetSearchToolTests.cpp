// search_dataset over a real frame: the values it samples from what the
// frame computed, the table the model reads, and the scope word's checks.

#include "VornTrevani/IntelligenceTools/DatasetTools.h"
#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include "PipelineTestSupport.h"
#include "ToolCallTestSupport.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornTrevani/Search/SentenceEmbedding.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vorn {
namespace {

// Searches one frame of three rows for values, column names and meanings, and compares the
// Markdown table that comes back. Calls go through a worker while the test keeps the frame and the
// tool alive. The embedding backend belongs to a process-wide shared object, not to the fixture,
// so a test that sets one has to remove it again before its captured locals die and before other
// searches run.
class DatasetSearchTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mexico appears twice and the three codes have the same form; the hit counts and the
        // shape percentage expected below come from this.
        orders = fixture.addQueryFrame("SELECT * FROM (VALUES ('C-01123', 'Mexico', 10), ('C-01124', 'Peru', 20), "
                                       "('C-01125', 'Mexico', 30)) AS t(customer_code, country, amount)",
            "Orders");
        ASSERT_TRUE(test::settleFrame(fixture, *orders));
    }
    void TearDown() override
    {
        test::processEventsFor(200);
        test::waitForComputation(*orders);
        backgroundPool().waitForDone(30000);
        test::drainEvents();
    }
    std::string search(const std::string& arguments) { return test::callOnAWorker(tool, arguments); }

    test::PipelineDocument fixture;
    std::shared_ptr<DocumentIntelligenceDataStore> store = std::make_shared<DocumentIntelligenceDataStore>(fixture.document.get());
    // Initialized from store, so it has to stay declared after it.
    AnyIntelligenceTool tool = eraseIntelligenceTool(SearchDatasetTool{.store = store});
    std::shared_ptr<DataFrame> orders;
};

TEST_F(DatasetSearchTool, RanksTheColumnHoldingAValueWithItsEvidence)
{
    // The dataset is found although its name is given in lower case. One cell equals the code, and
    // 3 of 3 codes have its form, which gives the 100%.
    EXPECT_EQ(search(R"j({"dataset":"orders","query":"C-01124"})j"),
        "Columns in Orders ranked against \"C-01124\", best first \u2014 the evidence says why each matched. Counts come "
        "from sampled data.\n\n| Column | Type | Evidence | Matching values |\n| --- | --- | --- | --- |\n"
        "| customer_code | STRING | exact value hit (1); 100% of values share its shape | C-01124 (\u00d71) |");
    // Case is ignored for the scope word as well as for the value; the count of 2 is the two
    // Mexico rows.
    const std::string country = search(R"j({"dataset":"Orders","query":"mexico","scope":"VALUES"})j");
    EXPECT_NE(country.find("| country | STRING | case-insensitive value hit (2) | Mexico (\u00d72) |"), std::string::npos) << country;
}

TEST_F(DatasetSearchTool, ScopesAndMissesSayWhatWasSearched)
{
    // A hit by name alone has no values to show, so the last cell stays empty.
    const std::string byName = search(R"j({"dataset":"Orders","query":"customer code","scope":"columns"})j");
    EXPECT_NE(byName.find("| customer_code | STRING | column name similarity 0.85 |  |"), std::string::npos) << byName;
    EXPECT_EQ(search(R"j({"dataset":"Orders","query":"zebra"})j"),
        "No columns in Orders matched \"zebra\" (searched 3). Try different wording, scope=columns for name-only search, or "
        "get_value_counts on a likely column.\n\nNo rows.");
    // A query of blanks is answered with zero columns searched instead of an error.
    EXPECT_NE(search(R"j({"dataset":"Orders","query":"   "})j").find("(searched 0)"), std::string::npos);
    // Case is forgiven in a scope but surrounding space is not.
    EXPECT_EQ(search(R"j({"dataset":"Orders","query":"x","scope":" values"})j").rfind(
                  "Error: \" values\" is not a search scope. Use automatic, values, or columns.", 0),
        0u);
    EXPECT_NE(search(R"j({"dataset":"Nowhere","query":"x"})j").find("Error: "), std::string::npos);
}

TEST_F(DatasetSearchTool, SentenceVectorsOfTheRunnerAddTheMeaningOfColumnsAndValues)
{
    const std::string query = R"j({"dataset":"Orders","query":"nation"})j";
    EXPECT_NE(search(query).find("No columns in Orders matched"), std::string::npos) << "no shared word, no vectors";

    // A scripted runner: "nation", the country column and "peru" point one way.
    std::vector<size_t> batches;
    SentenceEmbedding::shared()->setBackend([&](const std::vector<std::string>& texts, const SentenceEmbedding::Stop&) {
        batches.push_back(texts.size());
        SentenceEmbedding::Answers answers;
        for (const std::string& text : texts) {
            // Near texts get (1, 0.1) and the others (0, 1). Two near vectors have a cosine of
            // 1.00, a near and a far one about 0.10, so the ranking is clear-cut. Comparing with
            // "peru" works because the value arrives in lower case, while the table still prints
            // Peru.
            const bool near = text == "nation" || text.rfind("country (", 0) == 0 || text == "peru";
            answers.push_back(std::vector<double>{near ? 1.0 : 0.0, near ? 0.1 : 1.0});
        }
        return std::optional(answers);
    });
    const std::string ranked = search(query);
    // The backend captures batches by reference, so it is removed as soon as the search is over.
    SentenceEmbedding::shared()->setBackend({});
    EXPECT_NE(ranked.find("| country | STRING | semantically similar column 1.00; 1 semantically similar value (best 1.00) "
                          "| Peru (\u00d71) |"),
        std::string::npos)
        << ranked;
    EXPECT_EQ(ranked.find("| amount |"), std::string::npos) << ranked;
    // The query, the three columns' texts, the country's values.
    EXPECT_EQ(batches, (std::vector<size_t>{1, 3, 2}));
}

TEST_F(DatasetSearchTool, StopEndsASearchWaitingForTheEmbeddingModel)
{
    // A runner that answers only when told to stop (as a stalled one would
    // never answer): the search must end with the run, not with the runner.
    std::atomic<bool> sawStop = false;
    SentenceEmbedding::shared()->setBackend([&](const std::vector<std::string>&, const SentenceEmbedding::Stop& stop) {
        // The deadline keeps a lost stop from hanging the test for good. It lies well above the 10
        // seconds allowed below, so running into it still fails the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!(stop && stop->load()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sawStop = stop && stop->load();
        return std::optional<SentenceEmbedding::Answers>();
    });
    IntelligenceToolContext context;
    std::atomic<bool> cancelled = false;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        // A stopped run throws. An exception leaving a thread function would end the process, so
        // it is caught here and turned into a flag.
        try {
            (void)IntelligenceToolbox::run({"call", tool.name, R"j({"dataset":"Orders","query":"nation"})j"}, tool, context);
        } catch (const IntelligenceCancellation&) {
            cancelled = true;
        }
        done = true;
    });
    // Gives the search time to get as far as the embedding request; stopping earlier could cancel
    // it before the backend is called, and sawStop would stay false.
    test::processEventsFor(300);
    const auto stoppedAt = std::chrono::steady_clock::now();
    context.stop->store(true);
    test::processEventsUntil([&] { return done.load(); }, 60000);
    worker.join();
    const auto took = std::chrono::steady_clock::now() - stoppedAt;
    // Must come before the next search, which would otherwise wait in this backend with no stop to
    // end it.
    SentenceEmbedding::shared()->setBackend({});
    EXPECT_TRUE(sawStop) << "the stop reached the embedding request";
    EXPECT_TRUE(cancelled) << "a stopped search is a stopped run, not a result";
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_NE(search(R"j({"dataset":"Orders","query":"C-01124"})j").find("| customer_code |"), std::string::npos)
        << "the next search is not held up";
}

} // namespace
} // namespace vorn
