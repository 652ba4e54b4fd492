// Description requests and replies: the messages sent for a column and for
// a frame, the samples and the window of other columns, the cleaning of a
// reply, and a run's notices against a scripted client (a failing request,
// every request failing, a Cancel whose reply comes late: told in a run of
// missing descriptions, dropped in a one-column run).

#include "ScriptedIntelligenceClient.h"

#include "VornTrevani/DictionaryDiscovery/DictionaryDiscoveryService.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <gtest/gtest.h>


using namespace vorn;
using vorn::test::ScriptedClient;

namespace {

// The total of 3 counts city itself besides its two neighbours. The same values come back in the
// request text expected below.
ColumnDiscoveryTask cityTask()
{
    return {"city", "VARCHAR", {"Lyon", "Oslo"}, {"id", "qty"}, 3, "orders", 1200};
}

// Records what a service announces from the moment of construction, so it has to be made before
// the run starts. Earlier emissions are not seen, which is why tests with a second run on the same
// service make a new one for it.
struct RunNotices {
    explicit RunNotices(DictionaryDiscoveryService& service)
        : columns(&service, &DictionaryDiscoveryService::describedColumn)
        , datasets(&service, &DictionaryDiscoveryService::describedDataset)
        , finished(&service, &DictionaryDiscoveryService::finished)
        , failed(&service, &DictionaryDiscoveryService::failed)
        , requestFailed(&service, &DictionaryDiscoveryService::requestFailed)
    {
    }
    // Waits for whichever end comes first. A cancelled run announces neither, so a test of Cancel
    // has to wait for jobEnded instead.
    bool waitForEnd() { return test::processEventsUntil([&] { return finished.count() + failed.count() > 0; }); }

    test::SignalRecorder<QString, QString> columns;
    test::SignalRecorder<QString> datasets;
    test::SignalRecorder<> finished;
    test::SignalRecorder<QString> failed;
    // The column whose request failed, or nullopt for the frame's own request, followed by the
    // text that explains it.
    test::SignalRecorder<std::optional<QString>, QString> requestFailed;
};

} // namespace

TEST(DiscoveryRequests, AColumnRequestSaysTheFrameTheNeighboursAndTheSamples)
{
    const IntelligenceRequest request = columnRequest(cityTask());
    ASSERT_EQ(request.messages.size(), 2u);
    EXPECT_EQ(request.messages[0].role, IntelligenceRole::system());
    // Pins the length of the fixed instructions, so any edit that changes their length has to
    // change this number too. The same goes for the frame's instructions below.
    EXPECT_EQ(request.messages[0].content->size(), 1691u);
    EXPECT_EQ(request.messages[1].content,
        "Dataset: orders (1200 rows)\nOther columns: id, qty \xE2\x80\xA6 (3 total)\n\nColumn: \"city\"\nType: VARCHAR\nSample values: Lyon, Oslo");
    EXPECT_EQ(request.maxTokens, 1024);
    EXPECT_DOUBLE_EQ(request.temperature, 0.2);
    EXPECT_EQ(request.reasoning, false);
    EXPECT_FALSE(request.tools);
    EXPECT_FALSE(request.idToken);

    // A frame's request lists each column with its type and description, in place of samples and
    // neighbours.
    const IntelligenceRequest frame = datasetRequest({"orders", std::nullopt, {{"id", "INTEGER", "Unique ID."}, {"city", "VARCHAR", "Where."}}});
    EXPECT_EQ(frame.messages[0].content->size(), 1811u);
    EXPECT_EQ(frame.messages[1].content,
        "Dataset: orders (unknown rows)\n\nColumns:\n  \"id\" (INTEGER): Unique ID.\n  \"city\" (VARCHAR): Where.");
    // Zero rows is a known count and is written as such; only a missing count reads as unknown.
    // With no columns the heading still stands, with nothing under it.
    EXPECT_EQ(datasetRequest({"t", 0, {}}).messages[1].content, "Dataset: t (0 rows)\n\nColumns:\n");
}

