// The Google Cloud catalog against the fake Google services: each way of
// signing in (a service account key, a user's token, a user's refresh
// token), the listings in the services' order across pages, names that
// need encoding, and refusals that hold no secret.

#include "RemoteTestSupport.h"

#include "CVornCore/Connectors/GCPConnection.h"

#include <nlohmann/json.hpp>

using namespace cvorn;
using namespace vorntest;

namespace {

// The tests' expected values are written out from this data, so a change here needs the same
// change there. Array order matters too, since results are compared in the order given here. Only
// alpha-1 has buckets and datasets, its three buckets each have a different location type, and the
// dataset "empty" shows that a dataset without tables adds nothing to a listing.
const char* const fakeConfiguration = R"({
  "organizations": [{"id": 101, "name": "Vorn Labs"}, {"id": 202, "name": "Other Org"}, {"id": 303, "name": "Third"}],
  "projects": [{"projectId": "alpha-1", "name": "Alpha", "number": 1001},
               {"projectId": "beta-2", "name": "Beta", "number": 1002},
               {"projectId": "gamma-3", "name": "Gamma", "number": 1003}],
  "buckets": {"alpha-1": [{"name": "alpha-data", "location": "EUROPE-WEST1", "locationType": "region"},
                          {"name": "alpha-dual", "location": "EUR4", "locationType": "dual-region"},
                          {"name": "alpha-multi", "location": "US", "locationType": "multi-region"}]},
  "datasets": {"alpha-1": [{"id": "sales", "location": "EU", "tables": ["orders", "customers", "refunds"]},
                           {"id": "empty", "location": "US", "tables": []},
                           {"id": "logs", "location": "us-east1", "tables": ["hits"]}]}
})";

// One fake serves the whole suite, and the fixture never clears its request log between tests. A
// search of the log may therefore also find requests made by an earlier test.
class GoogleCatalog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<GoogleFakeServer>(fakeConfiguration); }
    static void TearDownTestSuite() { s_server.reset(); }

    // The fields are filled by position, so a reordering of CCloudEndpoints would send requests to
    // the wrong place. Token requests go to /token on the same fake that answers the listings.
    [[nodiscard]] static CCloudEndpoints endpoints()
    {
        const std::string url = s_server->url();
        return {{}, {}, {}, url + "/token", url, url, url, {}};
    }
    // Each credential helper fills exactly one position: the fourth holds the service account
    // JSON, the second a user's token, the third the refresh token's JSON.
    [[nodiscard]] static CGCPCredentials serviceAccount() { return {{}, {}, {}, s_server->serviceAccountJson()}; }
    [[nodiscard]] static CGCPCredentials userToken(const std::string& token = GoogleFakeServer::userToken)
    {
        return {{}, token, {}, {}};
    }
    // The client id and secret stay the fake's own whatever token is passed, so with another token
    // only the refresh token is wrong.
    [[nodiscard]] static CGCPCredentials refreshToken(const std::string& token = GoogleFakeServer::refreshToken)
    {
        const nlohmann::json key = {{"type", "authorized_user"}, {"client_id", GoogleFakeServer::clientId},
            {"client_secret", GoogleFakeServer::clientSecret}, {"refresh_token", token}};
        return {{}, {}, key.dump(), {}};
    }
    // The literal "wrong-token-1" must stay the same as the one the refusal test passes in, or a
    // leak of it would go unseen. "PRIVATE KEY" is part of a PEM header, so it catches any such
    // key without knowing its contents.
    static void expectNoSecret(const std::string& text, const std::string& where)
    {
        for (const std::string& secret : {std::string(GoogleFakeServer::userToken), std::string(GoogleFakeServer::clientSecret),
                 std::string(GoogleFakeServer::refreshToken), std::string("wrong-token-1"), std::string("PRIVATE KEY")})
            EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(secret))) << where;
    }

    static inline std::unique_ptr<GoogleFakeServer> s_server;
};

// Joining the fields, as in "alpha-1/Alpha/1001", lets one vector comparison check id, name,
// number and order together.
std::vector<std::string> projectIds(const COutcome<std::vector<GCPProject>>& outcome)
{
    std::vector<std::string> ids;
    for (const GCPProject& project : valueOrThrow(outcome))
        ids.push_back(project.project_id + "/" + project.name + "/" + std::to_string(project.project_number));
    return ids;
}

