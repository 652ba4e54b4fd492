// Resolving a shelf layout: the query sent, the fallback when the page gives
// no answer, and only the newest resolution applying, each completion once.

#include "VornTrevani/Exploration/ShelfLayoutResolver.h"

#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <thread>

using namespace vorn;
using namespace vorn::chart;

namespace {

// A resolver over an edit whose layout binds region (text) to bottom and
// price (double) to left; the page's answers are given by hand.
struct Fixture {
    // Drives the resolver through three callbacks: one supplies the source facts, one records the
    // query and keeps the answer function so that a test can reply when it likes, and one records
    // what is applied and reports success. Replies travel through the Qt event loop, so a test has
    // to call processEvents before it looks at applied. The completion passed to resolveChart then
    // tells whether that edit was applied.
    Fixture()
    {
        states.shelfLayout.setBinding(std::string("region"), ItemOrigin::user, ExplorationShelfKey::bottom);
        states.shelfLayout.setBinding(std::string("price"), ItemOrigin::user, ExplorationShelfKey::left);
        // The callbacks capture this, so a fixture has to stay at its address once it is built.
        resolver = std::make_unique<ShelfLayoutResolver>(
            [this] {
                ShelfSourceFacts facts;
                facts.typeOf = [](const std::string& c) -> std::optional<CastableType> {
                    if (c == "price")
                        return CastableType::Double();
                    if (c == "region")
                        return CastableType(CastableTypeId::String);
                    return std::nullopt;
                };
                facts.distinctCountOf = [](const std::string&) { return std::optional<int64_t>(4); };
                // A known count spares the resolver an engine query, which is why the tests find
                // the query recorded as soon as resolveChart returns.
                facts.rowCount.knownRowCount = 100;
                // Read when the callback runs and not when the fixture is built, so a test can
                // still set missing before it resolves.
                facts.sourceColumnsMissing = missing;
                return facts;
            },
            [this](const ResolveShelvesQuery& query, ShelfLayoutResolver::Answer answer) {
                queries.push_back(query);
                // Kept in the order of the requests: answers[0] belongs to the first resolveChart,
                // answers[1] to the second. Tests call them in either order.
                answers.push_back(std::move(answer));
            },
            [this](const ResolvedLayout& answer, const Chart&, const ExplorationChartStates& edit, const QString& name,
                ShelfLayoutResolver::Completion done) {
                applied.push_back(answer);
                appliedStates.push_back(edit);
                names.push_back(name);
                // Reports the edit as committed at once, so a true in a Calls list means that the
                // apply callback ran for that edit.
                done(true);
            });
    }

    ExplorationChartStates states;
    bool missing = false;
    std::unique_ptr<ShelfLayoutResolver> resolver;
    std::vector<ResolveShelvesQuery> queries;
    std::vector<ShelfLayoutResolver::Answer> answers;
    std::vector<ResolvedLayout> applied;
    std::vector<ExplorationChartStates> appliedStates;
    std::vector<QString> names;
};

// Collects completions in a list instead of a flag, so that a second call for the same edit would
// show. The returned function points back at this object, which must still exist when it is
// called.
struct Calls {
    std::vector<bool> answers;
    ShelfLayoutResolver::Completion completion()
    {
        return [this](bool committed) { answers.push_back(committed); };
    }
};

// Replies differ only in their column, which is how a test recognises the one that was applied.
ResolvedLayout groupedBy(const char* column)
{
    ResolvedLayout out;
    out.grouping.push_back(ResolvedGrouping {column, ItemOrigin::system});
    return out;
}

} // namespace

