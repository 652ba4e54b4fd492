#pragma once
// AWS Signature Version 4: the one signer of every AWS request (S3, Athena,
// STS). Written from AWS's description of the algorithm and checked against
// its published test suite.
//
//   canonical request = method \n encoded path \n sorted encoded query \n
//                       sorted lower-case headers (values trimmed, inner
//                       spaces collapsed) \n signed header names \n payload hash
//   string to sign    = "AWS4-HMAC-SHA256" \n time \n scope \n SHA-256(canonical request)
//   signing key       = HMAC chain over "AWS4" + secret, date, region, service, "aws4_request"
//
// Paths are encoded once, segment by segment (S3's rule, which the test
// suite's paths follow as well); they are never normalised. Pure; any thread.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn::sigv4 {

struct Keys {
    std::string accessKeyId;
    std::string secretKey;
    std::string sessionToken; // empty when the keys are long-lived
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method;
    // The Host header as sent: the host, with ":port" when it is not the
    // scheme's default.
    std::string host;
    // The path as sent, already encoded (encodePath).
    std::string encodedPath = "/";
    // Names and values as they are (not encoded).
    Pairs query;
    // Headers besides Host, X-Amz-Date and X-Amz-Security-Token, all signed.
    Pairs headers;
    // Hexadecimal SHA-256 of the body.
    std::string payloadHash;
};

struct Signature {
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signature;     // hexadecimal
    std::string authorization; // the Authorization header's value
    // The query as it is sent: the canonical (sorted, encoded) form.
    std::string encodedQuery;
    // Headers to add to the request: X-Amz-Date, X-Amz-Security-Token (with
    // a session token) and Authorization.
    Pairs headers;
};

// RFC 3986 encoding of AWS: every byte but A-Z a-z 0-9 - _ . ~ as %XY (upper
// case); "/" kept when `keepSlash`.
[[nodiscard]] std::string uriEncode(std::string_view text, bool keepSlash);
// A path of raw segments ("/bucket/my key") encoded for sending and signing.
[[nodiscard]] inline std::string encodePath(std::string_view path) { return uriEncode(path, true); }

[[nodiscard]] Signature sign(const Request& request, const Keys& keys, std::string_view region, std::string_view service,
    std::chrono::system_clock::time_point now);

// "20150830T123600Z".
[[nodiscard]] std::string amzDate(std::chrono::system_clock::time_point time);

} // namespace cvorn::sigv4
