#include "S3Client.h"

#include "XmlTree.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <set>

namespace cvorn {

namespace {

constexpr std::string_view service = "S3";

void checkBucketName(const std::string& bucket)
{
    bool valid = !bucket.empty() && bucket.size() <= 255;
    for (const char c : bucket)
        valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_');
    if (!valid)
        throw remotefailure::objectNotFound({service, {}, 0}, "the bucket \"" + bucket + "\"", "it is not a valid bucket name");
}

std::string s3Uri(const std::string& bucket, const std::string& key) { return "s3://" + bucket + "/" + key; }

std::unique_ptr<XmlElement> xmlOf(const AwsCall& call, const HttpAnswer& answer)
{
    auto root = parseXml(answer.body);
    if (!root)
        throw remotefailure::protocolError(call.endpoint.failureServer(), "the answer is not XML");
    return root;
}

uint64_t numberOf(const std::string& text)
{
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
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
        if (const size_t at = url.find("{bucket}."); at != std::string::npos)
            url.erase(at, 9);
        call.endpoint = resolveEndpoint(service, url, {{"region", region}});
        call.path = "/";
    } else {
        checkBucketName(bucket);
        call.endpoint = resolveEndpoint(service, m_endpointTemplate, {{"region", region}, {"bucket", bucket}});
        call.path = virtualHosted ? "/" + key : "/" + bucket + (key.empty() ? "" : "/" + key);
    }
    return call;
}

EngineFailure S3Client::failureOf(const AwsCall& call, const HttpAnswer& answer, const std::string& object) const
{
    std::string code;
    std::string message;
    if (auto root = parseXml(answer.body); root && root->name == "Error") {
        code = root->textAt({"Code"});
        message = m_client.redacted(root->textAt({"Message"}));
    }
    const auto server = call.endpoint.failureServer();
    if (answer.status == 404 || code == "NoSuchKey" || code == "NoSuchBucket")
        return remotefailure::objectNotFound(server, object, code.empty() ? "HTTP status 404" : code + ": " + message);
    return awsFailure(server, answer.status, code, message);
}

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
        if (!region.empty() && region != call.region) {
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
                if (buckets.size() >= maximum)
                    return buckets;
                buckets.push_back({bucket->textAt({"Name"}), bucket->textAt({"BucketRegion"})});
            }
        }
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
            objects.push_back({content->textAt({"Key"}), numberOf(content->textAt({"Size"})), content->textAt({"ETag"})});
        }
        token = root->textAt({"NextContinuationToken"});
        if (root->textAt({"IsTruncated"}) != "true" || token.empty())
            break;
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
        if (failure.code() == errorcode::connectionObjectNotFound)
            return std::nullopt;
        throw;
    }
}

std::string S3Client::getRange(const std::string& region, const std::string& bucket, const std::string& key,
    uint64_t first, uint64_t last, const std::string& etag)
{
    AwsCall get = call(region, bucket, key, "GET");
    get.headers.emplace_back("Range", "bytes=" + std::to_string(first) + "-" + std::to_string(last));
    if (!etag.empty())
        get.headers.emplace_back("If-Match", etag);
    const uint64_t wanted = last - first + 1;
    Answer answer = send(get, bucket, key, s3Uri(bucket, key), size_t(wanted) + 1);
    if (answer.http.status != 206 && !(first == 0 && answer.http.status == 200))
        throw remotefailure::protocolError(get.endpoint.failureServer(), "the object was not sent by range");
    if (answer.http.body.size() != wanted)
        throw remotefailure::protocolError(get.endpoint.failureServer(),
            "a range of " + std::to_string(wanted) + " bytes came as " + std::to_string(answer.http.body.size()));
    return std::move(answer.http.body);
}

void S3Client::putObject(const std::string& region, const std::string& bucket, const std::string& key, std::string body)
{
    AwsCall put = call(region, bucket, key, "PUT");
    put.body = std::move(body);
    (void)send(std::move(put), bucket, key, s3Uri(bucket, key));
}

void S3Client::deleteObject(const std::string& region, const std::string& bucket, const std::string& key)
{
    (void)send(call(region, bucket, key, "DELETE"), bucket, key, s3Uri(bucket, key));
}

void S3Client::uploadFile(const std::string& region, const std::string& bucket, const std::string& key,
    const std::string& path, uint64_t partSize)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw EngineFailure(errorcode::fileReadFailed, "The file \"" + path + "\" cannot be read", {{"path", path}});
    const uint64_t size = uint64_t(file.tellg());
    file.seekg(0);
    const auto readPiece = [&](uint64_t length) {
        std::string bytes(size_t(length), '\0');
        if (!file.read(bytes.data(), std::streamsize(length)))
            throw EngineFailure(errorcode::fileReadFailed, "The file \"" + path + "\" cannot be read", {{"path", path}});
        return bytes;
    };
    if (size <= partSize) {
        putObject(region, bucket, key, readPiece(size));
        return;
    }
    // S3 takes at most 10,000 parts.
    partSize = std::max(partSize, (size + 9999) / 10000);
    const std::string object = s3Uri(bucket, key);
    AwsCall create = call(region, bucket, key, "POST");
    create.query.emplace_back("uploads", "");
    const Answer created = send(create, bucket, key, object);
    const std::string uploadId = xmlOf(create, created.http)->textAt({"UploadId"});
    if (uploadId.empty())
        throw remotefailure::protocolError(create.endpoint.failureServer(), "no upload id came back");
    const std::string uploadRegion = created.region;
    try {
        std::string parts;
        int number = 0;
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
        throw;
    }
}

} // namespace cvorn
