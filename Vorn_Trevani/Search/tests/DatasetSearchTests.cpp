// Ranking a frame's columns against a short reference: the text functions,
// the evidence and its weights, the scopes and the semantic passes, over a
// data source and an embedding that record what they are asked.

#include "VornTrevani/Search/DataFrameSearchDataSource.h"
#include "VornTrevani/Search/DatasetSearch.h"
#include "VornTrevani/Search/SentenceEmbedding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace vorn {
namespace {

using Evidence = DatasetSearch::Evidence;
using Sample = DatasetSearch::SampleValue;

// Serves canned columns and samples and counts both kinds of call, so a test can prove that a
// search skipped reading. A name added twice would be listed twice but keep just the later
// samples.
class FakeSource final : public DatasetSearchDataSource {
public:
    std::vector<DatasetSearch::Column> list;
    std::map<std::string, std::vector<Sample>> values;
    int columnCalls = 0;
    int sampleCalls = 0;

    std::vector<DatasetSearch::Column> columns() override
    {
        ++columnCalls;
        return list;
    }
    std::vector<Sample> samples(const std::string& column, int64_t limit) override
    {
        ++sampleCalls;
        // This is a copy, so cutting it to the limit leaves the stored samples whole for the next
        // search. A column that was not added yields an empty list.
        auto found = values[column];
        if (static_cast<int64_t>(found.size()) > limit)
            found.resize(static_cast<size_t>(limit));
        return found;
    }
    void add(std::string name, std::vector<Sample> samples = {}, std::optional<std::string> description = std::nullopt)
    {
        // The name is copied here, not moved, because the next statement still needs it as the
        // key.
        list.push_back({name, "VARCHAR", std::move(description)});
        values[name] = std::move(samples);
    }
};

// Texts map to fixed vectors; everything else has none.
class FakeEmbedding final : public DatasetSearchEmbedding {
public:
    std::map<std::string, std::vector<double>> vectors;
    // Misses are recorded as well as hits, so an empty list proves that the embedding was not
    // consulted at all.
    std::vector<std::string> asked;
    std::optional<std::vector<double>> vector(const std::string& text) override
    {
        asked.push_back(text);
        const auto found = vectors.find(text);
        if (found == vectors.end())
            return std::nullopt;
        return found->second;
    }
};

// Runs one search with the request's default match limit. Tests that need more matches than that
// build the request themselves.
DatasetSearch::Result search(const std::shared_ptr<FakeSource>& source, const std::string& query,
    DatasetSearch::Scope scope = DatasetSearch::Scope::automatic, const std::shared_ptr<FakeEmbedding>& embedding = nullptr)
{
    DatasetSearch::Request request;
    request.query = query;
    request.scope = scope;
    return DatasetSearch(source, embedding, request).run();
}

TEST(DatasetSearchText, ShapesTokensAndSimilarities)
{
    // A run of digits collapses into a single 9, while letters map one to one to A. So "AB-1234"
    // and "AB-7" share a shape, but "ABC-7" has another. Accented letters count as one letter
    // each, as the third case shows.
    EXPECT_EQ(DatasetSearch::shape("AB-1234"), "AA-9");
    EXPECT_EQ(DatasetSearch::shape("2024-01-05"), "9-9-9");
    EXPECT_EQ(DatasetSearch::shape("Ünï 12x"), "AAA 9A");

    // A digit or a dot is enough here, a plain word or two words are not, and the length limit
    // sits exactly between 32 and 33 characters.
    for (const auto& [query, expected] : std::vector<std::pair<std::string, bool>>{{"C-01123", true}, {"2024", true},
             {"a.b", true}, {"revenue", false}, {"order id", false}, {std::string(33, '9'), false}, {std::string(32, '9'), true}})
        EXPECT_EQ(DatasetSearch::looksLikeValue(query), expected) << query;

    // A split needs a lower-case letter followed by an upper-case one. "orderID" has that step,
    // while "IDNumber" does not and stays whole. A repeated token is kept once, in first-seen
    // order.
    EXPECT_EQ(DatasetSearch::tokens("orderID"), (std::vector<std::string>{"order", "id"}));
    EXPECT_EQ(DatasetSearch::tokens("IDNumber col1 col1"), (std::vector<std::string>{"idnumber", "col1"}));
    EXPECT_EQ(DatasetSearch::tokens("customer_name / E-mail"), (std::vector<std::string>{"customer", "name", "e", "mail"}));

    // One pair to compare; an empty similarity means the pair must give no result at all, which
    // differs from a result of zero.
    struct Case {
        const char* query;
        const char* text;
        std::optional<double> similarity;
    };
    // A Jaccard index of 1/3 lies below the 0.34 floor.
    for (const Case& c : {Case{"Order ID", "order_id", 0.85}, Case{"ORDER_ID", "order_id", 1.0},
             Case{"customer name email", "email", std::nullopt}, Case{"customer email", "email address", std::nullopt},
             Case{"unit price", "price per unit item", 0.85}, Case{"gross sales amount", "net sales amount", 0.5},
             Case{"a b c d e", "a b c d f g h i j k", 4.0 / 11.0}, Case{"--", "name", std::nullopt},
             Case{"revenue", "cost", std::nullopt}}) {
        // Texts equal apart from case give 1.0. If every query token occurs in the text the result
        // is 0.85, but not the other way round: "email" inside "customer name email" falls back to
        // the shared fraction, 1 of 3. "gross sales amount" and "net sales amount" share 2 of 4
        // tokens, hence 0.5. The five and ten letters share 4 of 11, about 0.364, just over the
        // floor.
        const auto got = DatasetSearch::textSimilarity(c.query, c.text);
        // Must be an ASSERT: the loop body reads c.similarity whenever got has a value, so both
        // have to agree first.
        ASSERT_EQ(got.has_value(), c.similarity.has_value()) << c.query << " / " << c.text;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.similarity) << c.query << " / " << c.text;
        }
    }

    // Vectors of unequal length and empty vectors have no similarity, rather than a similarity of
    // zero.
    EXPECT_FALSE(DatasetSearch::similarity({1, 0}, {1, 0, 0}));
    EXPECT_FALSE(DatasetSearch::similarity({}, {}));
    // Cosine: the dot product is 12 + 12 = 24 and both lengths are 5, giving 24 / 25.
    EXPECT_NEAR(*DatasetSearch::similarity({3, 4}, {4, 3}), 24.0 / 25.0, 1e-12);

    // Only the first five samples enter the text; the sixth is dropped. An empty description, as
    // below, leaves out its dash as well.
    EXPECT_EQ(DatasetSearch::embeddingText({"price", "DOUBLE", "Unit price"}, {{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}, {"6", 1}}),
        "price (DOUBLE) \u2014 Unit price. Examples: 1, 2, 3, 4, 5");
    EXPECT_EQ(DatasetSearch::embeddingText({"price", "DOUBLE", std::string()}, {}), "price (DOUBLE)");
}

