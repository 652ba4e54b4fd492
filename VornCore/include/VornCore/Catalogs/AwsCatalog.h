#pragma once
// What an AWS account holds, and whether its keys work: credential checks,
// regions, Athena workgroups, likely Athena output buckets and Athena tables
// for the account settings, the sign-in sheet and the AWS account monitor;
// and the profiles of the user's shared credentials file ("~/.aws/credentials").
//
// The service functions run on the caller's thread and block until the
// services answer; they keep nothing between calls. `endpoints` are where
// the services answer: the application fills them from its build
// environment. Listings throw VornError; the validations answer nothing for
// any failure. The keys reach no log and no error text.

#include "VornCore/Foundation/LogLine.h"

#include "CVornCore/Records/CloudEndpoints.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct AthenaTable {
    std::string catalog;
    std::string database;
    std::string table;
    std::string region;

    // catalog, database, table and region joined by "-" (not escaped).
    [[nodiscard]] std::string id() const;
};

struct AwsCredentialsValidation {
    int64_t accountId = 0;
    std::string resourceName;
};

// One complete profile of the shared credentials file.
struct AwsProfileCredentials {
    std::string profile;
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken; // empty when the profile has none

    bool operator==(const AwsProfileCredentials&) const = default;
};

[[nodiscard]] std::optional<AwsCredentialsValidation> validateAwsCredentials(const std::string& accessKeyId,
    const std::string& secretKey, const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::optional<AwsCredentialsValidation> validateAwsCredentials(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const cvorn::CCloudEndpoints& endpoints);
// Keys checked again (STS, the session token when not empty): accepted
// (with the identity), refused by AWS (with what it said, free of
// secrets), or neither when AWS could not be asked (a network failure).
struct AwsCredentialsCheck {
    std::optional<AwsCredentialsValidation> accepted;
    bool refused = false;
    std::string problem;
};
[[nodiscard]] AwsCredentialsCheck checkAwsCredentials(const std::string& accessKeyId, const std::string& secretKey,
    const std::string& sessionToken, const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<std::string> discoverAwsResourceRegions(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<std::string> listAwsAthenaWorkgroups(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const std::string& region,
    const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<std::string> listAwsLikelyAthenaOutputBuckets(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const std::string& region,
    const cvorn::CCloudEndpoints& endpoints);
[[nodiscard]] std::vector<AthenaTable> listAwsAthenaTables(const std::string& accessKeyId,
    const std::string& secretKey, const std::string& sessionToken, const std::string& region,
    const std::string& outputLocation, const std::string& workgroup, const cvorn::CCloudEndpoints& endpoints);

// Called once while the application starts, and once while it ends.
void InitAWS();
void ShutdownAWS();

// The shared credentials file of the user: the file AWS_SHARED_CREDENTIALS_FILE
// names (a leading "~/" is the home folder), else "~/.aws/credentials".
[[nodiscard]] std::filesystem::path awsSharedCredentialsPath();
// The shared configuration file: AWS_CONFIG_FILE, else "~/.aws/config".
[[nodiscard]] std::filesystem::path awsConfigPath();
// True when the file exists and holds anything but white space. A file that
// cannot be read: the line "Error reading AWS credentials file: " and why,
// to `log` (LogLine.h), and false.
[[nodiscard]] bool hasAwsProfileCredentials(
    const std::filesystem::path& file = awsSharedCredentialsPath(), const LogLine& log = {});
// The complete profiles in the order of their first appearance (a profile
// given twice keeps its first place and takes its later keys). A file that
// cannot be read (a missing one included): that line to `log`, and nothing.
// The keys are never written anywhere.
[[nodiscard]] std::optional<std::vector<AwsProfileCredentials>> listAwsProfileCredentials(
    const std::filesystem::path& file = awsSharedCredentialsPath(), const LogLine& log = {});
// The parser behind listAwsProfileCredentials, over the file's text.
[[nodiscard]] std::vector<AwsProfileCredentials> parseAwsProfileCredentials(std::string_view text);
// The complete profiles of a configuration file's text: "[default]" and
// "[profile <name>]" sections holding keys (other sections, such as
// "[sso-session …]", and profiles without both keys are left out).
[[nodiscard]] std::vector<AwsProfileCredentials> parseAwsConfigProfiles(std::string_view text);

// The profiles a user can import: those of the credentials file in its order,
// then those only the configuration file has; a profile in both files is the
// credentials file's (as the AWS tools read them). A missing file adds
// nothing; a file that exists but cannot be read adds a problem, naming the
// file and the reason (never a key).
struct AwsImportableProfiles {
    std::vector<AwsProfileCredentials> profiles;
    std::vector<std::string> problems;
};
[[nodiscard]] AwsImportableProfiles listAwsImportableProfiles(
    const std::filesystem::path& credentialsFile = awsSharedCredentialsPath(),
    const std::filesystem::path& configFile = awsConfigPath());

} // namespace vorn
