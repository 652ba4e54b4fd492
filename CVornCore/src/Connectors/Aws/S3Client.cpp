/*
 * Speaks S3's REST interface: listings, ranged and streamed reads, single and multipart uploads,
 * copies and deletions. call builds the address from the endpoint template; send has the client
 * sign and send it, follows a bucket to its region once and throws on a status outside 2xx; the
 * methods then read the XML or headers that come back. getObject streams its answer and so does
 * the region step itself, while anonymousBucketRegion uses neither the keys nor send. The object
 * holds just the client and the template, so a region learned during one call is not remembered
 * for the next.
 */
#include "S3Client.h"

#include "XmlTree.h"

#include "Connectors/Crypto/Base64.h"
#include "Connectors/Crypto/Digest.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <set>

namespace cvorn {

namespace {

constexpr std::string_view service = "S3";

// Runs before the name is put into a host or path, where a "/" or ":" would change the address. An
// empty name fails and 255 characters still pass.
void checkBucketName(const std::string& bucket)
{
    bool valid = !bucket.empty() && bucket.size() <= 255;
    // The cast matters: isalnum is undefined for a negative char, which a byte of a non-ASCII name
    // can be.
    for (const char c : bucket)
        valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_');
    if (!valid)
        throw remotefailure::objectNotFound({service, {}, 0}, "the bucket \"" + bucket + "\"", "it is not a valid bucket name");
}

std::string s3Uri(const std::string& bucket, const std::string& key) { return "s3://" + bucket + "/" + key; }

// Never returns null, so callers use the root without a test. Where an answer without XML is
// acceptable, the code calls parseXml directly.
std::unique_ptr<XmlElement> xmlOf(const AwsCall& call, const HttpAnswer& answer)
{
    auto root = parseXml(answer.body);
    if (!root)
        throw remotefailure::protocolError(call.endpoint.failureServer(), "the answer is not XML");
    return root;
}

// Lenient: reads the leading digits and gives 0 for an empty, non-numeric or overflowing text, so
// a 0 may also mean "unknown". optionalNumberOf keeps the two apart.
uint64_t numberOf(const std::string& text)
{
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<uint64_t> optionalNumberOf(const std::string& text)
{
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12" gives 12, while "12ab", an empty text and an overflow
    // give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A key of a listing asked with encoding-type=url: "+" is a space, %XY a byte.
std::string urlDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // "a%2Fb" gives 2 * 16 + 15 = 47, a "/". The output is not scanned again, so "%2B"
            // becomes a "+" and stays one. A "%" without two hex digits after it is copied as it
            // stands.
            out.push_back(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Works on one input character at a time, so the "&" of an entity just written is not escaped
// again. An ETag's own quotes become "&quot;".
std::string xmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// A 200 answer that carries an S3 error instead of its result (copies and
// completions fail this way after their status line).
bool carriesError(const HttpAnswer& answer)
{
    // A body that is not XML counts as no error here, since the status was already 2xx when this
    // is asked.
    const auto root = parseXml(answer.body);
    return root && root->name == "Error";
}

} // namespace

std::optional<S3Location> parseS3Uri(std::string_view uri)
{
    constexpr std::string_view scheme = "s3://";
    if (uri.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    uri.remove_prefix(scheme.size());
    const size_t slash = uri.find('/');
    S3Location location{std::string(uri.substr(0, slash)), slash == std::string_view::npos ? "" : std::string(uri.substr(slash + 1))};
    if (location.bucket.empty())
        return std::nullopt;
    return location;
}

S3Client::S3Client(AwsClient client, std::string endpointTemplate)
    : m_client(std::move(client))
    , m_endpointTemplate(std::move(endpointTemplate))
{
}

// Supports both address styles: a template with "{bucket}" carries the bucket in the address, and
// otherwise it becomes the first path segment. The path stays raw here, because signing encodes
// it. Throws for an invalid bucket name before anything is sent.
AwsCall S3Client::call(const std::string& region, const std::string& bucket, const std::string& key, std::string method) const
{
    AwsCall call;
    call.signingService = "s3";
    call.region = region;
    call.method = std::move(method);
    const bool virtualHosted = m_endpointTemplate.find("{bucket}") != std::string::npos;
    if (bucket.empty()) {
        // The service itself: a virtual-hosted URL without its bucket label.
        std::string url = m_endpointTemplate;
        // The 9 is the length of "{bucket}." with its dot, so "{bucket}.s3.{region}" becomes
        // "s3.{region}".
        if (const size_t at = url.find("{bucket}."); at != std::string::npos)
            url.erase(at, 9);
        call.endpoint = resolveEndpoint(service, url, {{"region", region}});
        call.path = "/";
    } else {
        checkBucketName(bucket);
        call.endpoint = resolveEndpoint(service, m_endpointTemplate, {{"region", region}, {"bucket", bucket}});
        // For key "a/b" in bucket "data" this gives "/a/b" or "/data/a/b". An empty key addresses
        // the bucket itself.
        call.path = virtualHosted ? "/" + key : "/" + bucket + (key.empty() ? "" : "/" + key);
    }
    return call;
}

// The XML body supplies code and message when there is one. A HEAD answer has none, so there the
// status decides. `object` is the wording that a not-found failure uses for what was missing.
EngineFailure S3Client::failureOf(const AwsCall& call, const HttpAnswer& answer, const std::string& object) const
{
    std::string code;
    std::string message;
    if (auto root = parseXml(answer.body); root && root->name == "Error") {
        code = root->textAt({"Code"});
        message = m_client.redacted(root->textAt({"Message"}));
    }
    const auto server = call.endpoint.failureServer();
    // Not-found is decided before awsFailure is asked, which has no case for it and would report a
    // refused query.
    EngineFailure failure = (answer.status == 404 || code == "NoSuchKey" || code == "NoSuchBucket")
        ? remotefailure::objectNotFound(server, object, code.empty() ? "HTTP status 404" : code + ": " + message)
        : awsFailure(server, answer.status, code, message);
    // The service's own error code ("AccessDenied"), for callers that branch on it.
    CError error = failure.error();
    // Keys and values are parallel lists, so each key needs its value pushed in step. The code is
    // added even when it is empty.
    error.detailKeys.emplace_back("aws_code");
    error.detailValues.push_back(code);
    error.detailKeys.emplace_back("http_status");
    error.detailValues.push_back(std::to_string(answer.status));
    return EngineFailure(std::move(error));
}

// Takes the call by value because a move to another region replaces it. `bucket` and `key` must be
// those the call was built from, as the address is built anew from them. The region returned is
// the one that answered, which uploadFile uses for its later requests.
S3Client::Answer S3Client::send(AwsCall call, const std::string& bucket, const std::string& key,
    const std::string& object, size_t bodyLimit)
{
    HttpAnswer answer = m_client.send(call, bodyLimit);
    if (answer.status == 301 || answer.status == 307 || answer.status == 400) {
        // A bucket in another region: S3 names the right one.
        std::string region = answer.header("x-amz-bucket-region");
        if (region.empty()) {
            if (auto root = parseXml(answer.body))
                region = root->textAt({"Region"});
        }
        // A resend needs a region that differs from the one just tried; otherwise the first answer
        // is reported as the failure. There is one resend at most, so two regions naming each
        // other cannot cause a loop.
        if (!region.empty() && region != call.region) {
            // Endpoint and path are rebuilt for the new region, and the signature follows from
            // them. Query, headers and body do not depend on the region and are copied over; a new
            // field of AwsCall set by a method here would have to be copied as well.
            AwsCall moved = this->call(region, bucket, key, call.method);
            moved.query = call.query;
            moved.headers = call.headers;
            moved.body = call.body;
            call = std::move(moved);
            answer = m_client.send(call, bodyLimit);
        }
    }
    if (answer.status < 200 || answer.status >= 300)
        throw failureOf(call, answer, object);
    return {std::move(answer), call.region};
}

std::vector<S3Bucket> S3Client::listBuckets(const std::string& region, size_t maximum)
{
    std::vector<S3Bucket> buckets;
    std::set<std::string> tokens;
    std::string token;
    do {
        AwsCall list = call(region, {}, {}, "GET");
        if (!token.empty())
            list.query.emplace_back("continuation-token", token);
        const Answer answer = send(list, {}, {}, "the bucket list");
        const auto root = xmlOf(list, answer.http);
        if (const XmlElement* all = root->child("Buckets")) {
            for (const XmlElement* bucket : all->all("Bucket")) {
                // Reaching the bound ends the listing inside a page, without asking for the next
                // one.
                if (buckets.size() >= maximum)
                    return buckets;
                buckets.push_back({bucket->textAt({"Name"}), bucket->textAt({"BucketRegion"}),
                    bucket->textAt({"CreationDate"}), bucket->textAt({"BucketArn"})});
            }
        }
        // The set remembers the tokens already used. A repeated one ends the loop quietly with the
        // buckets found so far, whereas listObjects treats it as a failure.
        token = root->textAt({"ContinuationToken"});
    } while (!token.empty() && tokens.insert(token).second);
    return buckets;
}

std::string S3Client::bucketRegion(const std::string& region, const std::string& bucket)
{
    AwsCall location = call(region, bucket, {}, "GET");
    location.query.emplace_back("location", "");
    const Answer answer = send(location, bucket, {}, "the bucket " + bucket);
    const auto root = xmlOf(location, answer.http);
    // The answer's root element holds the region directly as its text, so no child is looked up.
    const std::string constraint = root->text;
    // No constraint is S3's first region; "EU" an old name of eu-west-1.
    if (constraint.empty())
        return "us-east-1";
    if (constraint == "EU")
        return "eu-west-1";
    return constraint;
}

std::vector<S3Object> S3Client::listObjects(const std::string& region, const std::string& bucket,
    const std::string& prefix, size_t maximum)
{
    std::vector<S3Object> objects;
    std::set<std::string> tokens;
    std::string token;
    for (;;) {
        AwsCall list = call(region, bucket, {}, "GET");
        list.query = {{"list-type", "2"}, {"prefix", prefix}};
        if (!token.empty())
            list.query.emplace_back("continuation-token", token);
        const Answer answer = send(list, bucket, {}, s3Uri(bucket, prefix));
        const auto root = xmlOf(list, answer.http);
        for (const XmlElement* content : root->all("Contents")) {
            if (objects.size() >= maximum)
                return objects;
            // A size that cannot be read becomes 0 here; listObjectsPage leaves it unset instead.
            objects.push_back({content->textAt({"Key"}), numberOf(content->textAt({"Size"})), content->textAt({"ETag"})});
        }
        token = root->textAt({"NextContinuationToken"});
        // Both signs are needed to go on: an answer marked as truncated but without a token could
        // only be asked for again from the start.
        if (root->textAt({"IsTruncated"}) != "true" || token.empty())
            break;
        // A token seen before would make the loop endless. Throwing keeps a partial list from
        // being taken for the whole.
        if (!tokens.insert(token).second)
            throw remotefailure::protocolError(list.endpoint.failureServer(), "the listing repeats a page");
    }
    return objects;
}

std::optional<S3Object> S3Client::headObject(const std::string& region, const std::string& bucket, const std::string& key)
{
    try {
        const Answer answer = send(call(region, bucket, key, "HEAD"), bucket, key, s3Uri(bucket, key));
        return S3Object{key, numberOf(answer.http.header("content-length")), answer.http.header("etag")};
    } catch (const EngineFailure& failure) {
        // Only a missing object becomes an empty result. Refused access or an unreachable service
        // is passed on, so that it is not mistaken for absence.
        if (failure.code() == errorcode::connectionObjectNotFound)
            return std::nullopt;
        throw;
    }
}

// Both ends are included, as in HTTP: first 0 and last 99 ask for 100 bytes. `last` must not be
// below `first`, or the unsigned length wraps. With an etag, S3 refuses the read if the object has
// changed since.
std::string S3Client::getRange(const std::string& region, const std::string& bucket, const std::string& key,
    uint64_t first, uint64_t last, const std::string& etag)
{
    AwsCall get = call(region, bucket, key, "GET");
    get.headers.emplace_back("Range", "bytes=" + std::to_string(first) + "-" + std::to_string(last));
    if (!etag.empty())
        get.headers.emplace_back("If-Match", etag);
    const uint64_t wanted = last - first + 1;
    // One byte more than wanted is allowed in, so an answer that is too long shows as a wrong size
    // below without the whole object being kept.
    Answer answer = send(get, bucket, key, s3Uri(bucket, key), size_t(wanted) + 1);
    // A server that ignores the range sends status 200 and the object from its start. That is
    // usable only when the range starts at 0, and the size test below then requires the object to
    // end where the range does.
    if (answer.http.status != 206 && !(first == 0 && answer.http.status == 200))
        throw remotefailure::protocolError(get.endpoint.failureServer(), "the object was not sent by range");
    if (answer.http.body.size() != wanted)
        throw remotefailure::protocolError(get.endpoint.failureServer(),
            "a range of " + std::to_string(wanted) + " bytes came as " + std::to_string(answer.http.body.size()));
    return std::move(answer.http.body);
}

std::string S3Client::putObject(const std::string& region, const std::string& bucket, const std::string& key, std::string body)
{
    AwsCall put = call(region, bucket, key, "PUT");
    put.body = std::move(body);
    return send(std::move(put), bucket, key, s3Uri(bucket, key)).http.header("etag");
}

// Fetches a single page; the caller passes nextToken back in until it comes out empty. With a
// delimiter, keys that share a prefix up to it come as one entry in commonPrefixes. A maxKeys of 0
// or less leaves the page size to the server.
S3ListingPage S3Client::listObjectsPage(const std::string& region, const std::string& bucket, const std::string& prefix,
    const std::string& delimiter, const std::string& token, int maxKeys)
{
    AwsCall list = call(region, bucket, {}, "GET");
    list.query = {{"list-type", "2"}, {"prefix", prefix}, {"encoding-type", "url"}};
    if (!delimiter.empty())
        list.query.emplace_back("delimiter", delimiter);
    if (!token.empty())
        list.query.emplace_back("continuation-token", token);
    if (maxKeys > 0)
        list.query.emplace_back("max-keys", std::to_string(maxKeys));
    const Answer answer = send(list, bucket, {}, s3Uri(bucket, prefix));
    const auto root = xmlOf(list, answer.http);
    // Decoding depends on what the answer says, not on what was asked. A server that ignores
    // encoding-type sends raw keys, and decoding those would turn "a+b" into "a b".
    const bool encoded = root->textAt({"EncodingType"}) == "url";
    const auto decoded = [encoded](const std::string& text) { return encoded ? urlDecoded(text) : text; };
    S3ListingPage page;
    for (const XmlElement* content : root->all("Contents")) {
        if (!content->child("Key"))
            continue;
        page.contents.push_back({decoded(content->textAt({"Key"})),
            content->child("Size") ? optionalNumberOf(content->textAt({"Size"})) : std::nullopt,
            content->textAt({"ETag"}), content->textAt({"LastModified"})});
    }
    for (const XmlElement* common : root->all("CommonPrefixes")) {
        if (common->child("Prefix"))
            page.commonPrefixes.push_back(decoded(common->textAt({"Prefix"})));
    }
    if (root->textAt({"IsTruncated"}) == "true")
        page.nextToken = root->textAt({"NextContinuationToken"});
    // The same token coming back would have the caller fetch this page again and again.
    if (page.nextToken == token && !token.empty())
        throw remotefailure::protocolError(list.endpoint.failureServer(), "the listing repeats a page");
    return page;
}

// Unlike headObject, a missing object is a failure here, and a length that cannot be read stays
// unset.
S3ObjectInfo S3Client::objectInfo(const std::string& region, const std::string& bucket, const std::string& key)
{
    const Answer answer = send(call(region, bucket, key, "HEAD"), bucket, key, s3Uri(bucket, key));
    return {optionalNumberOf(answer.http.header("content-length")), answer.http.header("etag"),
        answer.http.header("last-modified")};
}

// Hands the object to `sink` piece by piece instead of holding it in memory. The view a sink gets
// points into a reused buffer, so it must copy what it wants to keep. Returning false ends the
// read early without a failure.
S3ObjectInfo S3Client::getObject(const std::string& region, const std::string& bucket, const std::string& key,
    std::optional<std::pair<uint64_t, uint64_t>> range, const std::string& etag,
    const std::function<bool(std::string_view)>& sink, size_t pieceSize)
{
    AwsCall get = call(region, bucket, key, "GET");
    if (range)
        get.headers.emplace_back("Range", "bytes=" + std::to_string(range->first) + "-" + std::to_string(range->second));
    if (!etag.empty())
        get.headers.emplace_back("If-Match", etag);
    const std::string object = s3Uri(bucket, key);
    std::unique_ptr<HttpResponse> response = m_client.open(get);
    if (response->status() == 301 || response->status() == 307 || response->status() == 400) {
        // A bucket in another region: S3 names the right one.
        HttpAnswer answer{response->status(), response->headers(), response->readAll(answerLimit)};
        std::string moved = answer.header("x-amz-bucket-region");
        if (moved.empty()) {
            if (auto root = parseXml(answer.body))
                moved = root->textAt({"Region"});
        }
        if (moved.empty() || moved == get.region)
            throw failureOf(get, answer, object);
        // The headers carry the range and the etag condition, so they must move to the new call,
        // or the second read could deliver other bytes than were asked for.
        AwsCall again = call(moved, bucket, key, "GET");
        again.headers = get.headers;
        get = std::move(again);
        response = m_client.open(get);
    }
    // Judges whichever response is now current, the first or the one from the other region.
    const long status = response->status();
    if (status < 200 || status >= 300) {
        const HttpAnswer answer{status, response->headers(), response->readAll(answerLimit)};
        throw failureOf(get, answer, object);
    }
    if (range && status != 206 && !(range->first == 0 && status == 200))
        throw remotefailure::protocolError(get.endpoint.failureServer(), "the object was not sent by range");
    // For a range, content-length is the length of the part sent, not of the whole object.
    S3ObjectInfo info{optionalNumberOf(response->header("content-length")), response->header("etag"),
        response->header("last-modified")};
    std::string piece;
    while (response->read(piece, pieceSize) > 0) {
        if (!sink(piece))
            break;
        piece.clear();
    }
    return info;
}

// The id returned must go with every later part, and with the completion or abort of this upload.
// S3 keeps the parts until one of those two happens.
std::string S3Client::createMultipartUpload(const std::string& region, const std::string& bucket, const std::string& key)
{
    AwsCall create = call(region, bucket, key, "POST");
    create.query.emplace_back("uploads", "");
    const Answer created = send(create, bucket, key, s3Uri(bucket, key));
    return xmlOf(create, created.http)->textAt({"UploadId"});
}

std::string S3Client::uploadPart(const std::string& region, const std::string& bucket, const std::string& key,
    const std::string& uploadId, int partNumber, std::string body)
{
    AwsCall part = call(region, bucket, key, "PUT");
    part.query = {{"partNumber", std::to_string(partNumber)}, {"uploadId", uploadId}};
    part.body = std::move(body);
    // The caller must keep this ETag together with its part number, since completeMultipartUpload
    // lists both.
    return send(std::move(part), bucket, key, s3Uri(bucket, key)).http.header("etag");
}

std::string S3Client::completeMultipartUpload(const std::string& region, const std::string& bucket,
    const std::string& key, const std::string& uploadId, const std::vector<std::pair<int, std::string>>& parts)
{
    AwsCall complete = call(region, bucket, key, "POST");
    complete.query.emplace_back("uploadId", uploadId);
    complete.body = "<CompleteMultipartUpload>";
    // The parts are written in the order given, and S3 expects them by ascending part number.
    for (const auto& [number, etag] : parts)
        complete.body += "<Part><PartNumber>" + std::to_string(number) + "</PartNumber><ETag>" + xmlEscaped(etag)
            + "</ETag></Part>";
    complete.body += "</CompleteMultipartUpload>";
    const std::string object = s3Uri(bucket, key);
    const Answer completed = send(complete, bucket, key, object);
    // send has already let the 2xx status pass, so the body needs its own check before the object
    // counts as made.
    if (carriesError(completed.http))
        throw failureOf(complete, completed.http, object);
    const auto root = parseXml(completed.http.body);
    return root ? root->textAt({"ETag"}) : std::string();
}

void S3Client::abortMultipartUpload(const std::string& region, const std::string& bucket, const std::string& key,
    const std::string& uploadId)
{
    AwsCall abort = call(region, bucket, key, "DELETE");
    abort.query.emplace_back("uploadId", uploadId);
    (void)send(abort, bucket, key, s3Uri(bucket, key));
}

S3CopyResult S3Client::copyObject(const std::string& region, const std::string& bucket, const std::string& key,
    const std::string& sourceBucket, const std::string& sourceKey, bool copyMetadata)
{
    // call checks the target bucket only. The source goes into a header, so its name is checked
    // here.
    checkBucketName(sourceBucket);
    AwsCall copy = call(region, bucket, key, "PUT");
    copy.headers.emplace_back("x-amz-copy-source", sourceBucket + "/" + sigv4::uriEncode(sourceKey, true));
    if (copyMetadata)
        copy.headers.emplace_back("x-amz-metadata-directive", "COPY");
    const std::string object = s3Uri(bucket, key);
    const Answer copied = send(copy, bucket, key, object);
    if (carriesError(copied.http))
        throw failureOf(copy, copied.http, object);
    const auto root = parseXml(copied.http.body);
    // The copy itself succeeded by this point, so an unreadable body costs the ETag and date but
    // is no failure.
    if (!root)
        return {};
    return {root->textAt({"ETag"}), root->textAt({"LastModified"})};
}

// Sends the keys as one batch without splitting it; S3 takes up to 1000 in such a request. A key
// that cannot be deleted does not throw but appears in the result's errors, which callers must
// look at.
S3DeleteResult S3Client::deleteObjects(const std::string& region, const std::string& bucket,
    const std::vector<std::string>& keys)
{
    AwsCall batch = call(region, bucket, {}, "POST");
    batch.query.emplace_back("delete", "");
    // Quiet asks S3 to report failed keys only, so an empty `deleted` does not mean that nothing
    // was deleted.
    batch.body = "<Delete><Quiet>true</Quiet>";
    for (const std::string& key : keys)
        batch.body += "<Object><Key>" + xmlEscaped(key) + "</Key></Object>";
    batch.body += "</Delete>";
    // The checksum covers the exact bytes sent, so it must be computed after the body is complete.
    batch.headers.emplace_back("Content-MD5", base64::encode(crypto::md5(batch.body)));
    const Answer answer = send(batch, bucket, {}, s3Uri(bucket, {}));
    S3DeleteResult result;
    if (const auto root = parseXml(answer.http.body)) {
        for (const XmlElement* deleted : root->all("Deleted"))
            result.deleted.push_back(deleted->textAt({"Key"}));
        for (const XmlElement* error : root->all("Error"))
            result.errors.push_back({error->textAt({"Key"}), error->textAt({"Code"}), m_client.redacted(error->textAt({"Message"}))});
    }
    return result;
}

S3BucketRegionAnswer S3Client::anonymousBucketRegion(const std::string& bucket) const
{
    // A bucket name no address can hold is asked nothing.
    std::optional<AwsCall> head;
    try {
        head = call("us-east-1", bucket, {}, "HEAD");
    } catch (const EngineFailure&) {
        return {};
    }
    try {
        // Built straight from the endpoint and not through the client, so no key or signature goes
        // with it.
        HttpRequest request = head->endpoint.request("HEAD", head->path);
        // The status is not looked at: S3 names the region in this header even when it refuses or
        // redirects the request. A failure to reach the service is returned as text instead of
        // thrown.
        const HttpAnswer answer = exchange(request, head->endpoint.failureServer(), Cancellation(), 0);
        return {answer.header("x-amz-bucket-region"), {}};
    } catch (const EngineFailure& failure) {
        return {{}, failure.what()};
    }
}

// S3 also reports success for a key that does not exist, so this does not show whether the object
// was there.
void S3Client::deleteObject(const std::string& region, const std::string& bucket, const std::string& key)
{
    (void)send(call(region, bucket, key, "DELETE"), bucket, key, s3Uri(bucket, key));
}

void S3Client::uploadFile(const std::string& region, const std::string& bucket, const std::string& key,
    const std::string& path, uint64_t partSize)
{
    // Opening at the end makes tellg give the file's size; the seek back to 0 must come before the
    // first read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw EngineFailure(errorcode::fileReadFailed, "The file \"" + path + "\" cannot be read", {{"path", path}});
    const uint64_t size = uint64_t(file.tellg());
    file.seekg(0);
    // Reads on from where the last piece ended, so pieces must be taken in order. A file that has
    // become shorter since its size was taken fails here instead of sending a short piece.
    const auto readPiece = [&](uint64_t length) {
        std::string bytes(size_t(length), '\0');
        if (!file.read(bytes.data(), std::streamsize(length)))
            throw EngineFailure(errorcode::fileReadFailed, "The file \"" + path + "\" cannot be read", {{"path", path}});
        return bytes;
    };
    // A file of exactly partSize bytes, or an empty one, goes out as a single PUT.
    if (size <= partSize) {
        putObject(region, bucket, key, readPiece(size));
        return;
    }
    // S3 takes at most 10,000 parts.
    partSize = std::max(partSize, (size + 9999) / 10000);
    // Rounding up keeps the count within the limit: 200,000,000,001 bytes need parts of at least
    // 20,000,001 bytes, which makes 10,000 parts.
    const std::string object = s3Uri(bucket, key);
    AwsCall create = call(region, bucket, key, "POST");
    create.query.emplace_back("uploads", "");
    const Answer created = send(create, bucket, key, object);
    const std::string uploadId = xmlOf(create, created.http)->textAt({"UploadId"});
    // Thrown before the try block, as without an id there is no upload to abort.
    if (uploadId.empty())
        throw remotefailure::protocolError(create.endpoint.failureServer(), "no upload id came back");
    // The upload exists in the region that answered. Using it from here on spares each part a
    // refused first attempt with its whole body.
    const std::string uploadRegion = created.region;
    try {
        std::string parts;
        int number = 0;
        // With 25 bytes and parts of 10, the loop sends 10, 10 and 5 as parts 1 to 3. Only one
        // part is read into memory at a time.
        for (uint64_t done = 0; done < size; done += partSize) {
            ++number;
            AwsCall part = call(uploadRegion, bucket, key, "PUT");
            part.query = {{"partNumber", std::to_string(number)}, {"uploadId", uploadId}};
            part.body = readPiece(std::min(partSize, size - done));
            const Answer sent = send(std::move(part), bucket, key, object);
            parts += "<Part><PartNumber>" + std::to_string(number) + "</PartNumber><ETag>" + sent.http.header("etag")
                + "</ETag></Part>";
        }
        AwsCall complete = call(uploadRegion, bucket, key, "POST");
        complete.query.emplace_back("uploadId", uploadId);
        complete.body = "<CompleteMultipartUpload>" + parts + "</CompleteMultipartUpload>";
        const Answer completed = send(complete, bucket, key, object);
        // A completion can fail after its 200 status line: the body says so.
        if (auto root = parseXml(completed.http.body); root && root->name == "Error")
            throw failureOf(complete, completed.http, object);
    } catch (...) {
        // The parts sent so far are dropped; the object was never made.
        try {
            S3Client cleaner(m_client.withCancellation(Cancellation()), m_endpointTemplate);
            AwsCall abort = cleaner.call(uploadRegion, bucket, key, "DELETE");
            abort.query.emplace_back("uploadId", uploadId);
            (void)cleaner.send(abort, bucket, key, object);
        } catch (const EngineFailure&) {
            // The upload stays unfinished; S3 keeps it invisible.
        }
        // Passes on the first failure, not the one from the abort, so the caller learns why the
        // upload stopped.
        throw;
    }
}

} // namespace cvorn