TEST(DiscoveryRequests, SamplesAreDistinctAndANullCellDoesNotEndThem)
{
    // The two spellings of café differ in bytes: one has a single accented letter, the other an e
    // followed by a combining accent. They count as the same value, and the first spelling met is
    // kept.
    const std::vector<std::optional<std::string>> cells{"a", std::nullopt, "b", "a", "caf\xC3\xA9", "cafe\xCC\x81", "c"};
    EXPECT_EQ(distinctSamples(cells), (std::vector<std::string>{"a", "b", "caf\xC3\xA9", "c"}));
    // The limit counts distinct values kept, not cells read: the null between a and b does not use
    // up a place.
    EXPECT_EQ(distinctSamples(cells, 2), (std::vector<std::string>{"a", "b"}));
}

// With 40 names the window holds 30 others. For c20 that is 15 on each side, c5 to c35 without c20
// itself. At an edge the side that runs short is made up on the other: c0 gets c1 to c30, and c39
// gets c9 to c38.
TEST(DiscoveryRequests, TheWindowShiftsInwardsAtTheEdges)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("c" + std::to_string(i));
    const std::vector<std::string> first = columnWindow(names, "c0");
    EXPECT_EQ(first.size(), 30u);
    EXPECT_EQ(first.front(), "c1");
    EXPECT_EQ(first.back(), "c30");
    const std::vector<std::string> middle = columnWindow(names, "c20");
    EXPECT_EQ(middle.front(), "c5");
    EXPECT_EQ(middle.back(), "c35");
    const std::vector<std::string> last = columnWindow(names, "c39");
    EXPECT_EQ(last.front(), "c9");
    EXPECT_EQ(last.back(), "c38");
    // Fewer names than the window holds: all the others are returned, and the column itself is
    // still left out.
    EXPECT_EQ(columnWindow({"a", "b"}, "a"), (std::vector<std::string>{"b"}));
}

// One reply as the model gives it and the description expected from it. Either may be nullopt: no
// content at all, or nothing left after cleaning.
struct CleaningCase {
    const char* label;
    std::optional<std::string> content;
    std::optional<std::string> cleaned;
};

class Cleaning : public ::testing::TestWithParam<CleaningCase> {};

TEST_P(Cleaning, KeepsOnlyTheDescription)
{
    EXPECT_EQ(cleanedDescription(GetParam().content), GetParam().cleaned);
}

// An unclosed think tag drops all that follows it, and a closing tag without an opening one drops
// all that precedes it. Of an escape sequence just the control byte goes, so the printable "[31m"
// stays. A reply with nothing but thinking gives nullopt, not an empty text. The labels become
// part of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(DiscoveryRequests, Cleaning,
    ::testing::Values(CleaningCase{"Plain", "  Unique ID for the order.\n", "Unique ID for the order."},
        CleaningCase{"ThinkOnOneLine", "<think>hm</think>City of delivery.", "City of delivery."},
        CleaningCase{"ThinkOverLines", "<think>first\nsecond\n</think>\nCity of delivery.", "City of delivery."},
        CleaningCase{"ThinkLeftOpen", "City of delivery.<think>and then", "City of delivery."},
        CleaningCase{"ClosingWithoutOpening", "reasoning…</think> City.", "City."},
        CleaningCase{"ControlCharacters", "City\x1B[31m of\x07 delivery.", "City[31m of delivery."},
        CleaningCase{"OnlyThinking", "<think>nothing</think>  ", std::nullopt},
        CleaningCase{"NoContent", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<CleaningCase>& row) { return std::string(row.param.label); });

TEST(DiscoveryRequests, ALongReplyIsCutAtACharacter)
{
    // The two-byte é straddles the limit: its first byte is the last one that would fit. Cutting
    // at the limit would leave half a character, so the whole of it goes and the result is one
    // byte shorter than the limit.
    const std::string reply = std::string(discoveryDescriptionLimit - 1, 'a') + "\xC3\xA9" + "tail";
    const std::optional<std::string> cleaned = cleanedDescription(reply);
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->size(), discoveryDescriptionLimit - 1);
}

