// The AWS catalog functions: each converts its arguments, calls the engine
// and turns its records into the core's, in the engine's order, texts
// decoded as UTF-8 (an invalid sequence becomes U+FFFD).

#include "VornCore/Catalogs/AwsCatalog.h"

#include "CVornCore/Connectors/AWSConnection.h"

#include "VornCore/Errors/VornError.h"

#include "Preview/EngineOutcome.h"
#include "Support/Utf8.h"

namespace vorn {

using detail::validUtf8;
using detail::valueOf;

namespace {

std::optional<AwsCredentialsValidation> validationOf(
    const cvorn::COutcome<cvorn::AwsCredentialsValidationResult>& outcome)
{
    // Whatever the reason for the failure, the result is nullopt and the engine's error is
    // dropped. checkAwsCredentials is the function that keeps the reason.
    if (!outcome.isSuccess())
        return std::nullopt;
    const cvorn::AwsCredentialsValidationResult& result = outcome.getValue();
    return AwsCredentialsValidation{static_cast<int64_t>(result.accountId), validUtf8(result.resourceName)};
}

// Takes the list by value, so the vector from valueOf can be decoded in place and handed on
// without a second one.
std::vector<std::string> decoded(std::vector<std::string> names)
{
    for (std::string& name : names)
        name = validUtf8(name);
    return names;
}

} // namespace

// Catalog "a", database "b", table "c" and region "us-east-1" give "a-b-c-us-east-1". The parts
// may contain hyphens themselves, so the id cannot be split back into them.
std::string AthenaTable::id() const { return catalog + "-" + database + "-" + table + "-" + region; }

std::optional<AwsCredentialsValidation> validateAwsCredentials(const std::string& accessKeyId,
    const std::string& secretKey, const cvorn::CCloudEndpoints& endpoints)
{
    return validationOf(cvorn::AWSConnection::ValidateAWSCredentials(accessKeyId, secretKey, endpoints));
}

std::optional<AwsCredentialsValidation> validateAwsCredentials(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const cvorn::CCloudEndpoints& endpoints)
{
    // Uses the session-token check even for an empty token; only checkAwsCredentials picks the
    // check by whether there is one.
    return validationOf(
        cvorn::AWSConnection::ValidateSSOAWSCredentials(accessKeyId, secretKey, sessionToken, endpoints));
}

AwsCredentialsCheck checkAwsCredentials(const std::string& accessKeyId, const std::string& secretKey,
    const std::string& sessionToken, const cvorn::CCloudEndpoints& endpoints)
{
    // An empty token means a plain key pair, which has its own engine call.
    const cvorn::COutcome<cvorn::AwsCredentialsValidationResult> outcome = sessionToken.empty()
        ? cvorn::AWSConnection::ValidateAWSCredentials(accessKeyId, secretKey, endpoints)
        : cvorn::AWSConnection::ValidateSSOAWSCredentials(accessKeyId, secretKey, sessionToken, endpoints);
    AwsCredentialsCheck check;
    if (outcome.isSuccess()) {
        // On success only accepted is filled; refused and problem keep their defaults.
        check.accepted = validationOf(outcome);
        return check;
    }
    const VornError error(cvorn::GetOutcomeError(outcome));
    // Tells keys that were turned down from a check that failed for another reason: refused is
    // true only for an error of the credentials category, while problem carries the text in both
    // cases.
    check.refused = error.category() == VornError::Category::credentials;
    check.problem = error.errorDescription();
    return check;
}

std::vector<std::string> discoverAwsResourceRegions(const std::string& accessKeyId, const std::string& secretKey,
    const std::string& sessionToken, const cvorn::CCloudEndpoints& endpoints)
{
    // Here and in the list functions below, valueOf throws on failure, so an empty list means that
    // the engine found nothing.
    return decoded(valueOf(cvorn::AWSConnection::DiscoverResourceRegions(accessKeyId, secretKey, sessionToken, endpoints)));
}

std::vector<std::string> listAwsAthenaWorkgroups(const std::string& accessKeyId, const std::string& secretKey,
    const std::string& sessionToken, const std::string& region, const cvorn::CCloudEndpoints& endpoints)
{
    return decoded(
        valueOf(cvorn::AWSConnection::ListAthenaWorkGroups(accessKeyId, secretKey, sessionToken, region, endpoints)));
}

std::vector<std::string> listAwsLikelyAthenaOutputBuckets(const std::string& accessKeyId, const std::string& secretKey,
    const std::string& sessionToken, const std::string& region, const cvorn::CCloudEndpoints& endpoints)
{
    return decoded(valueOf(
        cvorn::AWSConnection::ListLikelyAthenaOutputBuckets(accessKeyId, secretKey, sessionToken, region, endpoints)));
}

std::vector<AthenaTable> listAwsAthenaTables(const std::string& accessKeyId, const std::string& secretKey,
    const std::string& sessionToken, const std::string& region, const std::string& outputLocation,
    const std::string& workgroup, const cvorn::CCloudEndpoints& endpoints)
{
    std::vector<AthenaTable> tables;
    // A failed listing throws before the first table is added. The region stored is the one in the
    // record, not the argument.
    for (const cvorn::CAthenaTableResult& record : valueOf(cvorn::AWSConnection::ListAthenaTables(
             accessKeyId, secretKey, sessionToken, region, outputLocation, workgroup, endpoints)))
        tables.push_back({validUtf8(record.catalog), validUtf8(record.database), validUtf8(record.table),
            validUtf8(record.region)});
    return tables;
}

// The AWS SDK has to be initialised before its first use, so this call comes ahead of the
// functions above.
void InitAWS() { cvorn::AWSConnection::InitAwsAPI(); }

// Belongs after the last AWS call has returned, as the SDK must not be used once shut down.
void ShutdownAWS() { cvorn::AWSConnection::ShutdownAwsAPI(); }

} // namespace vorn