TEST(DatasetSearchEvidence, WeightsExplanationsAndScores)
{
    struct Case {
        Evidence evidence;
        double weight;
        const char* explanation;
    };
    // Each weight is a base or a scaled similarity, and hits on values add 0.03 times the log10 of
    // their count. That bonus stops at 0.08: a count of 465 would give 0.08002 and 1000 would give
    // 0.09, yet both rows expect 0.08. The scales are 0.5 for a shape share, 0.7 for a name, 0.4
    // for a description, 0.6 for a semantic column and 0.5 for semantic values. Percentages are
    // cut, not rounded, so 2/3 prints as 66%.
    const Case cases[] = {
        {{Evidence::ExactValue{12}}, 1.0 + 0.03 * std::log10(12.0), "exact value hit (12)"},
        {{Evidence::CaseInsensitiveValue{1}}, 0.9, "case-insensitive value hit (1)"},
        {{Evidence::PrefixValue{465}}, 0.65 + 0.08, "values start with it (465)"},
        {{Evidence::ContainedValue{1000}}, 0.58, "values contain it (1000)"},
        {{Evidence::ValueShape{2.0 / 3.0}}, 1.0 / 3.0, "66% of values share its shape"},
        {{Evidence::ColumnName{0.85}}, 0.595, "column name similarity 0.85"},
        {{Evidence::ColumnDescription{0.34}}, 0.136, "description similarity 0.34"},
        {{Evidence::SemanticColumn{0.5}}, 0.3, "semantically similar column 0.50"},
        {{Evidence::SemanticValues{0.62, 3}}, 0.31 + 0.03 * std::log10(3.0), "3 semantically similar values (best 0.62)"},
        {{Evidence::SemanticValues{0.62, 1}}, 0.31, "1 semantically similar value (best 0.62)"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.evidence.weight(), c.weight, 1e-9) << c.explanation;
        EXPECT_EQ(c.evidence.explanation(), c.explanation);
    }
    EXPECT_EQ(DatasetSearch::score({}), 0);
    // The strongest weight counts in full and the second by half, whatever order they arrive in:
    // 1.0 + 0.5 * 0.9 = 1.45.
    EXPECT_NEAR(DatasetSearch::score({{Evidence::CaseInsensitiveValue{1}}, {Evidence::ExactValue{1}}}), 1.45, 1e-12);
}