TEST(DictionaryDiscoveryService, AFrameRunDescribesEachColumnThenTheFrameFromThem)
{
    auto client = std::make_shared<ScriptedClient>();
    // The nullopt in the middle makes the second request, the one for city, fail. The third reply
    // is then left for the frame, which shows that one failure does not stop the run.
    client->replies = {"Unique ID.", std::nullopt, "<think>x</think>Order lines."};
    DictionaryDiscoveryService service(std::make_shared<IntelligenceOrchestrator>(IntelligenceLocalityRoute::local, client, nullptr));
    RunNotices run(service);
    DiscoveryPlan plan{"orders", 1200, {{"id", "INTEGER", {}, {"city"}, 2, "orders", 1200}, cityTask()}, true};
    const test::CapturedMessages logged;
    service.generateDescriptions(plan);
    ASSERT_TRUE(run.waitForEnd());
    // One failed request among three still ends in finished; failed is for a run in which no
    // request was answered.
    EXPECT_EQ(run.finished.count(), 1);
    ASSERT_EQ(run.columns.count(), 1);
    EXPECT_EQ(std::get<0>(run.columns.emissions().at(0)), QStringLiteral("id"));
    EXPECT_EQ(std::get<1>(run.columns.emissions().at(0)), QStringLiteral("Unique ID."));
    ASSERT_EQ(run.datasets.count(), 1);
    EXPECT_EQ(std::get<0>(run.datasets.emissions().at(0)), QStringLiteral("Order lines."));
    // The frame's request lists the column described in this run.
    ASSERT_EQ(client->requests.size(), 3u);
    EXPECT_NE(client->requests[2].messages[1].content->find("\"id\" (INTEGER): Unique ID."), std::string::npos);
}

TEST(DictionaryDiscoveryService, ARunWhoseEveryRequestFailedEndsFailed)
{
    auto client = std::make_shared<ScriptedClient>();
    DictionaryDiscoveryService service(std::make_shared<IntelligenceOrchestrator>(IntelligenceLocalityRoute::local, client, nullptr));
    RunNotices run(service);
    const test::CapturedMessages logged;
    // No reply is scripted, so the column's request and the frame's both fail.
    service.generateDescriptions(DiscoveryPlan{"orders", 1, {cityTask()}, true});
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_EQ(run.failed.count(), 1);
    EXPECT_EQ(run.finished.count(), 0);

    // Nothing to do, or no columns: it ends at once, and no request is sent.
    client->requests.clear();
    // A new recorder is needed: the first has already counted a failure, so its wait would return
    // at once. A run with nothing to do counts as finished, not as failed.
    RunNotices nothing(service);
    service.generateDescriptions(DiscoveryPlan{"orders", 1, {}, false});
    ASSERT_TRUE(nothing.waitForEnd());
    EXPECT_EQ(nothing.finished.count(), 1);
    EXPECT_TRUE(client->requests.empty());
}

// A request the on-device model cannot take says why and what to do: its
// column's failure as the run goes on, and the run's end with the last one.
TEST(DictionaryDiscoveryService, AFailureSaysWhyAndWhatToDo)
{
    auto client = std::make_shared<ScriptedClient>();
    // The client gives this error for each request without a reply, so the column and the frame
    // fail for the same reason.
    client->failure = IntelligenceError::contextTooSmall("The conversation needs 1929 tokens; the model's context holds 256.");
    const test::CapturedMessages logged;
    DictionaryDiscoveryService service(std::make_shared<IntelligenceOrchestrator>(IntelligenceLocalityRoute::local, client, nullptr));
    RunNotices run(service);
    service.generateDescriptions(DiscoveryPlan{"orders", 1, {cityTask()}, true});
    ASSERT_TRUE(run.waitForEnd());
    ASSERT_EQ(run.failed.count(), 1);
    // The text joins the error's own message with advice on what to do, and both parts are
    // checked.
    const QString reason = std::get<0>(run.failed.last());
    EXPECT_TRUE(reason.contains("The conversation needs 1929 tokens; the model's context holds 256.")) << reason.toStdString();
    EXPECT_TRUE(reason.contains("choose Cloud in Settings")) << "what to do: " << reason.toStdString();
    ASSERT_EQ(run.requestFailed.count(), 2) << "the column's and the frame's";
    EXPECT_EQ(std::get<0>(run.requestFailed.emissions().at(0)), std::optional<QString>("city"));
    EXPECT_EQ(std::get<0>(run.requestFailed.emissions().at(1)), std::nullopt);

    // One column answered, one not: the run finishes, the failed one is named.
    client->failure = IntelligenceError::of(IntelligenceError::Kind::xpcConnectionInterrupted);
    // Used in plan order: id gets its text, and city gets the error set above. The plan asks for
    // no frame description, so these are the only two requests.
    client->replies = {std::string("Unique ID."), std::nullopt};
    RunNotices partial(service);
    ColumnDiscoveryTask id = cityTask();
    id.columnName = "id";
    service.generateDescriptions(DiscoveryPlan{"orders", 1, {id, cityTask()}, false});
    ASSERT_TRUE(partial.waitForEnd());
    EXPECT_EQ(partial.finished.count(), 1);
    ASSERT_EQ(partial.requestFailed.count(), 1);
    EXPECT_EQ(std::get<0>(partial.requestFailed.last()), std::optional<QString>("city"));
    EXPECT_TRUE(std::get<1>(partial.requestFailed.last()).contains("Try again")) << "what to do";
}

