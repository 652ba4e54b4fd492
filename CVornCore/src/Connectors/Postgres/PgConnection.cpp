/*
 * Drives one libpq connection as a state machine: m_state says what the protocol allows next. A
 * statement can start only from idle; send() moves to running and returns to idle once the first
 * result is read, and the two copy starters then set copyOut or copyIn until the copy's end is
 * reached. An error the server reports goes through failureOf and leaves the connection usable,
 * while a broken link goes through failCommunication and leaves it broken for good. Blocking
 * points share wait(), which is where a cancellation is noticed and passed to the server.
 */
#include "PgConnection.h"

#include <poll.h>

#include <cerrno>

#include <array>
#include <chrono>
#include <cstring>

namespace cvorn {

namespace {

// How long a connection attempt may take (libpq's connect_timeout does not
// apply to a connection driven asynchronously).
constexpr std::chrono::seconds connectTimeout{20};
// How often a wait looks at the cancellation.
constexpr int pollMilliseconds = 100;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// libpq's messages end in a line break and may span lines.
std::string tidy(std::string_view message)
{
    // Trailing breaks go first and inner ones become spaces, so "a\nb\n" gives "a b". A message of
    // nothing but breaks and spaces gives an empty text, which failCommunication replaces when the
    // connection was never made.
    std::string out(message);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    for (char& c : out) {
        if (c == '\n')
            c = ' ';
    }
    return out;
}

// A connection that failed: what the user must change. libpq reports the
// server's refusal as text only, so the texts are read (the English ones;
// anything else stays a connection failure).
EngineFailure connectFailure(const PostgresServer& server, std::string_view message)
{
    const std::string reason = tidy(message);
    if (contains(reason, "password authentication failed") || contains(reason, "no password supplied")
        || contains(reason, "authentication failed for user"))
        return remotefailure::credentialsRejected(server.failureServer(), reason);
    // The name stands between the two parts, as in: database "sales" does not exist. Both must be
    // present, so a missing role is not taken for a missing database.
    if (contains(reason, "database \"") && contains(reason, "does not exist"))
        return remotefailure::databaseNotFound(server.failureServer(), server.database, reason);
    return remotefailure::connectionFailed(server.failureServer(), reason);
}

} // namespace

EngineFailure invalidSslModeFailure(const PostgresServer& server)
{
    return EngineFailure(errorcode::connectionInvalidSslMode,
        "The SSL mode of PostgreSQL at " + server.host + ":" + std::to_string(server.port)
            + " is not one of disable, allow, prefer, require, verify-ca, verify-full",
        {{"service", "PostgreSQL"}, {"host", server.host}, {"port", std::to_string(server.port)}});
}

std::string PgResult::text(int row, int column) const
{
    // NULL and an empty string look the same here; a caller that must tell them apart asks isNull.
    if (!m_result || PQgetisnull(m_result, row, column))
        return {};
    return std::string(PQgetvalue(m_result, row, column), static_cast<size_t>(PQgetlength(m_result, row, column)));
}

PgConnection::PgConnection(const PostgresServer& server, Cancellation cancellation)
    : m_server(server)
    , m_cancellation(std::move(cancellation))
{
    // An empty name means the value is no known mode. This is checked before libpq allocates
    // anything, so the throw has nothing to release.
    const std::string_view mode = text(server.sslMode);
    if (mode.empty())
        throw invalidSslModeFailure(server);
    m_cancellation.throwIfRequested();

    // The arrays below hold bare pointers, so the port and mode texts need named strings that live
    // until PQconnectStartParams has read them.
    const std::string port = std::to_string(server.port);
    const std::string sslMode(mode);
    // expand_dbname is off: the database name is a name, never a connection string.
    const std::array<const char*, 10> keywords
        = {"host", "port", "dbname", "user", "password", "sslmode", "client_encoding", "application_name", "connect_timeout", nullptr};
    // Pairs with keywords by position: nine settings and the closing null in both. A setting added
    // to one array must be added at the same place in the other, and both sizes raised.
    const std::array<const char*, 10> values = {server.host.c_str(), port.c_str(), server.database.c_str(),
        server.user.c_str(), server.password.c_str(), sslMode.c_str(), "UTF8", "Vorn Trevani", "20", nullptr};
    // Null means only that memory ran out. Any other early failure comes back as a connection
    // object marked CONNECTION_BAD, which connect() looks for first.
    m_conn = PQconnectStartParams(keywords.data(), values.data(), 0);
    if (!m_conn)
        throw remotefailure::connectionFailed(server.failureServer(), "out of memory");
    try {
        connect();
    } catch (...) {
        // The destructor does not run for an object that was never made.
        PQfinish(m_conn);
        m_conn = nullptr;
        throw;
    }
}

void PgConnection::connect()
{
    if (PQstatus(m_conn) == CONNECTION_BAD)
        throw connectFailure(m_server, PQerrorMessage(m_conn));
    // A steady clock, so that setting the system time neither shortens nor stretches the attempt.
    const auto deadline = std::chrono::steady_clock::now() + connectTimeout;
    // libpq asks that the first wait be for writing, as if PQconnectPoll had already returned this
    // status.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK) {
        if (status == PGRES_POLLING_FAILED)
            throw connectFailure(m_server, PQerrorMessage(m_conn));
        if (std::chrono::steady_clock::now() > deadline)
            throw remotefailure::connectionFailed(m_server.failureServer(), "the server did not answer in time");
        // Between polls libpq may move to another address of the host.
        pollfd descriptor{PQsocket(m_conn), static_cast<short>(status == PGRES_POLLING_WRITING ? POLLOUT : POLLIN), 0};
        // Zero means the socket is not ready yet, and PQconnectPoll must not be called before it
        // is; the loop goes round to look at the deadline again. A poll error falls through, and
        // PQconnectPoll then finds the state of the connection itself.
        if (descriptor.fd >= 0 && ::poll(&descriptor, 1, pollMilliseconds) == 0) {
            m_cancellation.throwIfRequested();
            continue;
        }
        m_cancellation.throwIfRequested();
        status = PQconnectPoll(m_conn);
    }
    // Sending never blocks: a full socket buffer is waited for in wait(),
    // where a cancellation can reach it.
    if (PQsetnonblocking(m_conn, 1) != 0)
        throw connectFailure(m_server, PQerrorMessage(m_conn));
    m_connected = true;
}

