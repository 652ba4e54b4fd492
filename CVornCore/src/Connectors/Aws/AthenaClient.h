#pragma once
// Amazon Athena's JSON API (AWS JSON 1.1: a POST of one action named in the
// X-Amz-Target header), signed for the region: catalog listings, table
// metadata, and queries started, polled, read page by page and stopped.
//
// Listings follow NextToken to the end, bounded by the caller's maximum; a
// token that comes back twice ends the loop as a protocol error. A query
// waits in short slices that check the request's cancellation, and a
// cancelled query is stopped on the service (StopQueryExecution) before the
// cancellation is reported. One thread at a time.

#include "AwsClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace cvorn {

class AthenaClient {
public:
    AthenaClient(AwsClient client, std::string endpointTemplate, std::string region);

    // One action; throws EngineFailure for an error answer.
    [[nodiscard]] nlohmann::json call(const std::string& action, const nlohmann::json& request) const;
    // The action page by page (NextToken) until `each` returns false or no
    // page follows.
    void paged(const std::string& action, nlohmann::json request, const std::function<bool(const nlohmann::json&)>& each) const;

    [[nodiscard]] const std::string& region() const noexcept { return m_region; }
    [[nodiscard]] const std::string& endpointTemplate() const noexcept { return m_endpointTemplate; }
    [[nodiscard]] remotefailure::Server failureServer() const;
    [[nodiscard]] const AwsClient& client() const noexcept { return m_client; }

private:
    AwsClient m_client;
    std::string m_endpointTemplate;
    std::string m_region;
};

// Where a query runs and where Athena writes its results.
struct AthenaQueryContext {
    std::string catalog;
    std::string database;
    std::string outputLocation; // "s3://…"
    std::string workgroup;
};

// One query: started by the constructor, which waits until it succeeded.
// Its rows are then read page by page. Destroying it while it still runs
// (a cancelled request) stops it.
class AthenaQuery {
public:
    // Throws EngineFailure: a refused or failed query (error.connection.
    // query_failed with Athena's reason), error.task.cancelled.
    // `parameters`: the literals for the query's "?"s, in order
    // (ExecutionParameters), none by default.
    AthenaQuery(const AthenaClient& athena, const std::string& sql, const AthenaQueryContext& context,
        const std::vector<std::string>& parameters = {});
    ~AthenaQuery();
    AthenaQuery(const AthenaQuery&) = delete;
    AthenaQuery& operator=(const AthenaQuery&) = delete;

    // The next page of GetQueryResults (its ResultSet), or nothing after
    // the last. A SELECT's first page starts with the row of column names.
    [[nodiscard]] std::optional<nlohmann::json> nextPage(int pageSize = 1000);

private:
    void waitUntilDone();
    void stop() noexcept;

    const AthenaClient& m_athena;
    std::string m_id;
    std::string m_nextToken;
    std::unordered_set<std::string> m_seenTokens;
    bool m_running = false;
    bool m_ended = false;
};

} // namespace cvorn
