/*
 * Drives a real AnalyticsClient against a local fake HTTP server and checks what arrives, when,
 * and what stays queued. Most tests depend on two triggers: three events fill a batch and leave at
 * once, while fewer wait for the flush interval. A long interval therefore isolates the first
 * trigger and a short one the second. Further tests cover the super properties, the configuration
 * rules and the launch report.
 */
#include "VornTrevani/Analytics/AnalyticsClient.h"
#include "VornTrevani/Analytics/AnalyticsSuperProperties.h"
#include "VornTrevani/Analytics/SystemInformationReport.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/TestSupport/FakeHttpServer.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace std::chrono_literals;
using test::FakeHttpServer;

// A body that is not the expected JSON gives an empty array, so the size checks in the tests fail
// instead of crashing.
QJsonArray batchOf(const FakeHttpServer::Request& request)
{
    return QJsonDocument::fromJson(request.body).object().value("batch").toArray();
}

// The default of 10 s keeps the timer out of the way, so that a batch leaves because it is full.
// The host has a path, which lets the tests see that it is kept.
std::unique_ptr<AnalyticsClient> clientFor(const FakeHttpServer& server, std::chrono::milliseconds interval = 10s)
{
    return std::make_unique<AnalyticsClient>(AnalyticsConfiguration{server.url("/ingest"), "key-1"},
                                             QJsonObject{{"platform", "linux"}, {"surface", "app"}}, nullptr,
                                             nullptr, interval);
}

TEST(AnalyticsClientTest, ThreeEventsGoAsOneJsonPostWithTheSuperProperties)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.isListening());
    auto client = clientFor(server);
    client->trackEvent("Opened", {{"rows", 3}});
    client->trackScreen("Onboarding Screen");
    // Two events do not fill a batch and the timer is still seconds away, so nothing may have been
    // sent.
    EXPECT_TRUE(server.requests().isEmpty());
    // The third event fills the batch. The client lives on this thread, so the request is posted
    // within this very call.
    client->trackEvent("Closed");

    const auto& requests = server.requests(1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    // "/ingest" comes from the configured host and "batch/" is appended by the client.
    EXPECT_EQ(requests[0].path, "/ingest/batch/");
    EXPECT_EQ(requests[0].headers.value("content-type").toString(), "application/json");
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
    EXPECT_EQ(body.value("api_key").toString(), "key-1");
    const QJsonArray batch = body.value("batch").toArray();
    ASSERT_EQ(batch.size(), 3);
    const QJsonObject first = batch.at(0).toObject();
    EXPECT_EQ(first.value("event").toString(), "Opened");
    // The event's own "rows" and the client's "surface" have to end up in the same object.
    EXPECT_EQ(first.value("properties").toObject().value("rows").toInt(), 3);
    EXPECT_EQ(first.value("properties").toObject().value("surface").toString(), "app");
    EXPECT_EQ(first.value("distinct_id").toString(), client->distinctId());
    EXPECT_EQ(batch.at(1).toObject().value("properties").toObject().value("$screen_name").toString(),
              "Onboarding Screen");
    // Events leave the queue when the batch is taken, not when the answer arrives.
    EXPECT_EQ(client->queuedCount(), 0);
}

// One build identity and the complete object it must give; comparing whole objects also catches a
// property added by mistake.
struct SuperPropertiesCase {
    AnalyticsSurface surface;
    AnalyticsBuildIdentity identity;
    QJsonObject expected;
};

class AnalyticsSuperPropertiesTest : public ::testing::TestWithParam<SuperPropertiesCase> {};

TEST_P(AnalyticsSuperPropertiesTest, NameTheProcessAndItsBuild)
{
    EXPECT_EQ(analyticsSuperProperties(GetParam().surface, GetParam().identity), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Builds, AnalyticsSuperPropertiesTest,
    ::testing::Values(
        SuperPropertiesCase{AnalyticsSurface::app, {"1.4", "812", "vorn-trevani"},
            QJsonObject{{"platform", "linux"}, {"surface", "app"}, {"environment", "production"},
                {"build_type", "release"}, {"app_version", "1.4"}, {"app_build", "812"},
                {"bundle_identifier", "vorn-trevani"}}},
        SuperPropertiesCase{AnalyticsSurface::fileProvider, {},
            QJsonObject{{"platform", "linux"}, {"surface", "file_provider"}, {"environment", "production"},
                {"build_type", "release"}, {"app_version", "unknown"}, {"app_build", "unknown"},
                {"bundle_identifier", "unknown"}}}));

// A single event does not fill a batch, so only the timer can send it: still absent after 50 ms,
// sent once the 200 ms are over.
TEST(AnalyticsClientTest, AFewEventsLeaveAfterTheInterval)
{
    FakeHttpServer server;
    auto client = clientFor(server, 200ms);
    client->trackEvent("Only");
    test::processEventsFor(50);
    EXPECT_TRUE(server.requests().isEmpty());
    ASSERT_EQ(server.requests(1).size(), 1);
    EXPECT_EQ(batchOf(server.requests()[0]).size(), 1);
}

TEST(AnalyticsClientTest, EventsFromAnotherThreadAreQueued)
{
    FakeHttpServer server;
    auto client = clientFor(server);
    // The worker only queues the events. Its requests to send are posted to this thread and wait
    // here until events are processed.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int i = 0; i < 3; ++i)
            client->trackEvent("From a work queue");
    }));
    worker->start();
    // wait() blocks without running this thread's event loop, so all three events are queued
    // before the first posted call looks at the queue. That is why one batch of three is expected.
    worker->wait();
    ASSERT_EQ(server.requests(1).size(), 1);
    EXPECT_EQ(batchOf(server.requests()[0]).size(), 3);
}