PgConnection::~PgConnection()
{
    // A caller that stops reading midway leaves the last copy message allocated, since it is
    // otherwise freed by the next nextCopyMessage call.
    if (m_copyBuffer)
        PQfreemem(m_copyBuffer);
    // Closing the socket alone may not stop a server that is still computing, so the cancel goes
    // out first, while m_conn exists. In the broken state abandon has already sent one, or the
    // link itself failed.
    if (m_state == State::running || m_state == State::copyOut || m_state == State::copyIn)
        sendCancel();
    if (m_conn)
        PQfinish(m_conn);
}

void PgConnection::sendCancel() noexcept
{
    // PQcancel uses a separate connection to the server and only asks: the statement may still
    // finish before the request arrives. Without a cancel object nothing is sent.
    if (PGcancel* cancel = PQgetCancel(m_conn)) {
        std::array<char, 256> error{};
        (void)PQcancel(cancel, error.data(), static_cast<int>(error.size()));
        PQfreeCancel(cancel);
    }
}

void PgConnection::abandon() noexcept
{
    // The state becomes broken below, so a second call, or the destructor after this one, sends no
    // second cancel.
    if (m_state != State::idle && m_state != State::broken)
        sendCancel();
    // Results of the stopped statement may still be unread, so the connection must not go back to
    // idle; send() refuses it from now on.
    m_state = State::broken;
}

