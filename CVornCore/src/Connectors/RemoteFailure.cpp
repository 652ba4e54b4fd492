/*
 * Turns a problem met with a remote service into an EngineFailure: an error code, a sentence to
 * read and a list of named details. The functions return the failure instead of throwing it, so a
 * caller can throw it at once or keep it for later. Those that take a Server build on
 * serverDetails, and withReason adds the service's own text to a sentence where there is one.
 * Those given only a service name list their few details in place, without host or port.
 */
#include "RemoteFailure.h"

#include <utility>
#include <vector>

namespace cvorn::remotefailure {

namespace {

using Details = std::vector<std::pair<std::string, std::string>>;

// The values are copied into strings because the service and the reason arrive as views, which may
// not live as long as the failure. The reason entry is present even when no reason was given, with
// an empty value, so the same four keys stand in each failure that names a server.
Details serverDetails(const Server& server, std::string_view reason = {})
{
    return {{"service", std::string(server.service)}, {"host", server.host}, {"port", std::to_string(server.port)},
        {"reason", std::string(reason)}};
}

// Service "PostgreSQL", host "db" and port 5432 give "PostgreSQL at db:5432". Callers place this
// at the start, in the middle or at the end of a sentence, so it carries no punctuation.
std::string where(const Server& server)
{
    return std::string(server.service) + " at " + server.host + ":" + std::to_string(server.port);
}

std::string withReason(std::string text, std::string_view reason)
{
    // An empty reason leaves the sentence without a trailing colon. With the reason "syntax
    // error", a refused query reads "PostgreSQL at db:5432 refused the query: syntax error".
    if (!reason.empty())
        text += ": " + std::string(reason);
    return text;
}

} // namespace

EngineFailure connectionFailed(const Server& server, std::string_view reason)
{
    return EngineFailure(errorcode::connectionFailed, withReason("Could not connect to " + where(server), reason),
        serverDetails(server, reason));
}

EngineFailure connectionLost(const Server& server, std::string_view activity, std::string_view reason)
{
    // The activity is placed after "while", so it has to be a clause in the past tense with its
    // own subject, not a noun or a bare verb.
    Details details = serverDetails(server, reason);
    details.emplace_back("activity", std::string(activity));
    return EngineFailure(errorcode::connectionLost,
        withReason(where(server) + " ended the connection while " + std::string(activity), reason), std::move(details));
}

EngineFailure tableLocked(const Server& server, std::string_view table, int seconds, std::string_view reason)
{
    // The wait appears twice, in the sentence and as its own detail, and is turned into text
    // because detail values are strings: 10 becomes "10".
    Details details = serverDetails(server, reason);
    details.emplace_back("table", std::string(table));
    details.emplace_back("seconds", std::to_string(seconds));
    return EngineFailure(errorcode::connectionTableLocked,
        "The table " + std::string(table) + " on " + where(server) + " is locked by another session's work, and was"
            + " not free within " + std::to_string(seconds) + " seconds (" + std::string(reason) + ")",
        std::move(details));
}

EngineFailure credentialsRejected(const Server& server, std::string_view reason)
{
    return EngineFailure(errorcode::credentialsRejected,
        withReason(where(server) + " refused the user name or password", reason), serverDetails(server, reason));
}

// Raised when the request carries no entry for the server, before any connection is tried. There
// is no server text to pass on, so the reason detail stays empty.
EngineFailure credentialsMissing(const Server& server)
{
    return EngineFailure(errorcode::credentialsMissing, "No account holds the credentials of " + where(server),
        serverDetails(server));
}

EngineFailure queryFailed(const Server& server, std::string_view reason)
{
    return EngineFailure(errorcode::connectionQueryFailed, withReason(where(server) + " refused the query", reason),
        serverDetails(server, reason));
}

EngineFailure protocolError(const Server& server, std::string_view reason)
{
    return EngineFailure(errorcode::connectionProtocolError,
        withReason(where(server) + " sent an answer this engine cannot read", reason), serverDetails(server, reason));
}

// Shares its error code with connectionFailed, so code that looks only at the error code treats a
// stalled transfer like a connection that was never made. The reason detail tells the two apart.
EngineFailure transferStalled(const Server& server, bool answer, size_t bytes, int seconds)
{
    // Both parts are built once so that the sentence and the reason detail agree. With answer
    // true, 1024 bytes and 30 seconds, the sentence ends "stopped sending (less than 1024 bytes
    // arrived in 30 seconds)".
    const std::string what = answer ? "stopped sending" : "stopped taking the request";
    const std::string measure = "less than " + std::to_string(bytes) + " bytes " + (answer ? "arrived" : "went out")
        + " in " + std::to_string(seconds) + " seconds";
    return EngineFailure(errorcode::connectionFailed, where(server) + " " + what + " (" + measure + ")",
        serverDetails(server, "the server " + what + " (" + measure + ")"));
}

EngineFailure tableNotFound(const Server& server, std::string_view table, std::string_view reason)
{
    Details details = serverDetails(server, reason);
    details.emplace_back("table", std::string(table));
    return EngineFailure(errorcode::connectionTableNotFound,
        withReason("The table " + std::string(table) + " was not found on " + where(server), reason),
        std::move(details));
}

EngineFailure databaseNotFound(const Server& server, std::string_view database, std::string_view reason)
{
    Details details = serverDetails(server, reason);
    details.emplace_back("database", std::string(database));
    return EngineFailure(errorcode::postgresDatabaseNotFound,
        withReason("The database " + std::string(database) + " does not exist on " + where(server), reason),
        std::move(details));
}

EngineFailure tableExists(const Server& server, std::string_view table)
{
    Details details = serverDetails(server);
    details.emplace_back("table", std::string(table));
    return EngineFailure(errorcode::exportTableExists,
        "A table named " + std::string(table) + " already exists on " + where(server), std::move(details));
}

// The account text goes into the brackets as it is, so the caller includes the word for its kind:
// "project demo" for BigQuery gives "No account holds the credentials for BigQuery (project
// demo)".
EngineFailure accountMissing(std::string_view service, std::string_view account)
{
    return EngineFailure(errorcode::credentialsAccountMissing,
        "No account holds the credentials for " + std::string(service) + " (" + std::string(account) + ")",
        {{"service", std::string(service)}, {"account", std::string(account)}});
}

// The sentence names only the service, as do accessDenied and objectNotFound; host and port are
// still found in the details.
EngineFailure keysRejected(const Server& server, std::string_view reason)
{
    return EngineFailure(errorcode::credentialsKeysRejected,
        withReason(std::string(server.service) + " did not accept the account's credentials", reason),
        serverDetails(server, reason));
}

EngineFailure accessDenied(const Server& server, std::string_view reason)
{
    return EngineFailure(errorcode::credentialsAccessDenied,
        withReason("The account may not do this on " + std::string(server.service), reason), serverDetails(server, reason));
}

EngineFailure signInUnsupported(std::string_view service, std::string_view reason)
{
    return EngineFailure(errorcode::credentialsUnsupported,
        withReason("This way of signing in to " + std::string(service) + " is not available in this version", reason),
        {{"service", std::string(service)}, {"reason", std::string(reason)}});
}

EngineFailure objectNotFound(const Server& server, std::string_view object, std::string_view reason)
{
    Details details = serverDetails(server, reason);
    details.emplace_back("object", std::string(object));
    return EngineFailure(errorcode::connectionObjectNotFound,
        withReason(std::string(object) + " was not found on " + std::string(server.service), reason), std::move(details));
}

// The reason follows the clause about removal, so it reads as the cause of the failed removal, not
// of the failed export.
EngineFailure cleanupFailed(std::string_view service, std::string_view location, std::string_view reason)
{
    return EngineFailure(errorcode::exportCleanupFailed,
        withReason("The export to " + std::string(service) + " failed, and what it had written to "
                + std::string(location) + " could not be removed",
            reason),
        {{"service", std::string(service)}, {"location", std::string(location)}, {"reason", std::string(reason)}});
}

EngineFailure serviceUnsupported(std::string_view service)
{
    return EngineFailure(errorcode::connectionServiceUnsupported,
        std::string(service) + " tables cannot be read in this version", {{"service", std::string(service)}});
}

// Has an error code of its own, so a caller can tell this case from serviceUnsupported without
// comparing the service detail.
EngineFailure motherDuckUnsupported()
{
    return EngineFailure(errorcode::connectionMotherDuckUnsupported, "MotherDuck is not supported in this version",
        {{"service", "MotherDuck"}});
}

} // namespace cvorn::remotefailure