TEST_F(GoogleCatalog, EveryWayOfSigningInListsTheProjectsAcrossPages)
{
    const std::vector<std::string> expected = {"alpha-1/Alpha/1001", "beta-2/Beta/1002", "gamma-3/Gamma/1003"};
    for (const auto& [way, credentials] : {std::pair{"service account", serviceAccount()}, std::pair{"user token", userToken()},
             std::pair{"refresh token", refreshToken()}}) {
        SCOPED_TRACE(way);
        // Caught inside the loop, so that one way of signing in failing does not keep the others
        // from being tried.
        try {
            EXPECT_EQ(projectIds(GCPConnection::ListGCPProjects(credentials, endpoints())), expected);
        } catch (const EngineFailure& failure) {
            ADD_FAILURE() << failure.code() << ": " << failure.what();
        }
    }
    // The right list alone would not prove paging, as a single page could hold all three projects.
    // The request for a second page does.
    EXPECT_THAT(s_server->requestsLog(), ::testing::HasSubstr("GET /v1/projects?pageToken=2"));
}

TEST_F(GoogleCatalog, OrganizationsBucketsAndTablesComeInTheServicesOrder)
{
    const auto listed = valueOrThrow(GCPConnection::ListGCPOrganizations(serviceAccount(), endpoints()));
    std::vector<std::string> organizations;
    for (const GCPOrganization& organization : listed)
        organizations.push_back(std::to_string(organization.organization_id) + " " + organization.name);
    EXPECT_EQ(organizations, (std::vector<std::string>{"101 Vorn Labs", "202 Other Org", "303 Third"}));

    const auto buckets = valueOrThrow(GCPConnection::ListGCSBuckets("alpha-1", serviceAccount(), endpoints()));
    // An assertion, not an expectation: the indexing below would read past the end of a shorter
    // list.
    ASSERT_EQ(buckets.size(), 3u);
    EXPECT_EQ(buckets[0].name, "alpha-data");
    EXPECT_EQ(buckets[0].location.location, "EUROPE-WEST1");
    EXPECT_EQ(buckets[0].location.location_type, GCSLocationType::region);
    EXPECT_EQ(buckets[1].location.location_type, GCSLocationType::dualRegion);
    EXPECT_EQ(buckets[2].location.location_type, GCSLocationType::multiRegion);

    const auto listedTables = valueOrThrow(GCPConnection::ListBigQueryTables("alpha-1", serviceAccount(), endpoints()));
    std::vector<std::string> tables;
    for (const CBigQueryTableResult& table : listedTables)
        tables.push_back(table.project_id + "." + table.dataset + "." + table.table + "@" + table.region);
    // Tables follow their dataset's order, then their own, and each carries its dataset's location
    // with the letter case unchanged: "EU" but "us-east1".
    EXPECT_EQ(tables, (std::vector<std::string>{"alpha-1.sales.orders@EU", "alpha-1.sales.customers@EU",
                          "alpha-1.sales.refunds@EU", "alpha-1.logs.hits@us-east1"}));
}

TEST_F(GoogleCatalog, AProjectIdIsOneEncodedPathSegment)
{
    // Unencoded, the slashes would make the path run on into alpha-1's real dataset "sales".
    // Encoded, the whole text is one project id, which the fake does not have.
    const auto outcome = GCPConnection::ListBigQueryTables("alpha-1/datasets/sales", userToken(), endpoints());
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.getError().code, errorcode::connectionObjectNotFound) << outcome.getError().message;
    std::string log = s_server->requestsLog();
    // The hex digits of a percent escape may be in either case, so %2F and %2f must both match.
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(log.begin(), log.end(), log.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_THAT(log, ::testing::HasSubstr("/bigquery/v2/projects/alpha-1%2fdatasets%2fsales/datasets"));
}

TEST_F(GoogleCatalog, RefusedCredentialsFailAndHoldNoSecret)
{
    // A key the fake did not make: its assertion's signature does not verify.
    const std::string otherKey = [] {
        // Starting from the fake's own key and replacing only private_key leaves the signature as
        // the one thing wrong.
        nlohmann::json key = nlohmann::json::parse(s_server->serviceAccountJson());
        PrivateFolder folder("vorn-key");
        writeSelfSignedCertificate(folder.file("c.pem"), folder.file("k.pem"));
        key["private_key"] = readFile(folder.file("k.pem"));
        return key.dump();
    }();
    const std::pair<const char*, CGCPCredentials> refused[] = {
        {"wrong token", userToken("wrong-token-1")},
        {"wrong refresh token", refreshToken("wrong-token-1")},
        {"other key", CGCPCredentials{{}, {}, {}, otherKey}},
        {"not a key file", CGCPCredentials{{}, {}, {}, std::string("{not json")}},
        {"no credentials", CGCPCredentials{}},
    };
    for (const auto& [why, credentials] : refused) {
        SCOPED_TRACE(why);
        const auto outcome = GCPConnection::ListGCPProjects(credentials, endpoints());
        // Stops the whole test, not just this row, because the lines below read an error that a
        // success would not have.
        ASSERT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.getError().code, errorcode::credentialsKeysRejected) << outcome.getError().message;
        expectNoSecret(everyText(outcome.getError()), why);
    }
    // Looked at after the loop, so the log covers the requests of every refused credential.
    expectNoSecret(s_server->requestsLog(), "the fake's request log");
}

} // namespace
