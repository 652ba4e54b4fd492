// Which client a feature gets: the provider's routes from the stored choice
// and the installed model, the orchestrator's hand-over to one client, and
// stops that end only the asking feature's calls.

#include "VornTrevani/Accounts/KeyringBackend.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace vorn;

namespace {

// Checks which client a feature is given and what the user is told when none can answer. The
// fixture sets up settings, a model store and a keyring that live only for one test, and builds a
// provider over them on first use. Tests write settings or install a model file, then ask the
// provider for routes, reasons, clients or credentials. Two table-driven suites cover the
// combinations of stored route, model and endpoint. The last tests leave the provider out and
// drive orchestrators over scripted clients, with threads where a call has to be caught while it
// runs.
constexpr const char* modelChecksum = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// A client that answers at once, or, while `holding`, waits for its call's stop.
class ScriptedClient final : public IntelligenceClient {
public:
    // Counts warm-ups, prefills and generations together, so a total of zero shows that no method
    // doing work was reached. The counters are atomic because worker threads change them while the
    // test thread reads them.
    std::atomic<int> calls{0};
    std::atomic<bool> holding{false};
    std::atomic<int> waiting{0};

    [[nodiscard]] bool isReady() const override { return true; }
    IntelligenceStatus warmup(const IntelligenceStop&) override
    {
        ++calls;
        return IntelligenceDone{};
    }
    IntelligenceStatus prefill(const IntelligenceRequest&, const IntelligenceStop&) override
    {
        ++calls;
        return IntelligenceDone{};
    }
    IntelligenceResult<IntelligenceResponse> generate(const IntelligenceRequest&, const IntelligenceStop& stop) override
    {
        ++calls;
        // Read once on entry: clearing `holding` later does not release a call already in the
        // loop. Only that call's own stop does, so a held call needs a stop that is not null.
        if (holding) {
            ++waiting;
            while (!stop->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Lowered before the answer is returned, so once a held call's thread is joined
            // `waiting` no longer includes it.
            --waiting;
            return IntelligenceError::of(IntelligenceError::Kind::cancelled);
        }
        IntelligenceResponse response;
        response.content = "done";
        return response;
    }
};

// A keyring in memory, keyed by service and account. Tests may fill `items` directly instead of
// going through write().
class MemoryKeyring final : public KeyringBackend {
public:
    std::map<std::pair<std::string, std::string>, std::string> items;
    KeyringAnswer read(const KeyringItem& item) override
    {
        const auto found = items.find({item.service, item.account});
        // A missing item is answered with no value, and the second member is left at its default
        // just as it is for a hit.
        return {found == items.end() ? std::nullopt : std::optional(found->second), {}};
    }
    // Replaces an existing entry of the same service and account; the unnamed middle argument is
    // ignored.
    std::string write(const KeyringItem& item, const std::string&, const std::string& value) override
    {
        items[{item.service, item.account}] = value;
        return {};
    }
    std::string remove(const KeyringItem& item) override
    {
        // Erasing an item that is not there does nothing, and the answer is the same as for one
        // that was removed.
        items.erase({item.service, item.account});
        return {};
    }
};

class ProviderTest : public ::testing::Test {
protected:
    // The settings file and the model folder both lie under m_folder, so each test starts with no
    // stored route, no configured model and nothing installed.
    ProviderTest()
        : m_settings(m_folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , m_environment(m_settings)
        , m_store(m_folder.filePath(QStringLiteral("Models")))
    {
    }

    // Built on the first call, so a test can write settings or install a model beforehand. Later
    // calls return the same object, which is what lets tests change a setting and watch the same
    // provider respond.
    IntelligenceProvider& provider()
    {
        if (!m_provider) {
            IntelligenceProviderServices services;
            services.settings = &m_settings;
            services.environment = &m_environment;
            services.store = &m_store;
            services.local = std::make_shared<LocalIntelligenceClient>(LocalRunnerSettings{});
            services.keyring = &m_keyring;
            // Reads m_identity when it is called, not when the provider is built, so a token
            // assigned later in a test is still picked up.
            services.identityToken = [this] { return m_identity; };
            m_provider = std::make_unique<IntelligenceProvider>(std::move(services));
        }
        return *m_provider;
    }

    // Writes the settings only and puts nothing on disk: this is the state of a build that has a
    // model configured but not downloaded.
    void configureModel()
    {
        m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_URL"), QStringLiteral("https://models.example/m.gguf"));
        m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_SHA256"), QString::fromLatin1(modelChecksum));
    }

    void installModel()
    {
        // Must come before the descriptor is read: configured() gives an optional that the next
        // line dereferences without a check.
        configureModel();
        const ModelDescriptor model = *ModelDescriptor::configured(m_environment);
        // The file is four bytes long and modelChecksum is not computed from it. The install is
        // still expected to succeed, so these tests need no real model.
        const QString file = test::writeTestFile(m_folder, QStringLiteral("verified.gguf"), "GGUF");
        QString error;
        // A failed ASSERT returns from this helper only; the calling test goes on and its own
        // expectations run against a store without the model.
        ASSERT_TRUE(m_store.install(model, file, &error)) << error.toStdString();
    }

    // Members are built in this order and destroyed in reverse. The folder comes first because the
    // settings and the store take paths inside it, and m_settings precedes the environment built
    // from it.
    QTemporaryDir m_folder;
    QSettings m_settings;
    BuildEnvironment m_environment;
    ModelStore m_store;
    MemoryKeyring m_keyring;
    std::optional<std::string> m_identity;
    // Declared last so that it is destroyed first, while the settings, environment, store and
    // keyring it was given pointers to still exist.
    std::unique_ptr<IntelligenceProvider> m_provider;
};

// One row of the route table. `description` is expected for both description features and `agent`
// for the agent session and the lightning filter; an empty `stored` leaves the key unwritten,
// which is not the same input as storing "local".
struct RouteCase {
    const char* label;
    std::optional<const char*> stored;
    bool installed;
    IntelligenceLocalityRoute description;
    IntelligenceLocalityRoute agent;
};

class ProviderRoutes : public ProviderTest, public ::testing::WithParamInterface<RouteCase> {};

} // namespace

TEST_P(ProviderRoutes, FollowTheStoredChoiceAndNeverLeaveTheMachineUnasked)
{
    const RouteCase& row = GetParam();
    if (row.stored)
        m_settings.setValue(QLatin1String(intelligenceRouteKey), QString::fromLatin1(*row.stored));
    // Done before the first provider() call, so the provider is built with the model already in
    // the store.
    if (row.installed)
        installModel();
    EXPECT_EQ(provider().routeFor(IntelligenceFeature::columnDescription), row.description);
    EXPECT_EQ(provider().routeFor(IntelligenceFeature::missingDescriptions), row.description);
    EXPECT_EQ(provider().routeFor(IntelligenceFeature::agentSession), row.agent);
    EXPECT_EQ(provider().routeFor(IntelligenceFeature::lightningFilter), row.agent);
    // The client handed out must carry the route that routeFor() reports, or the interface could
    // announce one place and use another.
    EXPECT_EQ(provider().makeClient(IntelligenceFeature::agentSession)->route(), row.agent);
}

using Route = IntelligenceLocalityRoute;
// An installed model keeps descriptions local whatever is stored: "remote" with a model gives
// local and remote, without one remote and remote. An unset key and the unrecognised "Remote" both
// end up local, so only the exact word sends anything away. The labels become test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(IntelligenceProvider, ProviderRoutes,
    ::testing::Values(RouteCase{"NothingStoredNothingInstalled", std::nullopt, false, Route::local, Route::local},
        RouteCase{"NothingStoredInstalled", std::nullopt, true, Route::local, Route::local},
        RouteCase{"RemoteInstalledDescriptionsStayLocal", "remote", true, Route::local, Route::remote},
        RouteCase{"RemoteNotInstalled", "remote", false, Route::remote, Route::remote},
        RouteCase{"LocalNotInstalledStaysLocal", "local", false, Route::local, Route::local},
        RouteCase{"HybridInstalled", "hybrid", true, Route::local, Route::hybrid},
        RouteCase{"OtherLetterCaseIsLocal", "Remote", false, Route::local, Route::local}),
    [](const ::testing::TestParamInfo<RouteCase>& row) { return std::string(row.param.label); });

namespace {

// One row of the availability table. A row with `installed` should set `configured` too, because
// installing also configures the model and the test uses `configured` to decide which words may
// appear.
struct AvailabilityCase {
    const char* label;
    std::optional<const char*> stored;
    bool configured;
    bool installed;
    bool endpoint;
    // The install state the caller follows (none: the disk is asked).
    std::optional<ModelInstallState::Kind> download;
    // What the assistant's route lacks: a few words of the reason and where
    // it is set up; none: a model can answer.
    std::optional<const char*> agentReason;
    // Has to be set whenever agentReason is, since the test asserts it before comparing places.
    std::optional<IntelligenceSetupNeed::Place> agentPlace;
    // The same for the dictionary's descriptions.
    std::optional<const char*> descriptionReason;
};

class SetupNeeds : public ProviderTest, public ::testing::WithParamInterface<AvailabilityCase> {};

} // namespace

// What is missing is said as the user reads it, with the place that sets
// it up, and no text promises a model this build does not have.
TEST_P(SetupNeeds, SayWhatIsMissingAndWhereItIsSetUp)
{
    const AvailabilityCase& row = GetParam();
    if (row.stored)
        m_settings.setValue(QLatin1String(intelligenceRouteKey), QString::fromLatin1(*row.stored));
    if (row.installed)
        installModel();
    else if (row.configured)
        configureModel();
    if (row.endpoint)
        m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), QStringLiteral("https://assistant.example/v1"));
    // Lives in the test body because the provider is handed its address; it must outlast the
    // setupNeed() calls below.
    ModelInstallState state;
    if (row.download) {
        state.kind = *row.download;
        // Set for every kind, though only the downloading row looks for it: 0.42 has to show up as
        // "downloading (42 %)".
        state.fraction = 0.42;
    }
    const std::optional<IntelligenceSetupNeed> need
        = provider().setupNeed(IntelligenceFeature::agentSession, row.download ? &state : nullptr);
    if (!row.agentReason) {
        // The streamed text is evaluated only if the expectation fails, and then `need` holds a
        // value, so the dereference is never reached on an empty optional.
        EXPECT_FALSE(need) << need->reason.toStdString();
    } else {
        ASSERT_TRUE(need);
        EXPECT_TRUE(need->reason.contains(QString::fromUtf8(*row.agentReason))) << need->reason.toStdString();
        ASSERT_TRUE(row.agentPlace);
        EXPECT_EQ(int(need->place), int(*row.agentPlace));
        // Without a configured model the reason must not suggest that one could run on this
        // computer.
        if (!row.configured) {
            EXPECT_FALSE(need->reason.contains(QLatin1String("on this computer"))) << need->reason.toStdString();
        }
        // The lightning filter shares the agent's route, so the whole need must be equal, place
        // and wording included.
        EXPECT_EQ(provider().setupNeed(IntelligenceFeature::lightningFilter, row.download ? &state : nullptr), need);
    }
    // unavailableReason() is given no install state, so descriptions do not follow a running
    // download: the ModelDownloading row expects 42 % for the agent but still "not downloaded"
    // here.
    for (const IntelligenceFeature feature : {IntelligenceFeature::columnDescription, IntelligenceFeature::missingDescriptions}) {
        const std::optional<QString> reason = provider().unavailableReason(feature);
        if (!row.descriptionReason) {
            EXPECT_FALSE(reason) << reason->toStdString();
            // Goes on to the other description feature, which must be available as well.
            continue;
        }
        ASSERT_TRUE(reason);
        EXPECT_TRUE(reason->contains(QString::fromUtf8(*row.descriptionReason))) << reason->toStdString();
    }
}

