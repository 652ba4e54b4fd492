#include "ClickHouseQuery.h"

#include <charconv>
#include <cstring>

namespace cvorn {

namespace {

// Error texts are read up to this length.
constexpr size_t errorTextLimit = 64 << 10;
// A block's bytes are asked for in pieces of at least this size.
constexpr size_t readPiece = 1 << 20;

// ClickHouse's own error codes for what the engine tells apart.
constexpr int tableAlreadyExists = 57;
constexpr int unknownTable = 60;
constexpr int unknownDatabase = 81;
constexpr int unknownUser = 192;
constexpr int wrongPassword = 193;
constexpr int requiredPassword = 194;
constexpr int authenticationFailed = 516;

// "Code: 60, e.displayText() = DB::Exception: …": the code, and the text
// shortened to its first line.
int errorCodeOf(std::string_view text)
{
    const size_t at = text.find("Code: ");
    if (at == std::string_view::npos)
        return 0;
    int code = 0;
    const char* begin = text.data() + at + 6;
    (void)std::from_chars(begin, text.data() + text.size(), code);
    return code;
}

std::string reasonOf(std::string_view text)
{
    std::string reason(text.substr(0, text.find('\n')));
    constexpr size_t shown = 1000;
    if (reason.size() > shown)
        reason = reason.substr(0, shown) + "…";
    return reason;
}

EngineFailure refusal(const ClickHouseServer& server, long status, std::string_view body, std::string_view table)
{
    const int code = errorCodeOf(body);
    const std::string reason = reasonOf(body);
    const auto where = server.failureServer();
    if (status == 401 || status == 403 || code == unknownUser || code == wrongPassword || code == requiredPassword
        || code == authenticationFailed)
        return remotefailure::credentialsRejected(where, reason);
    if (code == unknownTable || code == unknownDatabase)
        return remotefailure::tableNotFound(where, table, reason);
    if (code == tableAlreadyExists)
        return remotefailure::tableExists(where, table);
    return remotefailure::queryFailed(where, reason.empty() ? "HTTP status " + std::to_string(status) : reason);
}

} // namespace

ClickHouseQuery::ClickHouseQuery(const ClickHouseServer& server, const std::string& sql,
    const Cancellation& cancellation, std::string_view table, std::string rows, const std::string& queryId)
    : m_server(server)
{
    HttpRequest request;
    request.method = "POST";
    request.useTls = server.useSsl;
    request.host = server.host;
    request.port = server.port;
    if (!server.user.empty())
        request.headers.emplace_back("X-ClickHouse-User", server.user);
    if (!server.password.empty())
        request.headers.emplace_back("X-ClickHouse-Key", server.password);
    if (!queryId.empty())
        request.query.emplace_back("query_id", queryId);
    if (rows.empty()) {
        request.body = sql;
    } else {
        request.query.emplace_back("query", sql);
        request.body = std::move(rows);
    }
    m_response = std::make_unique<HttpResponse>(request, server.failureServer(), cancellation);
    if (m_response->status() != 200)
        throw refusal(server, m_response->status(), m_response->readAll(errorTextLimit), table);
}

void ClickHouseQuery::killQuery(const ClickHouseServer& server, const std::string& queryId) noexcept
{
    try {
        // Cleaning up must not stop at the cancellation that ended the scan.
        ClickHouseQuery kill(server, "KILL QUERY WHERE query_id = " + chQuoteString(queryId) + " ASYNC FORMAT Native",
            Cancellation());
        kill.finish();
    } catch (const std::exception&) {
        // The query ends when it next sends rows to the dropped connection.
    }
}

const ChBlock* ClickHouseQuery::nextBlock()
{
    // The previous block viewed the buffer's first m_used bytes.
    m_block.reset();
    m_buffer.erase(0, m_used);
    m_used = 0;
    size_t wanted = 0;
    for (;;) {
        if (!m_buffer.empty() && m_buffer.size() >= wanted) {
            try {
                if ((m_block = parseNativeBlock(m_buffer, m_used)))
                    return &*m_block;
            } catch (const ChDecodeError& error) {
                // A failure while the answer streams comes as ClickHouse's
                // error text after the blocks sent so far.
                if (errorCodeOf(m_buffer) != 0)
                    throw remotefailure::queryFailed(m_server.failureServer(), reasonOf(m_buffer.substr(m_buffer.find("Code: "))));
                throw remotefailure::protocolError(m_server.failureServer(), error.what());
            }
            // Parse again only once the buffer has doubled: a long block is
            // parsed a few times, not once per piece.
            wanted = std::max(m_buffer.size() * 2, m_buffer.size() + readPiece);
        }
        if (m_ended)
            break;
        if (m_response->read(m_buffer, std::max(readPiece, wanted - std::min(wanted, m_buffer.size()))) == 0) {
            m_ended = true;
            wanted = 0;
        }
    }
    if (!m_buffer.empty()) {
        if (const size_t at = m_buffer.find("Code: "); at != std::string::npos)
            throw remotefailure::queryFailed(m_server.failureServer(), reasonOf(std::string_view(m_buffer).substr(at)));
        throw remotefailure::protocolError(m_server.failureServer(), "the answer ends inside a block");
    }
    return nullptr;
}

void ClickHouseQuery::finish()
{
    while (nextBlock()) {
    }
}

std::string ClickHouseQuery::singleText()
{
    std::string value;
    while (const ChBlock* block = nextBlock()) {
        if (value.empty() && block->rows > 0 && !block->columns.empty()
            && block->columns[0].type.kind == ChType::Kind::string)
            value = std::string(block->columns[0].data.strings[0]);
    }
    return value;
}

uint64_t ClickHouseQuery::singleNumber()
{
    uint64_t value = 0;
    bool found = false;
    while (const ChBlock* block = nextBlock()) {
        if (found || block->rows == 0 || block->columns.empty())
            continue;
        const ChBlockColumn& column = block->columns[0];
        switch (column.type.kind) {
        case ChType::Kind::uint8: value = static_cast<uint8_t>(column.data.fixed[0]); break;
        case ChType::Kind::uint64: std::memcpy(&value, column.data.fixed, sizeof value); break;
        default: throw remotefailure::protocolError(m_server.failureServer(), "a number was expected");
        }
        found = true;
    }
    return value;
}

} // namespace cvorn
