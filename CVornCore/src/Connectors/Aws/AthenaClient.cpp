/*
 * Turns Athena actions into signed POSTs and drives one query from its start to its last page. The
 * requests go through AthenaClient::call, which returns a JSON object or throws; paged and
 * AthenaQuery build on it. AthenaQuery's constructor starts the query and returns only once it has
 * succeeded, so nextPage can read at once. m_running says whether the service still has something
 * to stop, m_nextToken and m_ended where reading stands. Starting and stopping use a client copy
 * with a fresh Cancellation, while polling and reading use the caller's client.
 */
#include "AthenaClient.h"
#include "Connectors/JsonText.h"
#include "CVornCore/Support/RandomText.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace cvorn {

namespace {

// 64 MiB, handed to send as the limit for one answer, so a page of results has to fit in it.
constexpr size_t answerLimit = 64 << 20;

// Athena names its error "InvalidRequestException", sometimes with the
// namespace in front ("com.amazonaws…#InvalidRequestException").
std::string errorTypeOf(const HttpAnswer& answer, const nlohmann::json& body)
{
    std::string type = answer.header("x-amzn-errortype");
    if (type.empty() && body.is_object() && body.contains("__type") && body["__type"].is_string())
        type = body["__type"].get<std::string>();
    // The colon is cut first, so a '#' in the text after it is not taken for the end of the
    // namespace: "a.b#SomeException:x#y" becomes "a.b#SomeException", then "SomeException".
    // Without a colon, find gives npos and substr keeps the whole text.
    type = type.substr(0, type.find(':'));
    if (const size_t hash = type.rfind('#'); hash != std::string::npos)
        type = type.substr(hash + 1);
    return type;
}

} // namespace

AthenaClient::AthenaClient(AwsClient client, std::string endpointTemplate, std::string region)
    : m_client(std::move(client))
    , m_endpointTemplate(std::move(endpointTemplate))
    , m_region(std::move(region))
{
}

remotefailure::Server AthenaClient::failureServer() const
{
    return resolveEndpoint("Athena", m_endpointTemplate, {{"region", m_region}}).failureServer();
}

nlohmann::json AthenaClient::call(const std::string& action, const nlohmann::json& request) const
{
    AwsCall call;
    call.endpoint = resolveEndpoint("Athena", m_endpointTemplate, {{"region", m_region}});
    call.signingService = "athena";
    call.region = m_region;
    call.method = "POST";
    call.headers = {{"Content-Type", "application/x-amz-json-1.1"}, {"X-Amz-Target", "AmazonAthena." + action}};
    call.body = request.dump();
    const HttpAnswer answer = m_client.send(call, answerLimit);
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of a
    // parse error, so an error status is still reported as such below.
    const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    const auto server = call.endpoint.failureServer();
    if (answer.status != 200) {
        std::string message = jsonText(body, "Message");
        if (message.empty())
            message = jsonText(body, "message");
        throw awsFailure(server, answer.status, errorTypeOf(answer, body), m_client.redacted(message));
    }
    if (body.is_discarded() || !body.is_object())
        throw remotefailure::protocolError(server, "the answer to " + action + " is not a JSON object");
    return body;
}

// The request is taken by value because each round writes the next token into it. A page reaches
// `each` before its token is checked: if page 2 brings page 1's token again, page 2 has already
// been handed over when the error is thrown.
void AthenaClient::paged(const std::string& action, nlohmann::json request,
    const std::function<bool(const nlohmann::json&)>& each) const
{
    std::vector<std::string> seen;
    for (;;) {
        const nlohmann::json page = call(action, request);
        if (!each(page))
            return;
        const std::string token = jsonText(page, "NextToken");
        if (token.empty())
            return;
        if (std::find(seen.begin(), seen.end(), token) != seen.end())
            throw remotefailure::protocolError(failureServer(), action + " repeats a page");
        seen.push_back(token);
        request["NextToken"] = token;
    }
}