// A sample is credited to its strongest kind of match alone. Without that rule "Alice" would also
// count as a case-insensitive, prefix and contained hit and inflate the score.
TEST(DatasetSearchRun, LiteralHitsRankWithTheirCountsAndNeverCountTwice)
{
    auto source = std::make_shared<FakeSource>();
    source->add("first", {{"Alice", 2}, {"alice", 3}, {"Bob", 9}});
    source->add("notes", {{"alice in town", 1000}, {"Malice", 1}});
    source->add("other", {{"Carol", 1}});

    // The surrounding spaces and newline must be trimmed before matching, or the exact hit on
    // "Alice" would be lost.
    const auto result = search(source, "  Alice\n");
    EXPECT_EQ(result.searchedColumnCount, 3);
    ASSERT_EQ(result.matches.size(), 2u);
    const auto& first = result.matches[0];
    EXPECT_EQ(first.column.name, "first");
    EXPECT_NEAR(first.score, 1.0 + 0.03 * std::log10(2.0) + 0.5 * (0.9 + 0.03 * std::log10(3.0)), 1e-9);
    EXPECT_NEAR(first.score, 1.4662, 1e-4);
    // Evidence is ordered by weight, so the exact hit leads although its count is lower. The
    // values below are ordered by count instead, which puts "alice" with 3 ahead of "Alice" with
    // 2.
    EXPECT_EQ(first.evidence, (std::vector<Evidence>{{Evidence::ExactValue{2}}, {Evidence::CaseInsensitiveValue{3}}}));
    EXPECT_EQ(first.values, (std::vector<DatasetSearch::ValueMatch>{{"alice", 3, DatasetSearch::ValueMatchKind::caseInsensitive},
                                {"Alice", 2, DatasetSearch::ValueMatchKind::exact}}));

    const auto& notes = result.matches[1];
    EXPECT_EQ(notes.evidence, (std::vector<Evidence>{{Evidence::PrefixValue{1000}}, {Evidence::ContainedValue{1}}}));
    // The prefix hit weighs 0.65 plus the capped 0.08. The contained hit in "Malice" weighs 0.5,
    // since log10(1) is 0, and is halved as the second piece of evidence.
    EXPECT_NEAR(notes.score, 0.73 + 0.25, 1e-9);
}

