#pragma once
// Signed requests to AWS services: each call is signed with Signature
// Version 4 (SigV4.h) for its service and region and sent through the shared
// HTTP client to the endpoint the application configured.
//
// The keys are secrets: they go only into the signature and the
// X-Amz-Security-Token header, never into a URL, a log or an error text —
// a service's own error message is quoted only after the keys are cut out
// of it. One thread at a time.

#include "SigV4.h"

#include "Connectors/Http/HttpEndpoint.h"
#include "Remote/Cancellation.h"

#include <memory>
#include <string>
#include <string_view>

namespace cvorn {

struct AwsCall {
    HttpEndpoint endpoint;      // the service's endpoint for the region
    std::string signingService; // "s3", "athena", "sts"
    std::string region;
    std::string method = "GET";
    std::string path = "/";     // raw segments below the endpoint's base path
    sigv4::Pairs query;         // raw names and values
    sigv4::Pairs headers;
    std::string body;
};

class AwsClient {
public:
    AwsClient(sigv4::Keys keys, Cancellation cancellation);

    // Sends the call and reads its answer, keeping at most `bodyLimit` bytes
    // of the body. Throws EngineFailure when the service cannot be reached.
    [[nodiscard]] HttpAnswer send(const AwsCall& call, size_t bodyLimit) const;
    // Sends the call and hands over the answer as it streams (object reads).
    [[nodiscard]] std::unique_ptr<HttpResponse> open(const AwsCall& call) const;

    // `text` with the keys cut out, for quoting a service's own words.
    [[nodiscard]] std::string redacted(std::string text) const;
    [[nodiscard]] const Cancellation& cancellation() const noexcept { return m_cancellation; }
    // The same keys, waiting on another cancellation (cleaning up after a
    // cancelled request must not itself be cancelled).
    [[nodiscard]] AwsClient withCancellation(Cancellation cancellation) const { return AwsClient(m_keys, std::move(cancellation)); }

private:
    [[nodiscard]] HttpRequest signedRequest(const AwsCall& call) const;

    sigv4::Keys m_keys;
    Cancellation m_cancellation;
};

// The failure an AWS error code stands for: refused keys, refused access,
// or the service's refusal of the request, quoting `code` and `message`.
[[nodiscard]] EngineFailure awsFailure(const remotefailure::Server& server, long status, std::string_view code,
    std::string_view message);

} // namespace cvorn