// A 503 is worth retrying, so the batch returns to the queue and goes out again after the 100 ms
// interval.
TEST(AnalyticsClientTest, AServerFailureKeepsTheEventsForTheNextRound)
{
    FakeHttpServer server({"503", "200"});
    auto client = clientFor(server, 100ms);
    for (int i = 0; i < 3; ++i)
        client->trackEvent(QStringLiteral("E%1").arg(i));
    const auto& requests = server.requests(2);
    ASSERT_EQ(requests.size(), 2);
    // Equality covers ids and timestamps too: a retry must send the events as they were first
    // queued, in the same order.
    EXPECT_EQ(batchOf(requests[1]), batchOf(requests[0]));
    EXPECT_EQ(client->queuedCount(), 0);
}

// Neither answer is retried, so the batch is given up and the queue stays empty. The second
// scripted answer is there to serve a repeat, should one wrongly be sent.
TEST(AnalyticsClientTest, AClientErrorOrARedirectEndsTheBatch)
{
    for (const QString& answer : {QStringLiteral("400"), QStringLiteral("302")}) {
        FakeHttpServer server({answer, "200"});
        auto client = clientFor(server, 100ms);
        test::SignalRecorder<int, bool> finished(client.get(), &AnalyticsClient::batchFinished);
        for (int i = 0; i < 3; ++i)
            client->trackEvent("E");
        ASSERT_TRUE(test::processEventsUntil([&] { return finished.count() == 1; })) << answer.toStdString();
        // Three flush intervals, long enough for a retry to show itself.
        test::processEventsFor(300);
        // The redirect is not followed: nothing reached /redirected, nothing was sent again.
        ASSERT_EQ(server.requests().size(), 1) << answer.toStdString();
        EXPECT_EQ(server.requests()[0].path, "/ingest/batch/");
        EXPECT_EQ(client->queuedCount(), 0);
    }
}

TEST(AnalyticsClientTest, OptingOutDropsTheQueueAndSendsNothing)
{
    FakeHttpServer server;
    auto client = clientFor(server, 100ms);
    // One event only starts the timer, so opting out has to clear a queue that is waiting to be
    // sent.
    client->trackEvent("Queued before");
    client->setSharingEnabled(false);
    EXPECT_EQ(client->queuedCount(), 0);
    for (int i = 0; i < 5; ++i)
        client->trackEvent("While off");
    // Runs past the 100 ms the first event had been waiting for, and so also covers a timer that
    // was not stopped.
    test::processEventsFor(300);
    EXPECT_TRUE(server.requests().isEmpty());

    client->setSharingEnabled(true);
    for (int i = 0; i < 3; ++i)
        client->trackEvent("Back on");
    ASSERT_EQ(server.requests(1).size(), 1);
    // The first event after opting in again must be a new one; nothing tracked before or during
    // the pause may appear.
    EXPECT_EQ(batchOf(server.requests()[0]).at(0).toObject().value("event").toString(), "Back on");
}

// Without a configuration events are discarded before they reach the queue, so even an explicit
// flush() has nothing to post.
TEST(AnalyticsClientTest, UnconfiguredSendsNothing)
{
    FakeHttpServer server;
    AnalyticsClient client(std::nullopt, {});
    for (int i = 0; i < 10; ++i)
        client.trackEvent("Nowhere");
    client.flush();
    test::processEventsFor(200);
    EXPECT_EQ(client.queuedCount(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(AnalyticsClientTest, TheQueueHoldsAtMostAThousand)
{
    // Nothing listens: every batch fails and comes back.
    AnalyticsClient client(AnalyticsConfiguration{QUrl("http://127.0.0.1:9"), "k"}, {}, nullptr, nullptr, 1h);
    client.setSharingEnabled(true);
    // Queued from a worker so that no batch leaves in between.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // Goes over the limit in one run. Each event is trimmed as it is queued, so the oldest are
        // dropped along the way and the count ends exactly at the capacity.
        for (int i = 0; i < 1200; ++i)
            client.trackEvent(QStringLiteral("E%1").arg(i));
    }));
    worker->start();
    worker->wait();
    EXPECT_EQ(client.queuedCount(), AnalyticsClient::queueCapacity);
}

