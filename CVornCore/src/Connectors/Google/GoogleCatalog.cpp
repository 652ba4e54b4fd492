// The Google Cloud catalog: resource manager v1 (organizations:search,
// projects.list), Cloud Storage JSON API v1 (buckets.list) and BigQuery v2
// (datasets.list, tables.list), each followed page by page to the end.

#include "GoogleClient.h"
#include "Connectors/JsonText.h"
#include "Connectors/Crypto/Base64.h"
#include "Connectors/Crypto/RsaKey.h"

#include "CVornCore/Connectors/GCPConnection.h"

#include "Preview/EngineCalls.h"

#include <charconv>

namespace cvorn {

namespace {

// Google's int64 fields travel as decimal strings.
int64_t numberOf(const nlohmann::json& value)
{
    // Accepts a real JSON integer as well as the string form, so "42" and 42 both give 42.
    if (value.is_number_integer())
        return value.get<int64_t>();
    // Stays 0 when nothing can be read: for null, a missing field, empty text, or digits too large
    // for int64, since from_chars then leaves the number untouched. Parsing stops at the first
    // other character, so "12ab" gives 12.
    int64_t number = 0;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        (void)std::from_chars(text.data(), text.data() + text.size(), number);
    }
    return number;
}

// Lets callers loop without checking first: a missing key, or a value that is not an array, reads
// as an empty list. The result refers into the page, so the page must outlive it.
const nlohmann::json& listIn(const nlohmann::json& page, const char* key)
{
    // Static because the function returns a reference; a local array would be gone by the time the
    // caller loops over it.
    static const nlohmann::json empty = nlohmann::json::array();
    return page.is_object() && page.contains(key) && page[key].is_array() ? page[key] : empty;
}

GCSLocationType locationTypeOf(const std::string& text)
{
    if (text == "dual-region")
        return GCSLocationType::dualRegion;
    if (text == "multi-region")
        return GCSLocationType::multiRegion;
    // Any other text, the empty one included, counts as a plain region.
    return GCSLocationType::region;
}

// The frame the four listings share: it makes the client, lets the callback fill the vector and
// returns it, all inside guarded. T has to be named by the caller, since it cannot be deduced from
// a lambda.
template <class T>
COutcome<std::vector<T>> listing(const CGCPCredentials& credentials, const CCloudEndpoints& endpoints,
    const std::function<void(const GoogleClient&, std::vector<T>&)>& list)
{
    return guarded<std::vector<T>>([&] {
        // The client lives only for this one listing, and nobody else holds its Cancellation, so a
        // listing cannot be cancelled from outside.
        const GoogleClient client(credentials, endpoints, Cancellation());
        std::vector<T> items;
        list(client, items);
        return items;
    });
}

// The cap on entries in one listing. The callbacks return false once it is reached, and the list
// is then cut short without an error.
constexpr size_t maximum = GCPConnection::maximumListedEntries;

} // namespace

COutcome<std::vector<GCPOrganization>> GCPConnection::ListGCPOrganizations(const CGCPCredentials& credentials,
    const CCloudEndpoints& endpoints)
{
    return listing<GCPOrganization>(credentials, endpoints, [&](const GoogleClient& client, auto& organizations) {
        // The search is sent with a body, here an empty JSON object, while the other listings pass
        // nullopt because they have none.
        client.paged("Resource Manager", endpoints.resourceManager, {"v1", "organizations:search"}, {},
            nlohmann::json::object(), [&](const nlohmann::json& page) {
                for (const nlohmann::json& organization : listIn(page, "organizations")) {
                    if (organizations.size() >= maximum)
                        return false;
                    // "organizations/123456"
                    const std::string name = jsonText(organization, "name");
                    // In "organizations/123456" the slash is at index 13, so the text from 14 on,
                    // "123456", becomes the number. A name without a slash is read from its start.
                    // It is wrapped in a JSON value because numberOf takes one.
                    const size_t slash = name.rfind('/');
                    organizations.push_back({numberOf(nlohmann::json(name.substr(slash == std::string::npos ? 0 : slash + 1))),
                        jsonText(organization, "displayName")});
                }
                return true;
            });
    });
}