// After Cancel the service says nothing of the run's end (the canceller
// ends it); a reply that crossed the Cancel is told only in a run of
// missing descriptions, whose next request is not sent.
TEST(DictionaryDiscoveryService, AReplyAfterCancelIsToldOnlyInAMissingRun)
{
    for (const bool missingRun : {true, false}) {
        SCOPED_TRACE(missingRun ? "missing descriptions" : "one column");
        // A new client and service for each kind of run, so that neither counts nor leftover
        // replies carry over from one to the other.
        auto client = std::make_shared<ScriptedClient>();
        client->replies = {"Late but written.", "Never asked."};
        client->held = true;
        client->releaseLate = true;
        DictionaryDiscoveryService service(std::make_shared<IntelligenceOrchestrator>(IntelligenceLocalityRoute::local, client, nullptr));
        RunNotices run(service);
        // Cancel brings neither finished nor failed, so this is the signal that shows the job is
        // over.
        test::SignalRecorder<> ended(&service, &DictionaryDiscoveryService::jobEnded);
        ColumnDiscoveryTask id = cityTask();
        id.columnName = "id";
        // This plan would take three requests, two columns and the frame. Just the first may go
        // out, so "Never asked." has to stay unused.
        if (missingRun)
            service.generateDescriptions(DiscoveryPlan{"orders", 1, {cityTask(), id}, true});
        else
            service.describeColumn(cityTask());
        // Cancel has to come while the request is inside the client; earlier than that there would
        // be no reply to cross it.
        ASSERT_TRUE(test::processEventsUntil([&] { return client->waiting.load(); }));
        service.cancel();
        ASSERT_TRUE(test::processEventsUntil([&] { return ended.count() > 0; }));
        // Lets notices that are still queued arrive, so that the zero counts below mean something.
        test::processEventsFor(50);
        EXPECT_EQ(run.columns.count(), missingRun ? 1 : 0);
        // A failed expectation does not end the test, so the count is checked again before last()
        // is called on what may be an empty recorder.
        if (missingRun && run.columns.count() == 1)
            EXPECT_EQ(run.columns.last(), std::tuple(QStringLiteral("city"), QStringLiteral("Late but written.")));
        EXPECT_EQ(client->requests.size(), 1u) << "no request after Cancel";
        EXPECT_EQ(run.datasets.count(), 0);
        EXPECT_EQ(run.finished.count(), 0);
        EXPECT_EQ(run.failed.count(), 0);
        EXPECT_FALSE(service.isRunning());
    }
}

// With the hybrid route and no clients the run still has to end with a failed notice. A caller
// waiting for the end would otherwise wait in vain.
TEST(DictionaryDiscoveryService, TheHybridRouteCannotStart)
{
    DictionaryDiscoveryService service(std::make_shared<IntelligenceOrchestrator>(IntelligenceLocalityRoute::hybrid, nullptr, nullptr));
    RunNotices run(service);
    service.describeColumn(cityTask());
    ASSERT_TRUE(run.waitForEnd());
    ASSERT_EQ(run.failed.count(), 1);
    EXPECT_TRUE(std::get<0>(run.failed.last()).contains("Settings")) << "it says where to choose another";
}
