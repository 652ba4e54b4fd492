#pragma once
// One connection to a PostgreSQL server through libpq, owned (PQfinish in
// the destructor), with every wait cancellable: libpq is driven
// asynchronously and the request's Cancellation is checked between short
// waits on its socket; a cancelled query is cancelled on the server too.
//
// The SSL mode is handed to libpq exactly as named ("verify-full" stays
// verify-full: a server that cannot prove itself is refused, never retried
// with less). The password goes to libpq as a parameter of its own, never
// inside a connection string, and no text this class makes holds it.
//
// One thread at a time.

#include "Connectors/RemoteFailure.h"

#include "CVornCore/Records/PostgresSslMode.h"
#include "Remote/Cancellation.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

struct PostgresServer {
    std::string host;
    uint16_t port = 5432;
    PostgresSslMode sslMode = PostgresSslMode::prefer;
    std::string database;
    std::string user;
    std::string password;
    // How long a statement of the engine's reads and writes waits for a lock
    // another session holds or queued for (its lock_timeout), before it fails
    // in words: a table being truncated, altered or vacuumed in full.
    std::chrono::milliseconds lockTimeout{std::chrono::seconds(10)};

    [[nodiscard]] remotefailure::Server failureServer() const { return {"PostgreSQL", host, port}; }
    // The lock timeout as the value of the lock_timeout setting.
    [[nodiscard]] std::string lockTimeoutSetting() const { return std::to_string(lockTimeout.count()) + "ms"; }
};

// The failure of a connection whose SSL mode text named no mode.
[[nodiscard]] EngineFailure invalidSslModeFailure(const PostgresServer& server);

// Owns a PGresult.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* result) noexcept
        : m_result(result)
    {
    }
    ~PgResult() { reset(); }
    PgResult(PgResult&& other) noexcept
        : m_result(std::exchange(other.m_result, nullptr))
    {
    }
    PgResult& operator=(PgResult&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_result = std::exchange(other.m_result, nullptr);
        }
        return *this;
    }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    [[nodiscard]] PGresult* get() const noexcept { return m_result; }
    [[nodiscard]] int rows() const { return m_result ? PQntuples(m_result) : 0; }
    [[nodiscard]] int columns() const { return m_result ? PQnfields(m_result) : 0; }
    // The text of a cell (text results); empty for NULL.
    [[nodiscard]] std::string text(int row, int column) const;
    [[nodiscard]] bool isNull(int row, int column) const { return PQgetisnull(m_result, row, column) != 0; }
    void reset() noexcept
    {
        if (m_result)
            PQclear(m_result);
        m_result = nullptr;
    }

private:
    PGresult* m_result = nullptr;
};

class PgConnection {
public:
    // Connects and logs in. Throws EngineFailure: invalid SSL mode, refused
    // connection or TLS, rejected credentials, unknown database, cancelled.
    PgConnection(const PostgresServer& server, Cancellation cancellation);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement with text parameters ($1…$n) and waits for its
    // result. Throws EngineFailure; `table` names the table the statement
    // reads, for a failure that it does not exist.
    PgResult exec(const std::string& sql, const std::vector<std::string>& parameters = {}, std::string_view table = {});

    // `name` as a PostgreSQL identifier, quoted by libpq.
    [[nodiscard]] std::string quoteIdentifier(std::string_view name) const;
    // `text` as a PostgreSQL string constant, quoted by libpq for this
    // connection's settings (a COPY of a query takes no parameters).
    [[nodiscard]] std::string quoteLiteral(std::string_view text) const;

    // COPY … TO STDOUT of `table`: start it, then take its messages (each
    // holds whole rows; nothing once the copy ended). Throws EngineFailure.
    void startCopyOut(const std::string& sql, std::string_view table = {});
    [[nodiscard]] std::optional<std::string_view> nextCopyMessage();

    // COPY … FROM STDIN: start it, send data, end it (the server checks it
    // then). Throws EngineFailure.
    void startCopyIn(const std::string& sql);
    void putCopyData(std::string_view data);
    void endCopyIn();

    // Asks the server to stop the running statement and leaves this
    // connection unusable (the destructor closes it).
    void abandon() noexcept;
    // Whether the connection can run another statement (no copy in flight,
    // not abandoned).
    [[nodiscard]] bool idle() const noexcept { return m_state == State::idle; }
    [[nodiscard]] bool usesTls() const { return PQsslInUse(m_conn) != 0; }
    // The server's version as a number (140000 for 14.0).
    [[nodiscard]] int serverVersion() const { return PQserverVersion(m_conn); }

    [[nodiscard]] const PostgresServer& server() const noexcept { return m_server; }
    // The failure a result's error stands for (SQLSTATE first, then libpq's
    // text): a lock not granted in time names `table`, a connection the
    // server ended says what it was doing.
    [[nodiscard]] EngineFailure failureOf(const PGresult* result, std::string_view table = {}) const;

private:
    // `running`: a statement is sent and its first answer not yet read (a
    // COPY of a sorting query may compute for long before it answers).
    enum class State { idle, running, copyOut, copyIn, broken };
    // Drives the connection attempt to its end; throws EngineFailure.
    void connect();
    // Waits until the socket is readable (or writable), or throws the
    // cancellation after asking the server to cancel.
    void wait(bool forWrite);
    void sendCancel() noexcept;
    // Sends what libpq has queued, waiting while the socket is full.
    void flush();
    [[nodiscard]] PgResult lastResult();
    // Sends one statement and waits for its first result, which must have
    // the `expected` status (a command's also TUPLES_OK); throws EngineFailure.
    PgResult send(const std::string& sql, const std::vector<std::string>& parameters, ExecStatusType expected,
        std::string_view table);
    // The connection broke: before it was made, a failure to connect; after,
    // the server (or the network) ended it while it did what it did.
    [[noreturn]] void failCommunication();

    PostgresServer m_server;
    Cancellation m_cancellation;
    PGconn* m_conn = nullptr;
    State m_state = State::idle;
    bool m_connected = false;
    // What the connection does, for the words of a connection that ended.
    std::string_view m_activity = "a query ran";
    char* m_copyBuffer = nullptr;
};

} // namespace cvorn
