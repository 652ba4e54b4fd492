/*
 * Turns a request, a set of keys and a moment into the query string and headers that make it a
 * signed AWS request. The strings that go into the signature are the ones handed back, so the
 * caller must send encodedQuery and the returned headers as they are, along with the same host,
 * path and body hash. The time is passed in rather than read from a clock, so equal input gives an
 * equal signature.
 */
#include "SigV4.h"

#include "Connectors/Crypto/Digest.h"
#include "Support/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace cvorn::sigv4 {

namespace {

// A header value with its ends trimmed and each run of spaces made one.
std::string trimmedValue(std::string_view value)
{
    std::string out;
    bool space = false;
    for (const char c : value) {
        if (c == ' ' || c == '\t') {
            space = true;
            continue;
        }
        // A space is written only once a later character arrives, which drops trailing ones;
        // leading ones are dropped because the output is still empty. "  a \t b " becomes "a b".
        if (space && !out.empty())
            out.push_back(' ');
        space = false;
        out.push_back(c);
    }
    return out;
}

} // namespace

std::string uriEncode(std::string_view text, bool keepSlash)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A plain char may be negative, which std::isalnum does not accept and which would index
        // outside the digits.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/')) {
            out.push_back(c);
        } else {
            out.push_back('%');
            // High half first: a space (0x20) becomes "%20", never "+", and a two-byte UTF-8
            // character becomes two such groups.
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0xF]);
        }
    }
    return out;
}

std::string amzDate(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    // Rounded down once, so the date and the clock below come from the same second.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", int(date.year()), unsigned(date.month()),
        unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()), int(clock.seconds().count()));
    return text;
}

Signature sign(const Request& request, const Keys& keys, std::string_view region, std::string_view service,
    std::chrono::system_clock::time_point now)
{
    Signature result;
    const std::string time = amzDate(now);
    // Cut from the same text, so the scope's date cannot differ from X-Amz-Date around midnight:
    // "20150830T123600Z" gives "20150830".
    const std::string date = time.substr(0, 8);

    // The query, sorted by encoded name and then encoded value.
    Pairs encoded;
    for (const auto& [name, value] : request.query)
        encoded.emplace_back(uriEncode(name, false), uriEncode(value, false));
    // Must follow the encoding, which changes the order: raw "a1" sorts before "a:", but "a%3A"
    // sorts before "a1".
    std::sort(encoded.begin(), encoded.end());
    // An empty value keeps its "=", so a bare name "uploads" is sent and signed as "uploads=".
    for (const auto& [name, value] : encoded)
        result.encodedQuery += (result.encodedQuery.empty() ? "" : "&") + name + "=" + value;

    // The headers by lower-case name; repeated names join their values with ",".
    result.headers.emplace_back("X-Amz-Date", time);
    if (!keys.sessionToken.empty())
        result.headers.emplace_back("X-Amz-Security-Token", keys.sessionToken);
    std::vector<std::pair<std::string, std::string>> headers;
    headers.emplace_back("host", trimmedValue(request.host));
    for (const auto& [name, value] : request.headers)
        headers.emplace_back(ascii::lowered(name), trimmedValue(value));
    // The date and session token are signed too, so they have to be in result.headers by now.
    for (const auto& [name, value] : result.headers)
        headers.emplace_back(ascii::lowered(name), trimmedValue(value));
    // Stable, so values of a repeated name stay in the order given: "b" then "a" joins to "b,a".
    std::stable_sort(headers.begin(), headers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string canonicalHeaders;
    std::string signedHeaders;
    for (size_t i = 0; i < headers.size(); ++i) {
        if (i > 0 && headers[i].first == headers[i - 1].first) {
            canonicalHeaders.pop_back(); // the "\n" of the previous value
            canonicalHeaders += "," + headers[i].second + "\n";
            continue;
        }
        canonicalHeaders += headers[i].first + ":" + headers[i].second + "\n";
        signedHeaders += (signedHeaders.empty() ? "" : ";") + headers[i].first;
    }

    // canonicalHeaders already ends in a line break, so the one added here makes the blank line
    // the format requires.
    result.canonicalRequest = request.method + "\n" + request.encodedPath + "\n" + result.encodedQuery + "\n"
        + canonicalHeaders + "\n" + signedHeaders + "\n" + request.payloadHash;
    const std::string scope = date + "/" + std::string(region) + "/" + std::string(service) + "/aws4_request";
    result.stringToSign
        = "AWS4-HMAC-SHA256\n" + time + "\n" + scope + "\n" + crypto::sha256Hex(result.canonicalRequest);

    // Each raw digest is the key of the next step, and only the final signature is turned into
    // hex. Date, region and service must be those of the scope, or the service derives another
    // key.
    std::string key = crypto::hmacSha256("AWS4" + keys.secretKey, date);
    key = crypto::hmacSha256(key, region);
    key = crypto::hmacSha256(key, service);
    key = crypto::hmacSha256(key, "aws4_request");
    result.signature = crypto::hex(crypto::hmacSha256(key, result.stringToSign));
    result.authorization = "AWS4-HMAC-SHA256 Credential=" + keys.accessKeyId + "/" + scope
        + ", SignedHeaders=" + signedHeaders + ", Signature=" + result.signature;
    // Added last, since the signature cannot cover the header that carries it.
    result.headers.emplace_back("Authorization", result.authorization);
    return result;
}

} // namespace cvorn::sigv4
