/*
 * Checks a DynamicFrame's stored state and its change signals, without building a data frame from
 * it. One table pairs each observable property with a subscriber, a setter and a reader that turn
 * its values into text, so a single loop can run the same checks on properties of different types.
 * For each row the loop makes a new frame, records what objectWillChange and the property's own
 * subscription deliver, then releases both connections. The other tests cover the initial values
 * and two setters, resolveBase and setFrameResolver, that change the frame silently.
 */
#include "DynamicFrameTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vorn;
using namespace vorn::testing;

// The expected values are what a caller gets before any setter runs: an absent query rather than
// an empty string, four empty shaping lists, a limit of 50000 and no resolver.
TEST(DynamicFrame, MakeStartsWithoutQueryOrShapingAndTheDefaultLimit)
{
    const auto base = localFrame("/data/sales.csv", "Sales");
    const Uuid id = Uuid::random();
    const auto frame = DynamicFrame::make(id, "Revenue by region", base);

    EXPECT_EQ(frame->id(), id);
    EXPECT_EQ(frame->name(), "Revenue by region");
    EXPECT_EQ(frame->baseFrame(), base);
    EXPECT_EQ(frame->baseFrameId(), base->id());
    EXPECT_TRUE(frame->isBaseResolved());
    EXPECT_FALSE(frame->query().has_value());
    EXPECT_TRUE(frame->groupingColumns().empty());
    EXPECT_TRUE(frame->groupingAggregates().empty());
    EXPECT_TRUE(frame->filterRules().empty());
    EXPECT_TRUE(frame->sortDescriptors().empty());
    EXPECT_EQ(frame->limit(), 50000);
    EXPECT_FALSE(frame->frameResolver());

    // A frame can't be made without a base: make throws on null instead of returning a frame whose
    // base is unresolved.
    EXPECT_THROW(DynamicFrame::make(id, "No base", nullptr), std::invalid_argument);
}

namespace {

// One observable property: how to follow it, change it and read it as text.
struct ObservedProperty {
    std::string name;
    // Releasing the returned Connection ends the subscription. The callback holds the log by
    // reference, so the log must outlive the connection.
    std::function<Connection(DynamicFrame&, std::vector<std::string>&)> subscribe;
    // Must set a value whose text differs from the initial one, or the loop's ASSERT_NE stops the
    // test.
    std::function<void(DynamicFrame&)> change;
    // Must format a value just as subscribe does, because the loop compares the two texts
    // directly.
    std::function<std::string(const DynamicFrame&)> current;
};

// Joins with commas: {"region", "year"} gives "region,year". An empty list gives "", which a
// subscriber still logs as one entry.
std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ",") + item;
    return out;
}