AthenaQuery::AthenaQuery(const AthenaClient& athena, const std::string& sql, const AthenaQueryContext& context,
    const std::vector<std::string>& parameters)
    : m_athena(athena)
{
    // The token is new for each query: Athena treats a second start with the same token as a
    // repeat of the first, so two runs of equal SQL must not share one.
    nlohmann::json request = {{"QueryString", sql}, {"ClientRequestToken", randomHexDigits(32)}};
    if (!parameters.empty())
        request["ExecutionParameters"] = parameters;
    // Empty settings are left out of the request, not sent as empty text, which leaves the choice
    // to Athena.
    nlohmann::json where = nlohmann::json::object();
    if (!context.catalog.empty())
        where["Catalog"] = context.catalog;
    if (!context.database.empty())
        where["Database"] = context.database;
    if (!where.empty())
        request["QueryExecutionContext"] = where;
    if (!context.outputLocation.empty())
        request["ResultConfiguration"] = {{"OutputLocation", context.outputLocation}};
    if (!context.workgroup.empty())
        request["WorkGroup"] = context.workgroup;
    // The start is not cut short: without its answer there would be no id
    // to stop the query by. Athena answers it at once.
    m_athena.client().cancellation().throwIfRequested();
    // This copy serves the one start request. The polls in waitUntilDone go through m_athena again
    // and so notice a cancellation that arrived in the meantime.
    const AthenaClient starter(m_athena.client().withCancellation(Cancellation()), m_athena.endpointTemplate(), m_athena.region());
    const nlohmann::json started = starter.call("StartQueryExecution", request);
    m_id = jsonText(started, "QueryExecutionId");
    if (m_id.empty())
        throw remotefailure::protocolError(m_athena.failureServer(), "no query id came back");
    // Set only once the id is known, because stop names the query by m_id.
    m_running = true;
    waitUntilDone();
}

AthenaQuery::~AthenaQuery()
{
    if (m_running)
        stop();
}

// Runs in the destructor and in a catch block, so no failure may leave it. m_running is cleared
// even when the request failed, which keeps it to one attempt.
void AthenaQuery::stop() noexcept
{
    // Stopping must reach the service even though the request was cancelled.
    try {
        const AthenaClient uncancelled(
            m_athena.client().withCancellation(Cancellation()), m_athena.endpointTemplate(), m_athena.region());
        (void)uncancelled.call("StopQueryExecution", {{"QueryExecutionId", m_id}});
    } catch (const std::exception&) {
        // The query ends on its own; nothing reads its results.
    }
    m_running = false;
}

// Polls until a final state, pausing 100, 200, 400, 800 and from then on 1000 ms. Any other state,
// or an answer without one, counts as still running.
void AthenaQuery::waitUntilDone()
{
    using namespace std::chrono_literals;
    auto interval = 100ms;
    for (;;) {
        try {
            const nlohmann::json execution = m_athena.call("GetQueryExecution", {{"QueryExecutionId", m_id}});
            const nlohmann::json& status = execution.value("QueryExecution", nlohmann::json::object()).value("Status", nlohmann::json::object());
            const std::string state = status.value("State", "");
            if (state == "SUCCEEDED") {
                m_running = false;
                return;
            }
            if (state == "FAILED" || state == "CANCELLED") {
                // Cleared before the throw, so the catch below does not try to stop a query that
                // has already ended.
                m_running = false;
                const std::string reason = m_athena.client().redacted(status.value("StateChangeReason", state));
                throw remotefailure::queryFailed(m_athena.failureServer(), reason);
            }
            // Waiting in slices keeps a cancellation prompt.
            const auto until = std::chrono::steady_clock::now() + interval;
            while (std::chrono::steady_clock::now() < until) {
                m_athena.client().cancellation().throwIfRequested();
                std::this_thread::sleep_for(20ms);
            }
            interval = std::min<std::chrono::milliseconds>(interval * 2, 1000ms);
        } catch (const EngineFailure& failure) {
            // The exception leaves the constructor, and C++ runs no destructor for an object that
            // was never fully built, so a cancelled query is stopped here.
            if (failure.code() == errorcode::taskCancelled && m_running)
                stop();
            throw;
        }
    }
}

// The first request carries no token, later ones the token of the page before. A page without a
// token is the last: it is still returned, and m_ended makes the next call give nothing without
// asking the service.
std::optional<nlohmann::json> AthenaQuery::nextPage(int pageSize)
{
    if (m_ended)
        return std::nullopt;
    nlohmann::json request = {{"QueryExecutionId", m_id}, {"MaxResults", pageSize}};
    if (!m_nextToken.empty())
        request["NextToken"] = m_nextToken;
    nlohmann::json page = m_athena.call("GetQueryResults", request);
    const std::string token = jsonText(page, "NextToken");
    if (token.empty()) {
        m_ended = true;
    } else {
        // insert reports false for a token met before; following it would read the same pages in a
        // circle.
        if (!m_seenTokens.insert(token).second)
            throw remotefailure::protocolError(m_athena.failureServer(), "the results repeat a page");
        m_nextToken = token;
    }
    if (!page.contains("ResultSet") || !page["ResultSet"].is_object())
        throw remotefailure::protocolError(m_athena.failureServer(), "a page of results has no result set");
    return std::move(page["ResultSet"]);
}

} // namespace cvorn