TEST(DatasetSearchRun, AValueLikeQueryMatchesByShapeWithoutAskingTheEmbedding)
{
    auto source = std::make_shared<FakeSource>();
    // The share is taken over distinct samples, not rows: two of three have the query's shape
    // "A-9", giving 2/3. Weighted by count it would be 2 of 7, because "X" occurs five times.
    source->add("customer", {{"C-00001", 1}, {"C-00002", 1}, {"X", 5}});
    source->add("half", {{"D-1", 1}, {"x", 1}});
    source->add("third", {{"D-1", 1}, {"x", 1}, {"y", 1}});
    auto embedding = std::make_shared<FakeEmbedding>();

    const auto result = search(source, "C-01123", DatasetSearch::Scope::automatic, embedding);
    EXPECT_TRUE(embedding->asked.empty());
    // "half" still qualifies with a share of 1/2 and scores 0.25. "third" has just 1/3 and gets no
    // evidence from it.
    ASSERT_EQ(result.matches.size(), 2u);
    EXPECT_EQ(result.matches[0].column.name, "customer");
    EXPECT_EQ(result.matches[0].evidence[0].explanation(), "66% of values share its shape");
    EXPECT_NEAR(result.matches[0].score, 1.0 / 3.0, 1e-9);
    EXPECT_EQ(result.matches[1].column.name, "half");
    EXPECT_NEAR(result.matches[1].score, 0.25, 1e-9);
}

TEST(DatasetSearchRun, ScopesBlankQueriesAndLimits)
{
    auto source = std::make_shared<FakeSource>();
    source->add("order_id", {{"7", 1}});
    source->add("status", {{"order placed", 4}, {"Order", 1}});
    source->add("described", {}, "Order id of the shop");
    source->add("weak", {}, "order date status");

    const auto automatic = search(source, "Order ID");
    // "status" has values holding "order" but none holding the whole query. "weak" shares one
    // token of four with it, 0.25, which is below the similarity floor.
    ASSERT_EQ(automatic.matches.size(), 2u);
    EXPECT_EQ(automatic.matches[0].column.name, "order_id");
    EXPECT_NEAR(automatic.matches[0].score, 0.595, 1e-12);
    EXPECT_EQ(automatic.matches[1].column.name, "described");
    // All query tokens occur in the description, so its similarity is 0.85, and 0.85 * 0.4 = 0.34.
    EXPECT_NEAR(automatic.matches[1].score, 0.34, 1e-12);

    auto words = std::make_shared<FakeSource>();
    words->add("words", {}, "a b c d f g h i j k");
    // The similarity itself passes the floor of 0.34, but 4/11 * 0.4 is about 0.145, so a second
    // threshold on the weight drops the column.
    EXPECT_TRUE(search(words, "a b c d e").matches.empty()) << "a description similarity of 4/11 weighs under 0.15";

    // The earlier search has already read samples, so the check compares against this count rather
    // than zero.
    const int sampleCalls = source->sampleCalls;
    const auto columns = search(source, "order", DatasetSearch::Scope::columns);
    EXPECT_EQ(source->sampleCalls, sampleCalls) << "the columns scope reads no values";
    for (const auto& match : columns.matches)
        EXPECT_TRUE(match.values.empty());

    const auto values = search(source, "order_id", DatasetSearch::Scope::values);
    EXPECT_TRUE(values.matches.empty()) << "a name alone does not match in the values scope";
    // Columns that were looked at count as searched even when none of them matches.
    EXPECT_EQ(values.searchedColumnCount, 4);

    const int columnCalls = source->columnCalls;
    // A query of nothing but whitespace returns before the source is asked for its columns, which
    // is why the searched count is 0 and not 4.
    const auto blank = search(source, " \n\t ");
    EXPECT_TRUE(blank.matches.empty());
    EXPECT_EQ(blank.searchedColumnCount, 0);
    EXPECT_EQ(source->columnCalls, columnCalls);

    auto many = std::make_shared<FakeSource>();
    many->add("tags", {{"red a", 1}, {"red b", 4}, {"red c", 2}, {"red d", 4}, {"red e", 1}, {"red f", 3}, {"red g", 9}});
    const auto limited = search(many, "red");
    ASSERT_EQ(limited.matches.size(), 1u);
    std::vector<std::string> texts;
    for (const auto& value : limited.matches[0].values)
        texts.push_back(value.text);
    // At most five values are listed per column, highest count first. "red b" and "red d" tie at 4
    // and appear in that order; the two values with a count of 1 fall off the end.
    EXPECT_EQ(texts, (std::vector<std::string>{"red g", "red b", "red d", "red f", "red c"}));

    // Left unassigned, so it behaves like a source destroyed before the search runs: the result is
    // empty instead of a crash.
    std::weak_ptr<FakeSource> gone;
    DatasetSearch::Request request;
    request.query = "x";
    EXPECT_EQ(DatasetSearch(gone, {}, request).run().searchedColumnCount, 0);
}