using Place = IntelligenceSetupNeed::Place;
using Download = ModelInstallState::Kind;
INSTANTIATE_TEST_SUITE_P(IntelligenceProvider, SetupNeeds,
    ::testing::Values(
        AvailabilityCase{"NoModelNoEndpoint", std::nullopt, false, false, false, std::nullopt,
            "no Cloud endpoint is set: nothing can answer yet", Place::cloudEndpoint, "no on-device model"},
        AvailabilityCase{"NoModelButAnEndpoint", std::nullopt, false, false, true, Download::unavailable,
            "Choose Cloud in Settings \u203a Intelligence to send requests to assistant.example", Place::route,
            "no on-device model"},
        AvailabilityCase{"ModelNotDownloaded", "local", true, false, true, Download::notInstalled, "not downloaded",
            Place::modelDownload, "not downloaded"},
        AvailabilityCase{"ModelDownloading", "local", true, false, false, Download::downloading, "downloading (42 %)",
            Place::modelDownload, "not downloaded"},
        AvailabilityCase{"ModelDownloadFailed", "local", true, false, false, Download::failed, "Download it again",
            Place::modelDownload, "not downloaded"},
        AvailabilityCase{"ModelInstalled", "local", true, true, false, Download::installed, std::nullopt, std::nullopt,
            std::nullopt},
        AvailabilityCase{"CloudWithEndpoint", "remote", false, false, true, Download::unavailable, std::nullopt, std::nullopt,
            std::nullopt},
        AvailabilityCase{"CloudWithoutEndpoint", "remote", false, false, false, Download::unavailable,
            "no Cloud endpoint is set. Set one in", Place::cloudEndpoint, "endpoint"},
        AvailabilityCase{"CloudWithoutEndpointButTheModelIsHere", "remote", true, true, false, Download::installed,
            "or choose On-Device", Place::cloudEndpoint, std::nullopt},
        AvailabilityCase{"Hybrid", "hybrid", false, false, true, std::nullopt, "not available", Place::route, "not available"}),
    [](const ::testing::TestParamInfo<AvailabilityCase>& row) { return std::string(row.param.label); });