void PgConnection::wait(bool forWrite)
{
    for (;;) {
        if (m_cancellation.requested()) {
            // The server is asked before the throw, because the exception leaves this method at
            // once.
            abandon();
            m_cancellation.throwIfRequested();
        }
        pollfd descriptor{PQsocket(m_conn), static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
        if (descriptor.fd < 0)
            failCommunication();
        const int ready = ::poll(&descriptor, 1, pollMilliseconds);
        // An error or hang-up on the socket also counts as ready; the libpq call that follows the
        // wait reports it.
        if (ready > 0)
            return;
        // A signal that interrupts poll is no failure: the loop checks the cancellation and waits
        // again, as after a timeout.
        if (ready < 0 && errno != EINTR)
            failCommunication();
    }
}

void PgConnection::failCommunication()
{
    const std::string reason = tidy(PQerrorMessage(m_conn));
    // Set before either throw, so that the destructor does not try to cancel over a link that
    // failed.
    m_state = State::broken;
    if (m_connected)
        throw remotefailure::connectionLost(m_server.failureServer(), m_activity, reason);
    throw remotefailure::connectionFailed(m_server.failureServer(), reason.empty() ? "the connection was lost" : reason);
}

void PgConnection::flush()
{
    for (;;) {
        // 0 means everything was sent, 1 that data is still queued, and a negative value that the
        // connection failed.
        const int result = PQflush(m_conn);
        if (result == 0)
            return;
        if (result < 0)
            failCommunication();
        wait(true);
        if (!PQconsumeInput(m_conn))
            failCommunication();
    }
}

PgResult PgConnection::lastResult()
{
    PgResult last;
    for (;;) {
        // PQgetResult would block while libpq is busy, out of reach of a cancellation, so the
        // waiting is done here first.
        while (PQisBusy(m_conn)) {
            wait(false);
            if (!PQconsumeInput(m_conn))
                failCommunication();
        }
        PGresult* next = PQgetResult(m_conn);
        // Null marks the end of the command. libpq accepts no new statement before it has been
        // read, which is why the loop goes on after a result is in hand.
        if (!next)
            return last;
        // During a copy PQgetResult keeps returning the copy status instead of null, so without
        // the early return below this loop would not end.
        const ExecStatusType status = PQresultStatus(next);
        last = PgResult(next);
        // A copy's first result comes before its data: the caller goes on.
        if (status == PGRES_COPY_OUT || status == PGRES_COPY_IN)
            return last;
    }
}

PgResult PgConnection::send(const std::string& sql, const std::vector<std::string>& parameters,
    ExecStatusType expected, std::string_view table)
{
    if (m_state != State::idle)
        throw EngineFailure(errorcode::internalError, "The PostgreSQL connection is busy");
    // The pointers borrow from parameters, which outlives the call. Each one is non-null, so an
    // SQL NULL cannot be passed this way.
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& parameter : parameters)
        values.push_back(parameter.c_str());
    // The null arrays leave the parameter types to the server and mark the values as text. The
    // final 0 asks for text results, which PgResult::text relies on.
    if (!PQsendQueryParams(m_conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
            nullptr, 0))
        failCommunication();
    // A cancel from here on reaches the server's statement (abandon).
    m_state = State::running;
    flush();
    PgResult result = lastResult();
    if (!result.get())
        failCommunication();
    // Idle even if the statement failed: its results are fully read, so after a missing table,
    // say, the next statement can run.
    m_state = State::idle;
    const ExecStatusType status = PQresultStatus(result.get());
    // A command may return rows, so exec accepts a SELECT. A copy must match exactly:
    // PGRES_TUPLES_OK is refused where PGRES_COPY_OUT was expected.
    const bool done = status == expected || (expected == PGRES_COMMAND_OK && status == PGRES_TUPLES_OK);
    if (!done)
        throw failureOf(result.get(), table);
    return result;
}

PgResult PgConnection::exec(const std::string& sql, const std::vector<std::string>& parameters, std::string_view table)
{
    // m_activity is a view that is kept after the call, so it may only be given text that lives as
    // long as the connection, such as a literal.
    m_activity = "a query ran";
    return send(sql, parameters, PGRES_COMMAND_OK, table);
}

namespace {

// `text` quoted by one of libpq's escaping functions for `conn`.
std::string escapedBy(char* (*escape)(PGconn*, const char*, size_t), PGconn* conn, std::string_view text, const char* what)
{
    // libpq stops at a zero byte even within the given length, so a name would be cut short
    // silently and could mean another object.
    if (text.find('\0') != std::string_view::npos)
        throw EngineFailure(errorcode::queryInvalidStep, std::string(what) + " holds a NUL character");
    char* quoted = escape(conn, text.data(), text.size());
    // libpq refuses text that is not valid in the connection's encoding, which is UTF8 here.
    if (!quoted)
        throw EngineFailure(errorcode::queryInvalidStep, tidy(PQerrorMessage(conn)));
    std::string out(quoted);
    PQfreemem(quoted);
    return out;
}

} // namespace

// The quotes are part of the result and inner ones are doubled: a"b becomes "a""b". Letter case is
// kept.
std::string PgConnection::quoteIdentifier(std::string_view name) const
{
    return escapedBy(PQescapeIdentifier, m_conn, name, "A name");
}

std::string PgConnection::quoteLiteral(std::string_view text) const
{
    return escapedBy(PQescapeLiteral, m_conn, text, "A value");
}

void PgConnection::startCopyOut(const std::string& sql, std::string_view table)
{
    m_activity = "the table was read";
    (void)send(sql, {}, PGRES_COPY_OUT, table);
    // Set only after send() has seen the copy begin; if it throws, the state is whatever send()
    // left.
    m_state = State::copyOut;
}

