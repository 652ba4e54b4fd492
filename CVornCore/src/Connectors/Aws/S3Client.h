#pragma once
// Amazon S3 through its REST API, signed with the account's keys: bucket
// listing and location, object listing, object reads by byte range, and
// object writes (one PUT, or a multipart upload for large files).
//
// Bucket names are checked before use (letters, digits, ".", "-", "_");
// object keys are URI-encoded segment by segment and sent exactly as
// signed. A bucket that lives in another region than the one asked for is
// followed there once, as S3's answer names it. Listings are bounded, and a
// page loop that repeats a continuation token stops. One thread at a time.

#include "AwsClient.h"

#include "CVornCore/Connectors/S3Storage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

struct S3Object {
    std::string key;
    uint64_t size = 0;
    std::string etag;
};

// "s3://bucket/some/key" taken apart.
struct S3Location {
    std::string bucket;
    std::string key; // may be empty (the bucket itself) or end in "/"
};
// Nothing when `uri` does not start with "s3://" or names no bucket.
[[nodiscard]] std::optional<S3Location> parseS3Uri(std::string_view uri);

class S3Client {
public:
    // `endpointTemplate` is the configured S3 URL (CCloudEndpoints::s3).
    S3Client(AwsClient client, std::string endpointTemplate);

    [[nodiscard]] std::vector<S3Bucket> listBuckets(const std::string& region, size_t maximum);
    // The bucket's region (GetBucketLocation).
    [[nodiscard]] std::string bucketRegion(const std::string& region, const std::string& bucket);
    [[nodiscard]] std::vector<S3Object> listObjects(const std::string& region, const std::string& bucket,
        const std::string& prefix, size_t maximum);
    // The object's size and ETag, or nothing when there is no such object.
    [[nodiscard]] std::optional<S3Object> headObject(const std::string& region, const std::string& bucket,
        const std::string& key);
    // Bytes [first, last] of the object, which must still have `etag`.
    [[nodiscard]] std::string getRange(const std::string& region, const std::string& bucket, const std::string& key,
        uint64_t first, uint64_t last, const std::string& etag);

    // One page of a listing (keys sent and answered URL-encoded, so any key
    // arrives whole); `delimiter` and `token` may be empty, `maxKeys` 0 for
    // the service's default.
    [[nodiscard]] S3ListingPage listObjectsPage(const std::string& region, const std::string& bucket,
        const std::string& prefix, const std::string& delimiter, const std::string& token, int maxKeys);
    // The object's headers; throws error.connection.object_not_found when
    // there is no such object.
    [[nodiscard]] S3ObjectInfo objectInfo(const std::string& region, const std::string& bucket, const std::string& key);
    // GET of the object (of bytes [first, last] when `range` is given; of
    // that version only when `etag` is not empty), its body handed to
    // `sink` piece by piece (at most `pieceSize` bytes each) as it arrives;
    // `sink` answers false to stop. The body is never held whole.
    [[nodiscard]] S3ObjectInfo getObject(const std::string& region, const std::string& bucket, const std::string& key,
        std::optional<std::pair<uint64_t, uint64_t>> range, const std::string& etag,
        const std::function<bool(std::string_view)>& sink, size_t pieceSize);

    // The ETag of the stored object.
    std::string putObject(const std::string& region, const std::string& bucket, const std::string& key, std::string body);
    // The multipart upload's id.
    [[nodiscard]] std::string createMultipartUpload(const std::string& region, const std::string& bucket,
        const std::string& key);
    // The part's ETag.
    [[nodiscard]] std::string uploadPart(const std::string& region, const std::string& bucket, const std::string& key,
        const std::string& uploadId, int partNumber, std::string body);
    // `parts` are (part number, ETag) in order; the object's ETag.
    std::string completeMultipartUpload(const std::string& region, const std::string& bucket, const std::string& key,
        const std::string& uploadId, const std::vector<std::pair<int, std::string>>& parts);
    void abortMultipartUpload(const std::string& region, const std::string& bucket, const std::string& key,
        const std::string& uploadId);
    // A copy made by the service (the source may be in another bucket);
    // `copyMetadata` sends MetadataDirective COPY.
    S3CopyResult copyObject(const std::string& region, const std::string& bucket, const std::string& key,
        const std::string& sourceBucket, const std::string& sourceKey, bool copyMetadata);
    // Quiet DeleteObjects of at most 1000 keys.
    S3DeleteResult deleteObjects(const std::string& region, const std::string& bucket, const std::vector<std::string>& keys);
    // The region the service names for `bucket` in the x-amz-bucket-region
    // header of an unsigned HEAD, whatever the status, or why no answer
    // came. Never throws.
    [[nodiscard]] S3BucketRegionAnswer anonymousBucketRegion(const std::string& bucket) const;
    // Uploads the local file at `path`: one PUT up to `partSize` bytes, a
    // multipart upload in parts of `partSize` above (aborted on failure).
    void uploadFile(const std::string& region, const std::string& bucket, const std::string& key,
        const std::string& path, uint64_t partSize = defaultPartSize);
    void deleteObject(const std::string& region, const std::string& bucket, const std::string& key);

    static constexpr uint64_t defaultPartSize = 16 << 20;

private:
    struct Answer {
        HttpAnswer http;
        std::string region; // the region the call reached
    };
    [[nodiscard]] AwsCall call(const std::string& region, const std::string& bucket, const std::string& key,
        std::string method) const;
    // Sends the call (following a region redirect once) and fails unless
    // the status is 2xx; `object` names the object a 404 concerns.
    Answer send(AwsCall call, const std::string& bucket, const std::string& key, const std::string& object,
        size_t bodyLimit = answerLimit);
    [[nodiscard]] EngineFailure failureOf(const AwsCall& call, const HttpAnswer& answer, const std::string& object) const;

    static constexpr size_t answerLimit = 16 << 20;

    AwsClient m_client;
    std::string m_endpointTemplate;
};

} // namespace cvorn