TEST_F(ProviderTest, ALocalRouteWithoutItsModelFailsRatherThanGoingRemote)
{
    // Endpoint and identity are both supplied so that a remote call would be possible; the failure
    // below then comes from keeping to the local route, not from lacking a way out.
    m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), QStringLiteral("https://assistant.example/v1"));
    m_identity = "id-token";
    const std::shared_ptr<IntelligenceOrchestrator> client = provider().makeClient(IntelligenceFeature::lightningFilter);
    EXPECT_EQ(client->route(), Route::local);
    const IntelligenceStatus warmed = client->warmup(makeIntelligenceStop());
    ASSERT_FALSE(warmed);
    EXPECT_EQ(warmed.error().kind(), IntelligenceError::Kind::modelNotFound);
}

TEST_F(ProviderTest, CloudWithoutAnEndpointSendsNothing)
{
    provider().setStoredRoute(Route::remote);
    EXPECT_FALSE(provider().remoteClient());
    // A client is still handed out when there is no endpoint; the failure arrives as the answer to
    // the call, with a code the caller can recognise.
    const IntelligenceResult<IntelligenceResponse> answer =
        provider().makeClient(IntelligenceFeature::agentSession)->generate(IntelligenceRequest{});
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind(), IntelligenceError::Kind::notFound);
    EXPECT_EQ(answer.error().serverError()->code, "no_endpoint");
}