std::vector<ObservedProperty> observedProperties()
{
    return {
        {"name",
            [](DynamicFrame& f, auto& log) { return f.subscribeName([&log](const auto& v) { log.push_back(v); }); },
            [](DynamicFrame& f) { f.setName("Renamed"); }, [](const DynamicFrame& f) { return f.name(); }},
        {"query",
            [](DynamicFrame& f, auto& log) {
                return f.subscribeQuery([&log](const auto& v) { log.push_back(v.value_or("<none>")); });
            },
            [](DynamicFrame& f) { f.setQuery("SELECT 1"); },
            [](const DynamicFrame& f) { return f.query().value_or("<none>"); }},
        {"groupingColumns",
            [](DynamicFrame& f, auto& log) {
                return f.subscribeGroupingColumns([&log](const auto& v) { log.push_back(joined(v)); });
            },
            [](DynamicFrame& f) { f.setGroupingColumns({"region", "year"}); },
            [](const DynamicFrame& f) { return joined(f.groupingColumns()); }},
        {"groupingAggregates",
            [](DynamicFrame& f, auto& log) {
                return f.subscribeGroupingAggregates([&log](const auto& v) {
                    std::vector<std::string> ids;
                    for (const auto& item : v)
                        ids.push_back(item.id());
                    log.push_back(joined(ids));
                });
            },
            [](DynamicFrame& f) { f.setGroupingAggregates({{"price", AggregationType::Sum}}); },
            [](const DynamicFrame& f) {
                std::vector<std::string> ids;
                for (const auto& item : f.groupingAggregates())
                    ids.push_back(item.id());
                return joined(ids);
            }},
        {"filterRules",
            [](DynamicFrame& f, auto& log) {
                return f.subscribeFilterRules([&log](const auto& v) { log.push_back(summaryClause(v)); });
            },
            [](DynamicFrame& f) {
                f.setFilterRules({FilterRule{"region", ComparisonOperator::EQUALS, {AnyDatabaseValue("EU")}}});
            },
            [](const DynamicFrame& f) { return summaryClause(f.filterRules()); }},
        {"sortDescriptors",
            [](DynamicFrame& f, auto& log) {
                return f.subscribeSortDescriptors([&log](const auto& v) {
                    // Each key becomes its column, a colon and the name of its order, so a change
                    // of direction alone would also show.
                    std::vector<std::string> keys;
                    for (const auto& key : v)
                        keys.push_back(key.column + ":" + std::string(caseName(key.order)));
                    log.push_back(joined(keys));
                });
            },
            [](DynamicFrame& f) { f.setSortDescriptors({{"price", SortOrder::reverse}}); },
            [](const DynamicFrame& f) {
                std::vector<std::string> keys;
                for (const auto& key : f.sortDescriptors())
                    keys.push_back(key.column + ":" + std::string(caseName(key.order)));
                return joined(keys);
            }},
        {"limit",
            [](DynamicFrame& f, auto& log) {
                return f.subscribeLimit([&log](const auto& v) { log.push_back(std::to_string(v)); });
            },
            [](DynamicFrame& f) { f.setLimit(100); }, [](const DynamicFrame& f) { return std::to_string(f.limit()); }},
    };
}

} // namespace

TEST(DynamicFrame, EveryObservablePropertyAnnouncesItsChangeFirstAndStreamsItsValues)
{
    for (const auto& property : observedProperties()) {
        SCOPED_TRACE(property.name);
        const auto frame = DynamicFrame::make(Uuid::random(), "Chart data", localFrame("/data/sales.csv", "Sales"));
        const std::string before = property.current(*frame);

        std::vector<std::string> seenAtWillChange;
        // The callback reads the property back from the frame while it runs, so it logs the value
        // in force at the time of the signal. For limit, setLimit(100) must log "50000" here;
        // "100" would mean that the signal came after the assignment.
        Connection willChange = frame->objectWillChange.connect(
            [&] { seenAtWillChange.push_back(property.current(*frame)); });
        std::vector<std::string> stream;
        Connection values = property.subscribe(*frame, stream);

        property.change(*frame);
        const std::string after = property.current(*frame);
        ASSERT_NE(after, before);
        EXPECT_EQ(seenAtWillChange, std::vector<std::string>{before}) << "told before the value changes";
        EXPECT_EQ(stream, (std::vector<std::string>{before, after})) << "current value, then each new one";

        // Both connections are released before the property is set again, so the stream must stay
        // at the two entries from the first change.
        values.reset();
        willChange.reset();
        property.change(*frame);
        EXPECT_EQ(stream.size(), 2u) << "a released subscription hears nothing more";
    }
}

TEST(DynamicFrame, BaseFrameAndResolverChangesAreNotAnnounced)
{
    const auto frame = DynamicFrame::make(Uuid::random(), "Chart data", localFrame("/data/sales.csv", "Sales"));
    const Uuid baseId = frame->baseFrameId();
    int announcements = 0;
    Connection willChange = frame->objectWillChange.connect([&] { ++announcements; });

    const auto other = localFrame("/data/other.csv", "Sales");
    frame->resolveBase(other);
    EXPECT_EQ(frame->baseFrame(), other);
    EXPECT_EQ(frame->baseFrameId(), baseId) << "the base id is fixed; the new frame's id is not checked";

    // A resolver that returns null still counts as set: the check below looks at the function
    // object, not at what it finds.
    frame->setFrameResolver([](const Uuid&) { return FlowDataFramePtr(); });
    EXPECT_TRUE(frame->frameResolver());
    // Still zero after both resolveBase and setFrameResolver, so a listener on objectWillChange
    // doesn't learn of either.
    EXPECT_EQ(announcements, 0);

    frame->resolveBase(nullptr);
    EXPECT_EQ(frame->baseFrame(), other) << "a null frame is ignored";
}