TEST(ShelfLayoutResolver, SendsTheFactsAndAppliesTheAnswerOrTheFallback)
{
    Fixture f;
    Calls calls;
    f.missing = true;
    f.resolver->resolveChart(Chart {}, f.states, "Bind Column", calls.completion());
    ASSERT_EQ(f.queries.size(), 1u);
    const ResolveShelvesQuery& query = f.queries[0];
    // The slots follow the shelves, bottom before left, so region is slot 0 and price slot 1.
    ASSERT_EQ(query.shelfSlots.size(), 2u);
    EXPECT_EQ(query.shelfSlots[0].column, "region");
    EXPECT_EQ(query.shelfSlots[0].kind, DataKind::categorical);
    EXPECT_EQ(query.shelfSlots[1].isInteger, true);
    EXPECT_EQ(query.rowCount, 100);
    EXPECT_FALSE(query.biMode) << "a missing source column turns BI mode off for the query";
    // The switch is turned off in the query alone; the edit's own layout keeps BI mode on.
    EXPECT_TRUE(f.states.shelfLayout.isBIModeEnabled);

    // The page answers from another thread; the answer applies on the main thread.
    std::thread([answer = f.answers[0]] { answer(groupedBy("region")); }).join();
    // The thread has been joined, so the reply was certainly given by now. That nothing is applied
    // yet shows it waits for the main thread's event loop.
    EXPECT_TRUE(f.applied.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(f.applied.size(), 1u);
    EXPECT_EQ(f.applied[0], groupedBy("region"));
    EXPECT_EQ(f.names[0], "Bind Column");
    EXPECT_EQ(f.appliedStates[0], f.states) << "the edit's states reach the apply half";

    f.resolver->resolveChart(Chart {}, f.states, "Clear Column", calls.completion());
    // A reply of nullopt does not cancel the edit: the fallback layout is applied in its place and
    // the completion still gets true.
    f.answers[1](std::nullopt);
    QCoreApplication::processEvents();
    ASSERT_EQ(f.applied.size(), 2u);
    EXPECT_EQ(f.applied[1], fallbackResolvedLayout());
    EXPECT_EQ(calls.answers, (std::vector<bool> {true, true}));
}

TEST(ShelfLayoutResolver, AnAnswerOvertakenByANewerResolutionIsDropped)
{
    Fixture f;
    Calls first, second;
    f.resolver->resolveChart(Chart {}, f.states, "One", first.completion());
    f.resolver->resolveChart(Chart {}, f.states, "Two", second.completion());
    // The newer request is answered first, so the older reply arrives when nothing else is
    // pending. It must still be dropped, or layout a would overwrite b.
    f.answers[1](groupedBy("b"));
    f.answers[0](groupedBy("a")); // the slow early answer arrives last
    QCoreApplication::processEvents();
    ASSERT_EQ(f.applied.size(), 1u);
    EXPECT_EQ(f.applied[0], groupedBy("b"));
    // The overtaken edit is not left hanging; its completion gets a single false.
    EXPECT_EQ(first.answers, std::vector<bool> {false});
    EXPECT_EQ(second.answers, std::vector<bool> {true});
}

TEST(ShelfLayoutResolver, PendingEditsAreToldFalseWhenTheResolverGoes)
{
    Fixture f;
    Calls calls;
    f.resolver->resolveChart(Chart {}, f.states, "One", calls.completion());
    // Destroys the resolver while its query is unanswered. The completion has been called by the
    // time reset returns, with no events processed in between.
    f.resolver.reset();
    EXPECT_EQ(calls.answers, std::vector<bool> {false});
    f.answers[0](groupedBy("a")); // a late answer reaches nothing
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.applied.empty());
    // Still one entry after the late reply, so the edit is not told twice.
    EXPECT_EQ(calls.answers.size(), 1u);
}

TEST(ShelfLayoutResolver, AResolverGoingWhileCountingRowsTellsTheEditFalse)
{
    // Declared outside the inner block because the resolver calls the completion as it is
    // destroyed at the end of that block.
    std::vector<bool> calls;
    {
        ShelfLayoutResolver resolver(
            [] {
                ShelfSourceFacts facts;
                facts.typeOf = [](const std::string&) { return std::optional<CastableType>(); };
                facts.distinctCountOf = [](const std::string&) { return std::optional<int64_t>(); };
                const auto flow = FlowDataFrame::make(Uuid::random(), "rows",
                    AnyFlowSource(UserProvidedQueryFlowSource("SELECT * FROM range(10)", {}, {})));
                static const auto engine = std::make_shared<const PreviewEngine>(EngineCacheFolders {"", ""});
                // No known row count is given, only an engine and a frame, so the resolver has to
                // count on a worker before it can send its query. That leaves the time in which it
                // is destroyed.
                facts.rowCount.engine = engine;
                facts.rowCount.frame = std::make_shared<const AnalysisFrame>(*flow);
                return facts;
            },
            [](const ResolveShelvesQuery&, ShelfLayoutResolver::Answer) { FAIL() << "asked after the resolver went"; },
            [](const ResolvedLayout&, const Chart&, const ExplorationChartStates&, const QString&,
                ShelfLayoutResolver::Completion) { });
        resolver.resolveChart(Chart {}, ExplorationChartStates {}, "Edit", [&](bool committed) { calls.push_back(committed); });
    }
    EXPECT_EQ(calls, std::vector<bool> {false});
    // Lets the worker finish, then delivers whatever it posted to the main thread. Only after both
    // steps does a count of one show that no second completion, and no query, came late.
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.size(), 1u);
}