TEST_F(ProviderTest, TheRouteIsStoredAndEachWriteSaysSo)
{
    test::SignalRecorder<> changes(&provider(), &IntelligenceProvider::routeDidChange);
    provider().setStoredRoute(Route::remote);
    provider().setStoredRoute(Route::remote);
    // The second write stores the same value and still signals, so listeners must cope with a
    // change that changes nothing.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(m_settings.value(QLatin1String(intelligenceRouteKey)).toString(), QStringLiteral("remote"));
    EXPECT_EQ(provider().storedRoute(), Route::remote);
    // Choosing a route does not switch the assistant on; the two settings are independent.
    EXPECT_FALSE(provider().isEnabled());
    provider().setEnabled(true);
    EXPECT_TRUE(provider().isEnabled());
}

TEST_F(ProviderTest, TheRemoteClientIsKeptPerEndpoint)
{
    m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), QStringLiteral("https://one.example/v1"));
    const std::shared_ptr<RemoteIntelligenceClient> first = provider().remoteClient();
    ASSERT_TRUE(first);
    EXPECT_EQ(provider().remoteClient(), first);
    // The endpoint is read from the settings on each request, so a change takes effect without
    // building a new provider.
    m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), QStringLiteral("https://two.example/v1"));
    const std::shared_ptr<RemoteIntelligenceClient> second = provider().remoteClient();
    ASSERT_TRUE(second);
    // `first` still holds the old client, so its address cannot have been reused and unequal
    // pointers do mean two clients.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->endpoint(), QUrl(QStringLiteral("https://two.example/v1")));
}

