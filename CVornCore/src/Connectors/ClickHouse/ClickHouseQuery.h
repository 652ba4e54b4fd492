#pragma once
// One ClickHouse query over the HTTP interface, its answer read as Native
// blocks as they arrive.
//
// The SQL is this engine's own (names quoted by chQuoteIdentifier); it goes
// in the request body, or for an INSERT in the "query" URL parameter with
// the rows as the body. The user and password travel in ClickHouse's
// X-ClickHouse-User and X-ClickHouse-Key headers, never in the URL. A refused
// query becomes the engine failure its ClickHouse error code stands for.

#include "NativeFormat.h"

#include "Connectors/Http/HttpClient.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cvorn {

struct ClickHouseServer {
    std::string host;
    uint16_t port = 8123;
    bool useSsl = false;
    std::string user;
    std::string password;

    [[nodiscard]] remotefailure::Server failureServer() const { return {"ClickHouse", host, port}; }
};

class ClickHouseQuery {
public:
    // Sends `sql` (with `rows` as the data of an INSERT … FORMAT Native) and
    // waits for the answer to start. `table` names the table a failure
    // about a missing or existing table concerns; `queryId`, when given, is
    // the query's id on the server (killQuery). Throws EngineFailure.
    ClickHouseQuery(const ClickHouseServer& server, const std::string& sql, const Cancellation& cancellation,
        std::string_view table = {}, std::string rows = {}, const std::string& queryId = {});

    // Asks the server to stop the query of that id. A query that computes
    // before it answers (a sort, a selective filter) notices no dropped
    // connection until it has rows to send. Best effort: never throws.
    static void killQuery(const ClickHouseServer& server, const std::string& queryId) noexcept;

    // The next block of the answer (blocks without rows included), or nothing
    // at its end. The block views this object's buffer: it stays valid until
    // the next call. Throws EngineFailure.
    [[nodiscard]] const ChBlock* nextBlock();
    // The bytes of the answer the last block took.
    [[nodiscard]] size_t blockBytes() const noexcept { return m_used; }
    // Reads the answer to its end, dropping it.
    void finish();
    // The first value of the first column of the answer, read to its end: a
    // String as text, an unsigned integer as number (nothing when there is
    // no row).
    [[nodiscard]] std::string singleText();
    [[nodiscard]] uint64_t singleNumber();

private:
    ClickHouseServer m_server;
    std::unique_ptr<HttpResponse> m_response;
    std::string m_buffer;
    size_t m_used = 0;
    std::optional<ChBlock> m_block;
    bool m_ended = false;
};

} // namespace cvorn