// Value vectors are compared for a limited number of columns, and a column must first earn its
// place by other evidence such as its name, its description or its own vector.
TEST(DatasetSearchRun, SemanticEvidenceReachesOnlyTheLeadingColumnsWithOtherEvidence)
{
    auto source = std::make_shared<FakeSource>();
    auto embedding = std::make_shared<FakeEmbedding>();
    embedding->vectors["revenue"] = {1, 0};
    // Fourteen columns named like the query, weakest last; each has a value
    // close to "revenue".
    for (int i = 0; i < 14; ++i) {
        const std::string name = "revenue " + std::string(static_cast<size_t>(i), 'x');
        source->add(name, {{"income " + std::to_string(i), 10}});
        embedding->vectors["income " + std::to_string(i)] = {0.9, 0.1};
    }
    source->add("unrelated", {{"income 99", 1}});
    // The value points the same way as the query, a perfect match, so the column's absence from
    // the result can only come from the rule on other evidence.
    embedding->vectors["income 99"] = {1, 0};
    source->add("sales", {}, std::nullopt);
    // The key has to equal the text that embeddingText builds for a column without description or
    // samples; any other spelling would miss the vector.
    embedding->vectors["sales (VARCHAR)"] = {1, 0.2};

    DatasetSearch::Request request;
    request.query = "revenue";
    // Raised above the 15 expected matches so that the default limit, which the last search of
    // this test shows to be 8, does not hide any.
    request.maximumMatches = 20;
    const auto result = DatasetSearch(source, embedding, request).run();
    // The fourteen columns found by name, plus "sales", which is found by its vector alone.
    EXPECT_EQ(result.matches.size(), 15u);
    int withSemanticValues = 0;
    for (const auto& match : result.matches) {
        EXPECT_NE(match.column.name, "unrelated") << "no other evidence, no semantic values";
        for (const auto& evidence : match.evidence)
            withSemanticValues += std::holds_alternative<Evidence::SemanticValues>(evidence.value) ? 1 : 0;
    }
    // All fourteen named columns hold a close value, so 12 is the cap on how many columns have
    // their values compared.
    EXPECT_EQ(withSemanticValues, 12);
    const auto sales = std::find_if(result.matches.begin(), result.matches.end(), [](const auto& m) { return m.column.name == "sales"; });
    ASSERT_NE(sales, result.matches.end());
    ASSERT_TRUE(std::holds_alternative<Evidence::SemanticColumn>(sales->evidence[0].value));
    EXPECT_EQ(search(source, "revenue", DatasetSearch::Scope::automatic, embedding).matches.size(), 8u);

    // A vector of another length gives no similarity at all.
    embedding->vectors["revenue"] = {1, 0, 0};
    for (const auto& match : DatasetSearch(source, embedding, request).run().matches)
        for (const auto& evidence : match.evidence)
            EXPECT_TRUE(std::holds_alternative<Evidence::ColumnName>(evidence.value)) << match.column.name;
}

// A backend over fixed vectors that records every batch it is asked; it
// answers nothing at all while `available` is false.
struct RecordingBackend {
    std::vector<std::vector<std::string>> batches;
    bool available = true;
    // The default vector starts with the text's length, so a test can work out the expected
    // answer: "revenue" gives {7, 1}.
    std::function<std::optional<std::vector<double>>(const std::string&)> vectorOf
        = [](const std::string& text) { return std::optional(std::vector<double>{double(text.size()), 1}); };

