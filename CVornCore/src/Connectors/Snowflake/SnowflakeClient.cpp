/*
 * Signs in to Snowflake and runs single SQL statements over its HTTP API. The client's constructor
 * settles the token and its type once, and send puts both on each request. A Statement submits the
 * SQL, polls until the result is ready and keeps the first answer, from which nextPartition serves
 * partition 0 before it requests the others. The methods run and execute are built on Statement,
 * and failureOf turns an unwanted answer into the failure they throw. A Statement refers to its
 * client, which must outlive it.
 */
#include "SnowflakeClient.h"

#include "Connectors/Crypto/Base64.h"
#include "Connectors/Crypto/Digest.h"
#include "Connectors/Crypto/Jwt.h"
#include "Connectors/Crypto/RsaKey.h"
#include "Connectors/JsonText.h"
#include "CVornCore/Support/SecretRedaction.h"
#include "Support/AsciiCase.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <unordered_set>

namespace cvorn {

namespace {

constexpr const char* service = "Snowflake";
// 64 MiB, passed along with each request, so it applies to one answer (one partition), not to a
// whole result.
constexpr size_t answerLimit = 64 << 20;

std::string upper(std::string text)
{
    // toupper is undefined for negative values other than EOF, which a plain char above 127 can
    // be; hence the cast.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Returns nothing only when the file cannot be opened. An empty file gives an empty string, which
// is left to the PEM parser.
std::optional<std::string> readKeyFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

SnowflakeClient::SnowflakeClient(const std::string& account, const CSnowflakeCredentials& credentials,
    const CCloudEndpoints& endpoints, Cancellation cancellation)
    : m_endpoint(resolveEndpoint(service, endpoints.snowflake, {{"account", account}}))
    , m_cancellation(std::move(cancellation))
{
    const remotefailure::Server server = m_endpoint.failureServer();
    // Both the kind and the token must be there: an OAuth kind without a token falls through to
    // the failure below.
    if (credentials.kind == CSnowflakeAuthKind::oauthToken && credentials.oauthToken) {
        m_token = *credentials.oauthToken;
        m_tokenType = "OAUTH";
        return;
    }
    if (credentials.kind != CSnowflakeAuthKind::keyPair || !credentials.keyPair)
        throw EngineFailure(errorcode::credentialsUnsupported,
            "Snowflake is reached with a key pair or an OAuth token; password and browser sign-in are not supported "
            "in this version",
            {{"service", service}});
    const std::optional<std::string> pem = readKeyFile(credentials.keyPair->privateKeyPath);
    if (!pem)
        throw remotefailure::keysRejected(server, "the private key file cannot be read");
    std::optional<crypto::RsaPrivateKey> key;
    try {
        key = crypto::RsaPrivateKey::fromPem(*pem);
    } catch (const std::invalid_argument&) {
        throw remotefailure::keysRejected(server, "the private key file holds no unencrypted RSA key");
    }
    // The account part of "xy12345.eu-west-1" names the account in the token.
    const std::string qualified
        = upper(account.substr(0, account.find('.'))) + "." + upper(credentials.keyPair->user);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    // For account "xy12345.eu-west-1" and user "bob", sub is "XY12345.BOB" and iss is
    // "XY12345.BOB.SHA256:" followed by the Base64 digest of the public key. Both times are in
    // seconds since the epoch.
    const nlohmann::ordered_json claims = {
        {"iss", qualified + ".SHA256:" + base64::encode(crypto::sha256(key->publicKeyDer()))},
        {"sub", qualified}, {"iat", now}, {"exp", now + 3600}};
    m_token = jwt::signRs256(claims, *key);
    m_tokenType = "KEYPAIR_JWT";
}

// Waits under this object's own m_cancellation. Code that needs a request to go through after a
// cancellation therefore sends it from a copy of the client with a fresh Cancellation.
HttpAnswer SnowflakeClient::send(std::string method, const std::string& path,
    const std::vector<std::pair<std::string, std::string>>& query, std::string body) const
{
    HttpRequest request = m_endpoint.request(std::move(method), path);
    request.query = query;
    request.headers = {{"Authorization", "Bearer " + m_token}, {"X-Snowflake-Authorization-Token-Type", m_tokenType},
        {"Accept", "application/json"}};
    if (!body.empty()) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = std::move(body);
    }
    return exchange(request, m_endpoint.failureServer(), m_cancellation, answerLimit);
}

EngineFailure SnowflakeClient::failureOf(const HttpAnswer& answer) const
{
    // Parsing without exceptions: a body that is not JSON gives a discarded value, so the HTTP
    // status can still be reported.
    const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    // The server's message could quote the token, so it goes through redactSecrets before it
    // becomes part of a failure.
    std::string reason = redactSecrets(jsonText(body, "message"), {m_token});
    if (reason.empty())
        reason = "HTTP status " + std::to_string(answer.status);
    const auto server = m_endpoint.failureServer();
    if (answer.status == 401)
        return remotefailure::keysRejected(server, reason);
    if (answer.status == 403)
        return remotefailure::accessDenied(server, reason);
    return remotefailure::queryFailed(server, reason);
}

SnowflakeClient::Statement::Statement(const SnowflakeClient& client, const std::string& sql, const nlohmann::json& bindings)
    : m_client(client)
{
    // The submission is not cut short: without its answer there would be no
    // handle to cancel the statement by. Snowflake answers it quickly (202
    // for a statement that runs on).
    client.m_cancellation.throwIfRequested();
    SnowflakeClient submitter = client;
    submitter.m_cancellation = Cancellation();
    nlohmann::json submission{{"statement", sql}, {"timeout", 600}};
    if (!bindings.is_null())
        submission["bindings"] = bindings;
    HttpAnswer answer = submitter.send("POST", "/api/v2/statements", {}, submission.dump());
    nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    m_handle = jsonText(body, "statementHandle");
    try {
        // Each round checks for cancellation before it waits 100 ms. The polls use the caller's
        // client, so a cancellation can end them as well.
        while (answer.status == 202) {
            client.m_cancellation.throwIfRequested();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            answer = client.send("GET", "/api/v2/statements/" + m_handle, {}, {});
            body = nlohmann::json::parse(answer.body, nullptr, false);
        }
    } catch (const EngineFailure&) {
        // Reached by any EngineFailure while polling, not just a cancellation. The copy gets a
        // fresh Cancellation because the old one, once requested, would stop this request too.
        try {
            SnowflakeClient stopper = client;
            stopper.m_cancellation = Cancellation();
            (void)stopper.send("POST", "/api/v2/statements/" + m_handle + "/cancel", {}, {});
        } catch (const EngineFailure&) {
            // The statement ends on its own; the request is over either way.
        }
        // Rethrows the failure that ended the polling; one from the cancel request above is
        // dropped.
        throw;
    }
    // value() throws a JSON type error on anything but an object, so a 200 with an unreadable body
    // has to end here as an EngineFailure.
    if (answer.status != 200 || !body.is_object())
        throw client.failureOf(answer);
    const nlohmann::json metadata = body.value("resultSetMetaData", nlohmann::json::object());
    m_rowType = metadata.value("rowType", nlohmann::json::array());
    // At least one, because the answer in hand counts as partition 0 even when partitionInfo is
    // absent. Three entries give partitions 0, 1 and 2.
    m_partitions = std::max<size_t>(1, metadata.value("partitionInfo", nlohmann::json::array()).size());
    m_first = std::move(body);
}

// Goes forward only. An empty partition gives an empty vector, which differs from the nullopt that
// marks the end.
std::optional<std::vector<SnowflakeClient::Row>> SnowflakeClient::Statement::nextPartition()
{
    if (m_next >= m_partitions)
        return std::nullopt;
    nlohmann::json body;
    // Partition 0 came with the statement's answer; moving it out and resetting m_first frees that
    // memory early.
    if (m_next == 0 && m_first) {
        body = std::move(*m_first);
        m_first.reset();
    } else {
        const HttpAnswer next
            = m_client.send("GET", "/api/v2/statements/" + m_handle, {{"partition", std::to_string(m_next)}}, {});
        if (next.status != 200)
            throw m_client.failureOf(next);
        body = nlohmann::json::parse(next.body, nullptr, false);
    }
    // Advanced only after a usable status, so a request that failed leaves the position where it
    // was.
    ++m_next;
    std::vector<Row> rows;
    for (const nlohmann::json& row : body.value("data", nlohmann::json::array())) {
        Row cells;
        // Anything that is not a JSON string, null above all, becomes an absent cell.
        for (const nlohmann::json& cell : row)
            cells.push_back(cell.is_string() ? std::optional(cell.get<std::string>()) : std::nullopt);
        rows.push_back(std::move(cells));
    }
    return rows;
}

void SnowflakeClient::execute(const std::string& sql, const nlohmann::json& bindings) const
{
    // Constructing the Statement already waits for the end and throws on failure; no further
    // partitions are fetched.
    const Statement statement(*this, sql, bindings);
}

void SnowflakeClient::run(const std::string& sql,
    const std::function<bool(const std::vector<std::string>& columns, const Row& row)>& eachRow) const
{
    Statement statement(*this, sql);
    std::vector<std::string> names;
    for (const nlohmann::json& column : statement.rowType())
        names.push_back(jsonText(column, "name"));
    // Partitions are requested one at a time, so when eachRow returns false the remaining ones are
    // never downloaded.
    while (std::optional<std::vector<Row>> rows = statement.nextPartition()) {
        for (const Row& row : *rows) {
            if (!eachRow(names, row))
                return;
        }
    }
}

} // namespace cvorn
