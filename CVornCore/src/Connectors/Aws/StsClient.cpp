/*
 * Asks STS whose keys the client holds, with one POST, and returns the account number and ARN. An
 * error status, an answer that is not XML and an account that is not a number each throw instead.
 */
#include "StsClient.h"

#include "XmlTree.h"

#include <charconv>

namespace cvorn {

AwsCallerIdentity getCallerIdentity(const AwsClient& client, const std::string& endpointTemplate, const std::string& region)
{
    AwsCall call;
    call.endpoint = resolveEndpoint("STS", endpointTemplate, {{"region", region}});
    call.signingService = "sts";
    call.region = region;
    call.method = "POST";
    call.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    call.body = "Action=GetCallerIdentity&Version=2011-06-15";
    const HttpAnswer answer = client.send(call, 1 << 20);
    // Parsed before the status is checked, because error answers carry their code and message in
    // XML too; if one cannot be parsed, both stay empty and the status still reports the failure.
    const auto root = parseXml(answer.body);
    const auto server = call.endpoint.failureServer();
    if (answer.status != 200) {
        const std::string code = root ? root->textAt({"Error", "Code"}) : std::string();
        const std::string message = root ? client.redacted(root->textAt({"Error", "Message"})) : std::string();
        throw awsFailure(server, answer.status, code, message);
    }
    if (!root)
        throw remotefailure::protocolError(server, "the answer is not XML");
    AwsCallerIdentity identity;
    const std::string account = root->textAt({"GetCallerIdentityResult", "Account"});
    const auto [end, error] = std::from_chars(account.data(), account.data() + account.size(), identity.account);
    // std::from_chars stops quietly at the first non-digit, so "12a" would pass as 12 without the
    // check on the end. Empty text fails by the error code.
    if (error != std::errc() || end != account.data() + account.size())
        throw remotefailure::protocolError(server, "the account number \"" + account + "\" is not a number");
    identity.arn = root->textAt({"GetCallerIdentityResult", "Arn"});
    return identity;
}

} // namespace cvorn