    SentenceEmbedding::Backend backend()
    {
        return [this](const std::vector<std::string>& texts,
                   const SentenceEmbedding::Stop&) -> std::optional<SentenceEmbedding::Answers> {
            // Recorded before the availability check, so failed requests are counted too. The
            // tests on an unavailable backend rely on that.
            batches.push_back(texts);
            if (!available)
                return std::nullopt;
            SentenceEmbedding::Answers answers;
            // Answers match the texts by position. An empty entry means that this one text has no
            // vector, while the empty return above means the whole request failed.
            for (const std::string& text : texts)
                answers.push_back(vectorOf(text));
            return answers;
        };
    }
    size_t textsAsked() const
    {
        size_t count = 0;
        for (const auto& batch : batches)
            count += batch.size();
        return count;
    }
};

TEST(SentenceEmbeddingCache, AsksTheBackendOncePerTextAndLowerCases)
{
    RecordingBackend recorder;
    recorder.vectorOf = [](const std::string& text) -> std::optional<std::vector<double>> {
        if (text == "none")
            return std::nullopt;
        return std::vector<double>{static_cast<double>(text.size())};
    };
    SentenceEmbedding embedding(recorder.backend());
    EXPECT_EQ(embedding.vector("Revenue"), (std::vector<double>{7}));
    EXPECT_EQ(embedding.vector("revenue"), (std::vector<double>{7}));
    EXPECT_EQ(embedding.vector("Revenue"), (std::vector<double>{7}));
    EXPECT_FALSE(embedding.vector("none"));
    EXPECT_FALSE(embedding.vector("none")) << "a text without a vector is not asked again";
    // The backend receives lower-cased text, but the cache tells spellings apart: "Revenue" and
    // "revenue" each cost one request, and the repeated "Revenue" costs none.
    EXPECT_EQ(recorder.batches, (std::vector<std::vector<std::string>>{{"revenue"}, {"revenue"}, {"none"}}));
    EXPECT_FALSE(SentenceEmbedding::shared()->vector("anything")) << "no backend until the application gives one";
}

TEST(SentenceEmbeddingCache, PreparedTextsGoInBatchesOfAtMost256)
{
    RecordingBackend recorder;
    SentenceEmbedding embedding(recorder.backend());
    (void)embedding.vector("t0");
    std::vector<std::string> texts;
    for (int i = 0; i < 600; ++i)
        texts.push_back("t" + std::to_string(i));
    texts.push_back("t5"); // asked twice, fetched once
    embedding.prepare(texts);
    // One request for t0 alone, then the 599 texts still unknown, split as 256 + 256 + 87.
    ASSERT_EQ(recorder.batches.size(), 4u);
    EXPECT_EQ(recorder.batches[1].size(), 256u);
    EXPECT_EQ(recorder.batches[2].size(), 256u);
    EXPECT_EQ(recorder.batches[3].size(), 87u) << "t0 was known already";
    // Known texts are removed before the batches are cut, so the first batch starts at t1 and is
    // still full.
    EXPECT_EQ(recorder.batches[1].front(), "t1");
    for (const std::string& text : texts)
        EXPECT_EQ(embedding.vector(text), (std::vector<double>{double(text.size()), 1})) << text;
    EXPECT_EQ(recorder.batches.size(), 4u) << "every vector came from the batches";
    EXPECT_EQ(embedding.cachedCount(), 600u);
    embedding.prepare(texts);
    // Preparing texts that are all cached sends no request, not even an empty one.
    EXPECT_EQ(recorder.batches.size(), 4u);
}

