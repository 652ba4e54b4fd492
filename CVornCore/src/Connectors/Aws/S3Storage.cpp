/*
 * Forwards each storage operation to an S3Client built for that one call and returns the client's
 * result unchanged. The object itself holds the keys, the endpoint template and the region, which
 * no method changes, so a redirect to another region followed in one call is not remembered for
 * the next. The two static region lookups need neither an object nor keys.
 */
#include "CVornCore/Connectors/S3Storage.h"

#include "S3Client.h"

namespace cvorn {

namespace {

// The client of one call: the storage's keys, waiting on the call's
// cancellation (none: never cancelled).
S3Client clientOf(const S3StorageKeys& keys, const std::string& endpointTemplate, const S3Storage::Cancel& cancel)
{
    // Filled by position: the three fields are all strings, so a swapped pair would compile and
    // show up only as a rejected signature.
    sigv4::Keys signing{keys.accessKeyId, keys.secretKey, keys.sessionToken};
    // The keys were copied above, so moving them here leaves the storage's own intact for the next
    // call.
    return S3Client(AwsClient(std::move(signing), cancel ? Cancellation(cancel) : Cancellation()), endpointTemplate);
}

} // namespace

S3Storage::S3Storage(S3StorageKeys keys, std::string endpointTemplate, std::string region)
    : m_keys(std::move(keys))
    , m_endpointTemplate(std::move(endpointTemplate))
    , m_region(std::move(region))
{
    // Done before any method can send a request; the static lookup has no constructor to rely on
    // and makes this call itself.
    initialiseHttpClient();
}

S3Storage::~S3Storage() = default;

std::vector<S3Bucket> S3Storage::listBuckets(size_t maximum) const
{
    return clientOf(m_keys, m_endpointTemplate, {}).listBuckets(m_region, maximum);
}

S3ListingPage S3Storage::listObjects(const std::string& bucket, const std::string& prefix, const std::string& delimiter,
    const std::string& token, int maxKeys, Cancel cancel) const
{
    // Fetches one page. The caller drives the paging: an empty token asks for the first page, and
    // the token of each answer asks for the next.
    return clientOf(m_keys, m_endpointTemplate, cancel).listObjectsPage(m_region, bucket, prefix, delimiter, token, maxKeys);
}

S3ObjectInfo S3Storage::headObject(const std::string& bucket, const std::string& key, Cancel cancel) const
{
    return clientOf(m_keys, m_endpointTemplate, cancel).objectInfo(m_region, bucket, key);
}

S3ObjectInfo S3Storage::getObject(const std::string& bucket, const std::string& key,
    std::optional<std::pair<uint64_t, uint64_t>> range, const std::string& etag, const Sink& sink, size_t pieceSize,
    Cancel cancel) const
{
    // The sink runs during this call, not after it. Both ends of the range count, so {0, 99} asks
    // for 100 bytes.
    return clientOf(m_keys, m_endpointTemplate, cancel).getObject(m_region, bucket, key, range, etag, sink, pieceSize);
}

std::string S3Storage::putObject(const std::string& bucket, const std::string& key, std::string body, Cancel cancel) const
{
    return clientOf(m_keys, m_endpointTemplate, cancel).putObject(m_region, bucket, key, std::move(body));
}

std::string S3Storage::createMultipartUpload(const std::string& bucket, const std::string& key, Cancel cancel) const
{
    return clientOf(m_keys, m_endpointTemplate, cancel).createMultipartUpload(m_region, bucket, key);
}

std::string S3Storage::uploadPart(const std::string& bucket, const std::string& key, const std::string& uploadId,
    int partNumber, std::string body, Cancel cancel) const
{
    // The body is moved on, not copied. The caller keeps the returned ETag with its part number,
    // since completeMultipartUpload needs both, in order.
    return clientOf(m_keys, m_endpointTemplate, cancel).uploadPart(m_region, bucket, key, uploadId, partNumber, std::move(body));
}

std::string S3Storage::completeMultipartUpload(const std::string& bucket, const std::string& key,
    const std::string& uploadId, const std::vector<std::pair<int, std::string>>& parts, Cancel cancel) const
{
    return clientOf(m_keys, m_endpointTemplate, cancel).completeMultipartUpload(m_region, bucket, key, uploadId, parts);
}

// Takes no cancellation, so an abort that follows a cancelled upload is not stopped by that same
// cancellation.
void S3Storage::abortMultipartUpload(const std::string& bucket, const std::string& key, const std::string& uploadId) const
{
    clientOf(m_keys, m_endpointTemplate, {}).abortMultipartUpload(m_region, bucket, key, uploadId);
}

S3CopyResult S3Storage::copyObject(const std::string& bucket, const std::string& key, const std::string& sourceBucket,
    const std::string& sourceKey, bool copyMetadata, Cancel cancel) const
{
    // The destination comes first, then the source.
    return clientOf(m_keys, m_endpointTemplate, cancel).copyObject(m_region, bucket, key, sourceBucket, sourceKey, copyMetadata);
}

void S3Storage::deleteObject(const std::string& bucket, const std::string& key, Cancel cancel) const
{
    clientOf(m_keys, m_endpointTemplate, cancel).deleteObject(m_region, bucket, key);
}

S3DeleteResult S3Storage::deleteObjects(const std::string& bucket, const std::vector<std::string>& keys, Cancel cancel) const
{
    // The list is passed on whole, not split here, so the client's limit of 1000 keys a call binds
    // the caller.
    return clientOf(m_keys, m_endpointTemplate, cancel).deleteObjects(m_region, bucket, keys);
}

std::string S3Storage::bucketRegion(const std::string& endpointTemplate, const std::string& bucket)
{
    // Drops the reason for a missing answer; a caller that needs it uses askBucketRegion.
    return askBucketRegion(endpointTemplate, bucket).region;
}

S3BucketRegionAnswer S3Storage::askBucketRegion(const std::string& endpointTemplate, const std::string& bucket)
{
    initialiseHttpClient();
    // Empty keys will do, because this HEAD is sent unsigned.
    return clientOf({}, endpointTemplate, {}).anonymousBucketRegion(bucket);
}

} // namespace cvorn