// The view points into m_copyBuffer and holds only until the next call or the destructor, so a
// caller that keeps a message must copy it.
std::optional<std::string_view> PgConnection::nextCopyMessage()
{
    if (m_copyBuffer) {
        PQfreemem(m_copyBuffer);
        m_copyBuffer = nullptr;
    }
    if (m_state != State::copyOut)
        return std::nullopt;
    for (;;) {
        // The last argument makes the call asynchronous: 0 then means no complete message has
        // arrived yet, -1 the end of the copy and -2 an error.
        const int length = PQgetCopyData(m_conn, &m_copyBuffer, 1);
        if (length > 0)
            return std::string_view(m_copyBuffer, static_cast<size_t>(length));
        if (length == 0) {
            wait(false);
            if (!PQconsumeInput(m_conn))
                failCommunication();
            continue;
        }
        if (length == -2)
            failCommunication();
        // The copy ended: its final result says whether it went well.
        m_state = State::idle;
        PgResult end = lastResult();
        // A copy can fail after many messages were handed out, so the rows are complete only when
        // nullopt is returned without a throw.
        if (end.get() && PQresultStatus(end.get()) != PGRES_COMMAND_OK)
            throw failureOf(end.get());
        return std::nullopt;
    }
}

void PgConnection::startCopyIn(const std::string& sql)
{
    m_activity = "the rows were written";
    (void)send(sql, {}, PGRES_COPY_IN, {});
    m_state = State::copyIn;
}

void PgConnection::putCopyData(std::string_view data)
{
    for (;;) {
        // 0 means that nothing was queued because the buffers are full, so the same data is
        // offered again without a risk of duplicates. The data may be split anywhere, even within
        // a row.
        const int result = PQputCopyData(m_conn, data.data(), static_cast<int>(data.size()));
        if (result == 1)
            break;
        if (result < 0)
            failCommunication();
        wait(true);
        if (PQflush(m_conn) < 0)
            failCommunication();
    }
    // A server that stops the copy (a bad value, a full disk) says so while
    // the rows still flow; reading its answer keeps the socket from filling.
    if (!PQconsumeInput(m_conn))
        failCommunication();
}

void PgConnection::endCopyIn()
{
    for (;;) {
        // The null message ends the copy normally; a text here would make the server fail it.
        const int result = PQputCopyEnd(m_conn, nullptr);
        if (result == 1)
            break;
        if (result < 0)
            failCommunication();
        wait(true);
    }
    // PQputCopyEnd may only have queued the end marker, and the server answers only once it has
    // arrived.
    flush();
    m_state = State::idle;
    PgResult end = lastResult();
    // Having no result counts as a failure here, since only PGRES_COMMAND_OK confirms that the
    // server took the rows.
    if (!end.get() || PQresultStatus(end.get()) != PGRES_COMMAND_OK) {
        if (!end.get())
            failCommunication();
        throw failureOf(end.get());
    }
}

EngineFailure PgConnection::failureOf(const PGresult* result, std::string_view table) const
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // The server's primary message is preferred, then the result's full text, then the
    // connection's own when there is no result.
    const std::string reason = tidy(primary ? primary : (result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)));
    const std::string_view code = state ? state : "";
    const auto server = m_server.failureServer();
    // The server uses 57014 for a statement timeout too, so it counts as a cancellation only when
    // one was requested; otherwise it ends as queryFailed.
    if (code == "57014" && m_cancellation.requested())
        return EngineFailure(errorcode::taskCancelled, "The task was cancelled.");
    // 42P01 is an undefined table and 3F000 an unknown schema; either way the named table cannot
    // be reached.
    if (code == "42P01" || code == "3F000")
        return remotefailure::tableNotFound(server, table, reason);
    if (code == "42P07")
        return remotefailure::tableExists(server, table);
    if (code == "28P01" || code == "28000")
        return remotefailure::credentialsRejected(server, reason);
    if (code == "3D000")
        return remotefailure::databaseNotFound(server, m_server.database, reason);
    // lock_not_available: lock_timeout ran out, or a NOWAIT lock was taken.
    if (code == "55P03") {
        // The cast drops fractions: 10000 ms is reported as 10 seconds, 1500 ms as 1.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_server.lockTimeout).count();
        return remotefailure::tableLocked(server, table, static_cast<int>(seconds), reason);
    }
    // The server ends the connection (an administrator's or its own
    // shutdown, a terminated backend), or a connection exception.
    if (code == "57P01" || code == "57P02" || code == "57P03" || code.starts_with("08"))
        return remotefailure::connectionLost(server, m_activity, reason);
    return remotefailure::queryFailed(server, reason);
}

} // namespace cvorn