TEST_F(ProviderTest, TheCredentialIsTheIdentityElseTheKeyringsEndpointTokenElseNone)
{
    const QUrl endpoint(QStringLiteral("https://assistant.example/v1"));
    IntelligenceResult<std::string> none = provider().credentials(endpoint);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().serverError()->code, "no_credential");

    m_keyring.items[{intelligenceKeyringService, "assistant.example"}] = "endpoint-token";
    EXPECT_EQ(provider().credentials(endpoint).value(), "endpoint-token");
    // Another endpoint's token is not handed over.
    EXPECT_FALSE(provider().credentials(QUrl(QStringLiteral("https://other.example/v1"))));

    // The keyring still holds its token here, so this shows that the identity takes precedence and
    // not merely that it fills a gap.
    m_identity = "identity-token";
    EXPECT_EQ(provider().credentials(endpoint).value(), "identity-token");
}

TEST(IntelligenceOrchestrator, HybridCallsNoClientAndFails)
{
    auto local = std::make_shared<ScriptedClient>();
    auto remote = std::make_shared<ScriptedClient>();
    IntelligenceOrchestrator hybrid(Route::hybrid, local, remote);
    // Both scripted clients report ready, so the refusal comes from the hybrid route itself.
    EXPECT_FALSE(hybrid.isReady());
    EXPECT_EQ(hybrid.generate(IntelligenceRequest{}).error().kind(), IntelligenceError::Kind::notImplemented);
    EXPECT_EQ(hybrid.warmup(makeIntelligenceStop()).error().kind(), IntelligenceError::Kind::notImplemented);
    // Cancelling with nothing running must be harmless and must not reach either client.
    hybrid.cancelGeneration();
    EXPECT_EQ(local->calls + remote->calls, 0);

    // The same two clients under a remote route: the single call shows that the zero above was not
    // down to clients that cannot be reached.
    IntelligenceOrchestrator toRemote(Route::remote, local, remote);
    EXPECT_TRUE(toRemote.generate(IntelligenceRequest{}));
    EXPECT_EQ(remote->calls, 1);
    EXPECT_EQ(local->calls, 0);
}

TEST(IntelligenceOrchestrator, CancelEndsOnlyItsOwnFeaturesCalls)
{
    auto shared = std::make_shared<ScriptedClient>();
    // Set before the threads start, because generate() looks at it on entry and would otherwise
    // answer at once.
    shared->holding = true;
    // Two features over one client, as in the application. The remote client may be null because
    // the local route does not use it.
    IntelligenceOrchestrator filter(Route::local, shared, nullptr);
    IntelligenceOrchestrator dictionary(Route::local, shared, nullptr);
    std::optional<IntelligenceResult<IntelligenceResponse>> filterAnswer;
    std::optional<IntelligenceResult<IntelligenceResponse>> dictionaryAnswer;
    std::thread first([&] { filterAnswer = filter.generate(IntelligenceRequest{}); });
    std::thread second([&] { dictionaryAnswer = dictionary.generate(IntelligenceRequest{}); });
    // Waits until both calls are held inside the client; a cancel sent earlier could come before
    // the filter's call had begun and prove nothing.
    while (shared->waiting < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    filter.cancelGeneration();
    // Joined before the answer is read, so the worker's write to filterAnswer is complete and
    // visible.
    first.join();
    ASSERT_TRUE(filterAnswer);
    EXPECT_EQ(filterAnswer->error().kind(), IntelligenceError::Kind::cancelled);
    // The dictionary's call is still waiting for its own stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(dictionaryAnswer);
    // Two were waiting and the filter's call has left, so exactly the dictionary's remains.
    EXPECT_EQ(shared->waiting, 1);
    // The held call ends only through its own stop, so the join below depends on this cancel.
    dictionary.cancelGeneration();
    second.join();
    // Tests that an answer arrived, not that it succeeded: the result inside is a cancelled error
    // as well.
    EXPECT_TRUE(dictionaryAnswer);
}