TEST(SentenceEmbeddingCache, KeepsWithinItsBoundDroppingTheLeastRecentlyUsed)
{
    RecordingBackend recorder;
    // Room for about ten entries of a two-component vector.
    SentenceEmbedding embedding(recorder.backend(), 1200);
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i)
        texts.push_back("text " + std::to_string(i));
    embedding.prepare({texts.begin(), texts.begin() + 5});
    (void)embedding.vector(texts[0]); // recently used: outlives the later ones
    embedding.prepare({texts.begin() + 5, texts.end()});
    EXPECT_LE(embedding.cachedBytes(), 1200u);
    EXPECT_GE(embedding.cachedCount(), 5u);
    // The count is given as a range because an entry's size includes overhead beyond its two
    // doubles; the byte limit above is the firm rule.
    EXPECT_LT(embedding.cachedCount(), 12u);
    EXPECT_TRUE(embedding.isCached(texts[99]));
    EXPECT_FALSE(embedding.isCached(texts[1]));
    const size_t asked = recorder.textsAsked();
    // "text 1" is six characters long, hence the 6.
    EXPECT_EQ(embedding.vector(texts[1]), (std::vector<double>{6, 1})) << "an evicted text is asked again";
    EXPECT_EQ(recorder.textsAsked(), asked + 1);

    // A vector larger than the whole bound is answered but not kept.
    recorder.vectorOf = [](const std::string&) { return std::optional(std::vector<double>(1000, 0.5)); };
    // A thousand doubles take 8000 bytes against a bound of 1200. The caller still gets the
    // vector, and the cache stays within its limit.
    EXPECT_EQ(embedding.vector("huge")->size(), 1000u);
    EXPECT_FALSE(embedding.isCached("huge"));
    EXPECT_LE(embedding.cachedBytes(), 1200u);
}

TEST(SentenceEmbeddingCache, AnUnavailableBackendLeavesNothingBehind)
{
    RecordingBackend recorder;
    recorder.available = false;
    SentenceEmbedding embedding(recorder.backend());
    EXPECT_FALSE(embedding.vector("revenue"));
    // A failed request must not be stored as "has no vector", as happens with a text the backend
    // answered with an empty entry; otherwise it would stay unanswered after the backend returns.
    EXPECT_FALSE(embedding.isCached("revenue"));
    EXPECT_FALSE(embedding.vector("amount"));
    EXPECT_EQ(recorder.batches.size(), 1u) << "after a failure single texts wait for the next prepare";

    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i)
        texts.push_back("v" + std::to_string(i));
    embedding.prepare(texts);
    // The 300 texts would need two batches, 256 and 44. The first one fails and the second is not
    // sent, so the total rises from 1 to 2.
    EXPECT_EQ(recorder.batches.size(), 2u) << "the batches stop at the first failure";
    EXPECT_EQ(embedding.cachedCount(), 0u);

    // The runner is back: the same texts now have vectors.
    recorder.available = true;
    // Calling prepare is what tries the backend again; a lookup by vector alone would still be
    // held back by the earlier failure.
    embedding.prepare({"revenue"});
    EXPECT_EQ(embedding.vector("revenue"), (std::vector<double>{7, 1}));

    // An answer of the wrong length is as good as none.
    SentenceEmbedding short_([](const std::vector<std::string>&, const SentenceEmbedding::Stop&) { return std::optional(SentenceEmbedding::Answers{}); });
    // Two texts get an empty list of answers. Pairing by position is impossible then, so the batch
    // is discarded as a whole.
    short_.prepare({"a", "b"});
    EXPECT_FALSE(short_.vector("a"));
    EXPECT_EQ(short_.cachedCount(), 0u);

    // A new backend forgets the old one's answers.
    embedding.setBackend([](const std::vector<std::string>& batch, const SentenceEmbedding::Stop&) {
        return std::optional(SentenceEmbedding::Answers(batch.size(), std::vector<double>{0, 1}));
    });
    EXPECT_FALSE(embedding.isCached("revenue"));
    // The new backend answers {0, 1} for everything, so this cannot be the old {7, 1}.
    EXPECT_EQ(embedding.vector("revenue"), (std::vector<double>{0, 1}));
}