COutcome<std::vector<GCPProject>> GCPConnection::ListGCPProjects(const CGCPCredentials& credentials,
    const CCloudEndpoints& endpoints)
{
    return listing<GCPProject>(credentials, endpoints, [&](const GoogleClient& client, auto& projects) {
        client.paged("Resource Manager", endpoints.resourceManager, {"v1", "projects"}, {}, std::nullopt,
            [&](const nlohmann::json& page) {
                for (const nlohmann::json& project : listIn(page, "projects")) {
                    if (projects.size() >= maximum)
                        return false;
                    // A project without a projectNumber passes a null on to numberOf and is listed
                    // with 0.
                    projects.push_back({jsonText(project, "projectId"), jsonText(project, "name"),
                        numberOf(project.value("projectNumber", nlohmann::json()))});
                }
                return true;
            });
    });
}

COutcome<std::vector<GCSBucket>> GCPConnection::ListGCSBuckets(const std::string& projectId,
    const CGCPCredentials& credentials, const CCloudEndpoints& endpoints)
{
    return listing<GCSBucket>(credentials, endpoints, [&](const GoogleClient& client, auto& buckets) {
        client.paged("Cloud Storage", endpoints.cloudStorage, {"storage", "v1", "b"}, {{"project", projectId}},
            std::nullopt, [&](const nlohmann::json& page) {
                for (const nlohmann::json& bucket : listIn(page, "items")) {
                    if (buckets.size() >= maximum)
                        return false;
                    buckets.push_back({jsonText(bucket, "name"),
                        {jsonText(bucket, "location"), locationTypeOf(jsonText(bucket, "locationType"))}});
                }
                return true;
            });
    });
}

COutcome<std::vector<CBigQueryTableResult>> GCPConnection::ListBigQueryTables(const std::string& projectId,
    const CGCPCredentials& credentials, const CCloudEndpoints& endpoints)
{
    return listing<CBigQueryTableResult>(credentials, endpoints, [&](const GoogleClient& client, auto& tables) {
        // BigQuery lists tables by dataset, so the datasets are gathered first and then asked one
        // after another. Each table takes its location from its dataset's entry here.
        std::vector<std::pair<std::string, std::string>> datasets; // id, location
        client.paged("BigQuery", endpoints.bigQuery, {"bigquery", "v2", "projects", projectId, "datasets"}, {},
            std::nullopt, [&](const nlohmann::json& page) {
                for (const nlohmann::json& dataset : listIn(page, "datasets")) {
                    const nlohmann::json reference = dataset.value("datasetReference", nlohmann::json::object());
                    datasets.emplace_back(jsonText(reference, "datasetId"), jsonText(dataset, "location"));
                }
                // Tested after a whole page has been added, so this list may run somewhat past the
                // maximum. The exact cap is the one on tables below.
                return datasets.size() < maximum;
            });
        // Named copies, not structured bindings: the lambda below captures them.
        for (const auto& entry : datasets) {
            const std::string& dataset = entry.first;
            const std::string& location = entry.second;
            client.paged("BigQuery", endpoints.bigQuery,
                {"bigquery", "v2", "projects", projectId, "datasets", dataset, "tables"}, {}, std::nullopt,
                [&](const nlohmann::json& page) {
                    for (const nlohmann::json& table : listIn(page, "tables")) {
                        // Counts the tables of all datasets so far, as the vector is shared by
                        // every round of the outer loop.
                        if (tables.size() >= maximum)
                            return false;
                        const nlohmann::json reference = table.value("tableReference", nlohmann::json::object());
                        tables.push_back({projectId, dataset, jsonText(reference, "tableId"), location});
                    }
                    return true;
                });
            // Returning false ends only the current dataset's pages; without this break each
            // remaining dataset would still cost a request.
            if (tables.size() >= maximum)
                break;
        }
    });
}

// Signs the text with the PEM key, using RSA and SHA-256, and returns the signature in URL-safe
// Base64, the form a JSON Web Token needs.
std::optional<std::string> GCPConnection::SignRs256(std::string_view signingInput, std::string_view pem)
{
    try {
        const crypto::RsaPrivateKey key = crypto::RsaPrivateKey::fromPem(pem);
        return base64::encodeUrl(key.signSha256(signingInput));
    } catch (const std::exception&) {
        // An unreadable key and a failed signature look the same to the caller, and no exception
        // derived from std::exception gets out.
        return std::nullopt;
    }
}

} // namespace cvorn