// Follows one client from anonymous use through sign-in to sign-out. The three events queued on
// the way fill one batch, which then shows the id each was given.
TEST(AnalyticsClientTest, TheDistinctIdIsOpaqueAndSignOutStartsANewOne)
{
    FakeHttpServer server;
    auto client = clientFor(server);
    const QString anonymous = client->distinctId();
    EXPECT_FALSE(anonymous.isEmpty());

    const QString signedIn = AnalyticsClient::opaqueDistinctId("user-42");
    // The same user must get the same id each time, or the events of two sessions could not be
    // joined.
    EXPECT_EQ(signedIn, AnalyticsClient::opaqueDistinctId("user-42"));
    EXPECT_FALSE(signedIn.contains("user-42"));
    client->identifyUser(signedIn, {{"name", "Ada"}});
    EXPECT_EQ(client->distinctId(), signedIn);
    client->trackEvent("After");
    client->reset();
    EXPECT_NE(client->distinctId(), signedIn);
    // Signing out must not return to the earlier anonymous id, which "$identify" has already tied
    // to the user.
    EXPECT_NE(client->distinctId(), anonymous);
    client->trackEvent("Signed out");

    const QJsonArray batch = batchOf(server.requests(1).at(0));
    ASSERT_EQ(batch.size(), 3);
    EXPECT_EQ(batch.at(0).toObject().value("event").toString(), "$identify");
    // The event that announces the sign-in names the id used before it, which links the two.
    EXPECT_EQ(batch.at(0).toObject().value("properties").toObject().value("$anon_distinct_id").toString(), anonymous);
    EXPECT_EQ(batch.at(1).toObject().value("distinct_id").toString(), signedIn);
    // The two later events differ in their ids although they left together, because the id is
    // fixed at queueing.
    EXPECT_EQ(batch.at(2).toObject().value("distinct_id").toString(), client->distinctId());
}

// An empty host or key stands for a setting that is absent.
struct ConfigurationCase {
    const char* name;
    const char* host;
    const char* key;
    bool configured;
};

class AnalyticsConfigurationTest : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(AnalyticsConfigurationTest, NeedsAKeyAndASafeHost)
{
    // Each case writes its own settings file in a temporary folder, so no case sees another's
    // values.
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    // Tests for the first character: an empty string leaves the setting unwritten rather than
    // written as empty.
    if (*GetParam().host)
        settings.setValue("BuildEnvironment/POSTHOG_HOST", GetParam().host);
    if (*GetParam().key)
        settings.setValue("BuildEnvironment/POSTHOG_KEY", GetParam().key);
    const auto configuration = AnalyticsConfiguration::fromEnvironment(BuildEnvironment(settings));
    EXPECT_EQ(configuration.has_value(), GetParam().configured);
}

// Plain HTTP is accepted for the loopback address and refused for another host; a file URL is
// refused although it is valid. The last argument names each test after its row.
INSTANTIATE_TEST_SUITE_P(Settings, AnalyticsConfigurationTest,
                         ::testing::Values(ConfigurationCase{"Https", "https://events.example", "k", true},
                                           ConfigurationCase{"LoopbackHttp", "http://127.0.0.1:8000", "k", true},
                                           ConfigurationCase{"PlainHttpElsewhere", "http://events.example", "k", false},
                                           ConfigurationCase{"FileUrl", "file:///tmp/events", "k", false},
                                           ConfigurationCase{"NoHost", "", "k", false},
                                           ConfigurationCase{"NoKey", "https://events.example", "", false},
                                           ConfigurationCase{"Nothing", "", "", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SystemInformationReportTest, SendsTheMachinesFactsAsOneEvent)
{
    FakeHttpServer server;
    // The report is a single event, so it leaves by the timer; a short interval keeps the test
    // quick.
    auto client = clientFor(server, 100ms);
    QStringList reported;
    // The callback writes to a local list by reference, which works because the test waits for the
    // event before the list goes away.
    startSystemInformationReport(*client, {DisplayInfo{1280, 800, 2.0, true}},
                                 [&](const QString& message) { reported.append(message); });
    ASSERT_EQ(server.requests(1).size(), 1);
    const QJsonObject event = batchOf(server.requests()[0]).at(0).toObject();
    EXPECT_EQ(event.value("event").toString(), "System Information");
    const QJsonObject properties = event.value("properties").toObject();
    // The processor facts come from the machine running the test, so only a lower bound can be
    // checked; the display is the one passed in.
    EXPECT_GE(properties.value("cpu").toObject().value("totalCores").toInt(), 1);
    EXPECT_EQ(properties.value("displays").toArray().at(0).toObject().value("width").toInt(), 1280);
    EXPECT_EQ(properties.value("platform").toString(), "linux");
    // The callback is for failures only, so it must stay silent when the event was sent.
    EXPECT_TRUE(reported.isEmpty());
}

} // namespace
} // namespace vorn
