#pragma once
// Amazon S3 for the side processes (the S3 file system): every request the
// file system needs, signed with one account's keys for one region and sent
// to the S3 address the application configured (CCloudEndpoints::s3, with
// "{region}" and optionally "{bucket}").
//
// - Keys are secrets: they go only into each request's signature and the
//   security-token header, never into a URL, a log or an error text.
// - A bucket that lives in another region than the storage's is followed
//   there once, as S3's answer names it.
// - Failures are thrown as EngineFailure with the S3 error code ("AccessDenied",
//   "NoSuchKey", …) in the detail "aws_code" (empty when the service sent
//   none) and the HTTP status in "http_status"; a key or bucket that is not
//   there is error.connection.object_not_found, refused keys
//   error.credentials.keys_rejected, refused access
//   error.credentials.access_denied, an unreachable service
//   error.connection.failed, a cancelled request error.task.cancelled.
//
// Thread-safe: the object holds only its keys and addresses; each call
// makes and sends its own requests, on the caller's thread, and blocks until
// they are answered.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cvorn {

struct S3Bucket {
    std::string name;
    std::string region;       // empty when the listing does not say
    std::string creationDate; // ISO 8601 as listed, or empty
    std::string arn;          // BucketArn as listed, or empty
};

// What the unsigned HEAD of a bucket told of its region.
struct S3BucketRegionAnswer {
    // The x-amz-bucket-region header, whatever the status; empty when the
    // answer carries none, or when no request was sent (a bucket name that
    // no address can hold).
    std::string region;
    // Why the request got no answer (no network, a time-out, a name that
    // does not resolve, TLS); empty when one came.
    std::string failure;
};

// One entry of a listing page: an object, as ListObjectsV2 describes it.
struct S3ListedObject {
    std::string key;
    std::optional<uint64_t> size;
    std::string etag;         // exactly as listed (quotes included), or empty
    std::string lastModified; // ISO 8601 as listed, or empty
};

// One page of ListObjectsV2, keys decoded.
struct S3ListingPage {
    std::vector<S3ListedObject> contents;
    std::vector<std::string> commonPrefixes;
    std::string nextToken; // empty on the last page
};

// What HEAD or GET of an object answers.
struct S3ObjectInfo {
    std::optional<uint64_t> contentLength;
    std::string etag;
    std::string lastModified; // the HTTP date, or empty
};

struct S3CopyResult {
    std::string etag;
    std::string lastModified; // ISO 8601, or empty
};

struct S3DeleteError {
    std::string key;
    std::string code;
    std::string message;
};

struct S3DeleteResult {
    std::vector<std::string> deleted;
    std::vector<S3DeleteError> errors;
};

struct S3StorageKeys {
    std::string accessKeyId;
    std::string secretKey;
    std::string sessionToken; // empty for long-lived keys
};

class S3Storage {
public:
    // Set by another thread to give up the request it guards.
    using Cancel = std::shared_ptr<const std::atomic<bool>>;
    // Receives a body piece by piece; answers false to stop reading.
    using Sink = std::function<bool(std::string_view)>;

    S3Storage(S3StorageKeys keys, std::string endpointTemplate, std::string region);
    ~S3Storage();
    S3Storage(const S3Storage&) = delete;
    S3Storage& operator=(const S3Storage&) = delete;

    [[nodiscard]] const std::string& region() const noexcept { return m_region; }

    // ListBuckets (at most `maximum`).
    [[nodiscard]] std::vector<S3Bucket> listBuckets(size_t maximum) const;
    // One ListObjectsV2 page; `delimiter` and `token` may be empty, `maxKeys`
    // 0 for the service's default.
    [[nodiscard]] S3ListingPage listObjects(const std::string& bucket, const std::string& prefix,
        const std::string& delimiter, const std::string& token, int maxKeys, Cancel cancel = {}) const;
    [[nodiscard]] S3ObjectInfo headObject(const std::string& bucket, const std::string& key, Cancel cancel = {}) const;
    // GET of the object, or of bytes [first, last] when `range` is given;
    // of the version `etag` only, when it is not empty (another version
    // fails with "PreconditionFailed"). The body goes to `sink` in pieces of
    // at most `pieceSize` bytes as it arrives; it is never held whole.
    S3ObjectInfo getObject(const std::string& bucket, const std::string& key,
        std::optional<std::pair<uint64_t, uint64_t>> range, const std::string& etag, const Sink& sink,
        size_t pieceSize, Cancel cancel = {}) const;

    // The stored object's ETag.
    std::string putObject(const std::string& bucket, const std::string& key, std::string body, Cancel cancel = {}) const;
    [[nodiscard]] std::string createMultipartUpload(const std::string& bucket, const std::string& key, Cancel cancel = {}) const;
    // The part's ETag (empty when the service sent none).
    [[nodiscard]] std::string uploadPart(const std::string& bucket, const std::string& key, const std::string& uploadId,
        int partNumber, std::string body, Cancel cancel = {}) const;
    // `parts`: (part number, ETag) in order. The object's ETag.
    std::string completeMultipartUpload(const std::string& bucket, const std::string& key, const std::string& uploadId,
        const std::vector<std::pair<int, std::string>>& parts, Cancel cancel = {}) const;
    // Never cancelled: cleaning up after a failure must itself not fail.
    void abortMultipartUpload(const std::string& bucket, const std::string& key, const std::string& uploadId) const;
    // A server-side copy of `sourceBucket`/`sourceKey` to `bucket`/`key`.
    S3CopyResult copyObject(const std::string& bucket, const std::string& key, const std::string& sourceBucket,
        const std::string& sourceKey, bool copyMetadata, Cancel cancel = {}) const;
    void deleteObject(const std::string& bucket, const std::string& key, Cancel cancel = {}) const;
    // Quiet DeleteObjects of at most 1000 keys.
    S3DeleteResult deleteObjects(const std::string& bucket, const std::vector<std::string>& keys, Cancel cancel = {}) const;

    // The region S3 names for `bucket` in the x-amz-bucket-region header of
    // an unsigned HEAD request (the status does not matter: a private
    // bucket's 403 names it too); empty when it names none or cannot be
    // reached. No keys are needed; never throws.
    [[nodiscard]] static std::string bucketRegion(const std::string& endpointTemplate, const std::string& bucket);
    // The same lookup, telling an answer without the header from a request
    // that got no answer (see S3BucketRegionAnswer).
    [[nodiscard]] static S3BucketRegionAnswer askBucketRegion(const std::string& endpointTemplate, const std::string& bucket);

private:
    S3StorageKeys m_keys;
    std::string m_endpointTemplate;
    std::string m_region;
};

} // namespace cvorn
