// The Google Cloud catalog functions and the JSON forms of the projects and
// buckets the Google account stores.

#include "VornCore/Catalogs/GoogleCatalog.h"

#include "VornCore/Foundation/Json.h"
#include "CVornCore/Connectors/GCPConnection.h"

#include "Preview/EngineOutcome.h"
#include "Support/HashCombine.h"
#include "Support/Utf8.h"

#include <array>

namespace vorn {

using detail::validUtf8;
using detail::hashCombine;
using detail::valueOf;

namespace {

constexpr std::array allLocationTypes = {GoogleCloudStorageBucketLocationType::region,
    GoogleCloudStorageBucketLocationType::dualRegion, GoogleCloudStorageBucketLocationType::multiRegion};

std::string_view caseName(GoogleCloudStorageBucketLocationType type) noexcept
{
    switch (type) {
    case GoogleCloudStorageBucketLocationType::region: return "region";
    case GoogleCloudStorageBucketLocationType::dualRegion: return "dualRegion";
    case GoogleCloudStorageBucketLocationType::multiRegion: return "multiRegion";
    }
    return "region";
}

GoogleCloudStorageBucketLocationType locationTypeOf(cvorn::GCSLocationType type) noexcept
{
    switch (type) {
    case cvorn::GCSLocationType::dualRegion: return GoogleCloudStorageBucketLocationType::dualRegion;
    case cvorn::GCSLocationType::multiRegion: return GoogleCloudStorageBucketLocationType::multiRegion;
    case cvorn::GCSLocationType::region: break;
    }
    return GoogleCloudStorageBucketLocationType::region;
}

} // namespace

Json GoogleProject::toJson() const
{
    Json json = Json::object();
    json["name"] = name;
    json["projectId"] = projectId;
    json["projectNumber"] = projectNumber;
    return json;
}

GoogleProject GoogleProject::fromJson(const Json& json)
{
    return {json::string(json, "name"), json::string(json, "projectId"), json::int64(json, "projectNumber")};
}

Json toJson(GoogleCloudStorageBucketLocationType type) { return json::caseObject(caseName(type)); }

GoogleCloudStorageBucketLocationType bucketLocationTypeFromJson(const Json& value)
{
    const GoogleCloudStorageBucketLocationType found = json::onlyCase(value, "GoogleCloudStorageBucketLocationType",
        allLocationTypes, [](GoogleCloudStorageBucketLocationType type) { return caseName(type); }).first;
    json::object(value, caseName(found));
    return found;
}

size_t GoogleCloudStorageBucketLocation::hash() const noexcept
{
    size_t seed = 0;
    hashCombine(seed, region);
    hashCombine(seed, static_cast<int>(locationType));
    return seed;
}

Json GoogleCloudStorageBucketLocation::toJson() const
{
    Json json = Json::object();
    json["region"] = region;
    json["locationType"] = vorn::toJson(locationType);
    return json;
}

GoogleCloudStorageBucketLocation GoogleCloudStorageBucketLocation::fromJson(const Json& json)
{
    return {json::string(json, "region"), bucketLocationTypeFromJson(json::member(json, "locationType"))};
}

size_t GoogleCloudStorageBucket::hash() const noexcept
{
    size_t seed = 0;
    hashCombine(seed, name);
    hashCombine(seed, location.region);
    hashCombine(seed, static_cast<int>(location.locationType));
    return seed;
}

Json GoogleCloudStorageBucket::toJson() const
{
    Json json = Json::object();
    json["name"] = name;
    json["location"] = location.toJson();
    return json;
}

GoogleCloudStorageBucket GoogleCloudStorageBucket::fromJson(const Json& json)
{
    return {json::string(json, "name"), GoogleCloudStorageBucketLocation::fromJson(json::object(json, "location"))};
}

std::string BigQueryTable::id() const { return projectId + "-" + dataset + "-" + table + "-" + region; }

std::vector<GoogleOrganization> listGCPOrganizations(const GoogleCredentials& credentials,
    const cvorn::CCloudEndpoints& endpoints)
{
    std::vector<GoogleOrganization> organizations;
    for (const cvorn::GCPOrganization& record :
        valueOf(cvorn::GCPConnection::ListGCPOrganizations(credentials.toCGCPCredentials(), endpoints)))
        organizations.push_back({validUtf8(record.name), record.organization_id});
    return organizations;
}

std::vector<GoogleProject> listGCPProjects(const GoogleCredentials& credentials, const cvorn::CCloudEndpoints& endpoints)
{
    std::vector<GoogleProject> projects;
    for (const cvorn::GCPProject& record :
        valueOf(cvorn::GCPConnection::ListGCPProjects(credentials.toCGCPCredentials(), endpoints)))
        projects.push_back({validUtf8(record.name), validUtf8(record.project_id), record.project_number});
    return projects;
}

std::vector<GoogleCloudStorageBucket> listGCSBuckets(const std::string& projectId,
    const GoogleCredentials& credentials, const cvorn::CCloudEndpoints& endpoints)
{
    std::vector<GoogleCloudStorageBucket> buckets;
    for (const cvorn::GCSBucket& record :
        valueOf(cvorn::GCPConnection::ListGCSBuckets(projectId, credentials.toCGCPCredentials(), endpoints)))
        buckets.push_back({validUtf8(record.name),
            {validUtf8(record.location.location), locationTypeOf(record.location.location_type)}});
    return buckets;
}

std::vector<BigQueryTable> listBigQueryTables(const std::string& projectId, const GoogleCredentials& credentials,
    const cvorn::CCloudEndpoints& endpoints)
{
    std::vector<BigQueryTable> tables;
    for (const cvorn::CBigQueryTableResult& record :
        valueOf(cvorn::GCPConnection::ListBigQueryTables(projectId, credentials.toCGCPCredentials(), endpoints)))
        tables.push_back({validUtf8(record.project_id), validUtf8(record.dataset), validUtf8(record.table),
            validUtf8(record.region)});
    return tables;
}

std::optional<std::string> signJWT(std::string_view signingInput, std::string_view privateKeyPem)
{
    static constexpr std::string_view header = "-----BEGIN PRIVATE KEY-----";
    static constexpr std::string_view footer = "-----END PRIVATE KEY-----";
    const size_t begin = privateKeyPem.find(header);
    const size_t end = privateKeyPem.find(footer);
    if (begin == std::string_view::npos || end == std::string_view::npos || end < begin + header.size())
        return std::nullopt;
    // The body strictly: Base64 characters and line feeds, nothing else.
    const std::string_view body = privateKeyPem.substr(begin + header.size(), end - begin - header.size());
    const auto base64 = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=';
    };
    if (body.find_first_not_of('\n') == std::string_view::npos)
        return std::nullopt;
    for (const char c : body)
        if (c != '\n' && !base64(c))
            return std::nullopt;
    return cvorn::GCPConnection::SignRs256(signingInput, privateKeyPem);
}

} // namespace vorn