TEST(SentenceEmbeddingCache, VectorsChangeTheRankingAndArriveInFewRequests)
{
    // "revenue" shares no token with any column: only vectors can find it.
    auto source = std::make_shared<FakeSource>();
    // With these fillers there are 302 columns, more than one batch of 256 can carry, so the
    // column texts need a second one.
    for (int i = 0; i < 300; ++i)
        source->add("filler_" + std::to_string(i), {{"x" + std::to_string(i), 1}});
    source->add("amount", {{"1200.50", 3}, {"income 2024", 2}}, "money taken per order");
    source->add("region", {{"north", 4}, {"earnings", 1}}, "where revenue was booked");
    RecordingBackend recorder;
    recorder.vectorOf = [](const std::string& text) -> std::optional<std::vector<double>> {
        if (text == "revenue")
            return std::vector<double>{1, 0};
        // A prefix test: the text sent for a column goes on with its type, description and
        // examples after the name.
        if (text.rfind("amount", 0) == 0)
            return std::vector<double>{0.9, 0.2};
        if (text == "earnings")
            return std::vector<double>{0.8, 0.3};
        if (text == "income 2024")
            return std::vector<double>{1, 0.1};
        // At a right angle to the query's {1, 0}, so every other text has a similarity of 0.
        return std::vector<double>{0, 1};
    };
    auto embedding = std::make_shared<SentenceEmbedding>(recorder.backend());

    const auto plain = search(source, "revenue");
    ASSERT_EQ(plain.matches.size(), 1u);
    EXPECT_EQ(plain.matches[0].column.name, "region") << "description similarity alone";

    DatasetSearch::Request request;
    request.query = "revenue";
    const auto ranked = DatasetSearch(source, embedding, request).run();
    ASSERT_EQ(ranked.matches.size(), 2u);
    EXPECT_EQ(ranked.matches[0].column.name, "amount");
    // The vector {0.9, 0.2} has a cosine of about 0.98 with the query, so the column weighs about
    // 0.59. That beats the value hit's roughly 0.5 and puts it first.
    EXPECT_TRUE(std::holds_alternative<Evidence::SemanticColumn>(ranked.matches[0].evidence[0].value));
    // "1200.50" gets the unrelated vector, so "income 2024" is the one value listed.
    ASSERT_EQ(ranked.matches[0].values.size(), 1u);
    EXPECT_EQ(ranked.matches[0].values[0].text, "income 2024");
    EXPECT_EQ(ranked.matches[1].column.name, "region");
    ASSERT_EQ(ranked.matches[1].values.size(), 1u);
    EXPECT_EQ(ranked.matches[1].values[0].kind, DatasetSearch::ValueMatchKind::semantic);
    // The query, 302 column texts in two batches, the two drafts' values in one.
    EXPECT_EQ(recorder.batches.size(), 4u);
    for (const auto& batch : recorder.batches)
        EXPECT_LE(batch.size(), SentenceEmbedding::batchLimit);

    const size_t asked = recorder.batches.size();
    (void)DatasetSearch(source, embedding, request).run();
    EXPECT_EQ(recorder.batches.size(), asked) << "a second search asks for nothing new";

    // Without the runner the search is the plain one, and nothing is kept.
    RecordingBackend down;
    down.available = false;
    auto unavailable = std::make_shared<SentenceEmbedding>(down.backend());
    const auto without = DatasetSearch(source, unavailable, request).run();
    ASSERT_EQ(without.matches.size(), 1u);
    EXPECT_EQ(without.matches[0].column.name, "region");
    // The failed request for the query ends the semantic part; the 302 column texts are not sent.
    EXPECT_EQ(down.batches.size(), 1u);
    EXPECT_EQ(unavailable->cachedCount(), 0u);
}

TEST(DataFrameSearchSampling, TheArrowPreviewRowBudgetFollowsItsWidth)
{
    // 200000 cells are shared out by whole division, with a floor of 1000 rows: 3 columns give
    // 66666, and 201 would give 995 but get 1000. A width of 0 is treated like 1, which avoids
    // dividing by zero.
    for (const auto& [columns, rows] : std::vector<std::pair<int64_t, int64_t>>{
             {0, 200000}, {1, 200000}, {2, 100000}, {8, 25000}, {200, 1000}, {201, 1000}, {400, 1000}, {3, 66666}})
        EXPECT_EQ(DataFrameSearchDataSource::arrowRowBudget(columns), rows) << columns;
}

} // namespace
} // namespace vorn
