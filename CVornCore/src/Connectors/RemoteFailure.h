#pragma once
// The failures every connector reports, built one way so that their codes
// and details match across services. Messages name the server, database and
// table, never a secret: a service's own error text is passed on only where
// it cannot hold one (a driver's or server's message about a query or a
// refused login).

#include "CVornCore/Sql/EngineFailure.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cvorn::remotefailure {

// The server of a failure: its service's display name ("PostgreSQL"), host
// and port.
struct Server {
    std::string_view service;
    std::string host;
    uint16_t port = 0;
};

[[nodiscard]] EngineFailure connectionFailed(const Server& server, std::string_view reason);
// A connection that was made and then ended by the server (or the network)
// while `activity` ("the table was read"): the request failed, and may be
// tried again. Never a failure to connect.
[[nodiscard]] EngineFailure connectionLost(const Server& server, std::string_view activity, std::string_view reason);
// A read or write that waited `seconds` for a lock on `table` another
// session held (or waited for) and gave up.
[[nodiscard]] EngineFailure tableLocked(const Server& server, std::string_view table, int seconds, std::string_view reason);
[[nodiscard]] EngineFailure credentialsRejected(const Server& server, std::string_view reason);
[[nodiscard]] EngineFailure credentialsMissing(const Server& server);
[[nodiscard]] EngineFailure queryFailed(const Server& server, std::string_view reason);
[[nodiscard]] EngineFailure protocolError(const Server& server, std::string_view reason);
// A transfer whose body stopped moving (fewer than `bytes` in `seconds`):
// the server stopped sending its answer, or (`answer` false) stopped taking
// the request's body. A failure of the connection: it may be tried again.
[[nodiscard]] EngineFailure transferStalled(const Server& server, bool answer, size_t bytes, int seconds);
[[nodiscard]] EngineFailure tableNotFound(const Server& server, std::string_view table, std::string_view reason);
[[nodiscard]] EngineFailure databaseNotFound(const Server& server, std::string_view database, std::string_view reason);
[[nodiscard]] EngineFailure tableExists(const Server& server, std::string_view table);
// The cloud services, which sign in with an account's keys or tokens rather
// than a server's user and password: `account` names the account (an AWS
// account and region, a Google project, a Snowflake account), never a secret.
[[nodiscard]] EngineFailure accountMissing(std::string_view service, std::string_view account);
[[nodiscard]] EngineFailure keysRejected(const Server& server, std::string_view reason);
[[nodiscard]] EngineFailure accessDenied(const Server& server, std::string_view reason);
[[nodiscard]] EngineFailure signInUnsupported(std::string_view service, std::string_view reason);
// An object of a store (an S3 object) that is not there.
[[nodiscard]] EngineFailure objectNotFound(const Server& server, std::string_view object, std::string_view reason);
// A failed export that could not take back what it had written.
[[nodiscard]] EngineFailure cleanupFailed(std::string_view service, std::string_view location, std::string_view reason);
// A service this engine cannot reach yet; MotherDuck has its own failure.
[[nodiscard]] EngineFailure serviceUnsupported(std::string_view service);
[[nodiscard]] EngineFailure motherDuckUnsupported();

} // namespace cvorn::remotefailure
