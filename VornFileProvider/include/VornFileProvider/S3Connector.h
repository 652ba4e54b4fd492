#pragma once
// One AWS account in one region: its keys (in memory only, never logged),
// an S3 client for that region, and every S3 operation of the file system —
// listing buckets and folder levels, whole and ranged downloads, uploads
// (one PutObject up to 10 MiB, multipart above, aborted on failure), folder
// markers, deletes in batches of 1000, renames and moves by server-side copy
// and delete.
//
// Made only by the connector pool (ConnectorPool.h), which keeps one per
// account and region and hands the same one to every caller: every
// operation is safe from any thread, runs on the caller's and blocks.
// Failures are thrown: the S3 client's EngineFailure as it came, or a
// ProviderFailure of the file system's own ("S3Connector" 1001, 1002, 2001;
// "S3Service" 1001–1003; the user-cancelled error; an upload refused with
// "AccessDenied" becomes the cannot-synchronize error).
//
// Progress is counted in bytes on the caller's Progress (thread-safe); its
// cancellation is checked between pieces: a piece under way finishes.

#include "VornFileProvider/Analytics.h"
#include "VornFileProvider/Items.h"
#include "VornFileProvider/ListingBounds.h"
#include "VornFileProvider/S3Model.h"

#include "VornTrevani/Platform/Progress.h"

#include "CVornCore/Connectors/S3Storage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::fp {

// A folder level as far as it was listed: cut says why it stopped early.
struct FolderListing {
    std::vector<S3Object> objects;
    std::optional<std::string> cut;
};

class S3Connector {
public:
    static constexpr int64_t multipartThreshold = 10'485'760;
    // The largest piece of a streamed body held at once.
    static constexpr size_t readPieceSize = 5'242'880;
    static constexpr size_t deleteBatchSize = 1000;

    // `analytics`: where its events go ("FileProvider - Upload S3 Object").
    S3Connector(int64_t accountId, std::string accessKeyId, std::string secretKey, std::optional<std::string> sessionToken,
        AWSRegion region, std::string endpointTemplate, Analytics analytics = {});

    [[nodiscard]] int64_t accountId() const noexcept { return m_accountId; }
    [[nodiscard]] AWSRegion region() const noexcept { return m_region; }
    [[nodiscard]] const std::string& accessKeyId() const noexcept { return m_accessKeyId; }
    [[nodiscard]] bool hasSessionToken() const noexcept { return m_sessionToken.has_value(); }
    [[nodiscard]] const std::string& endpointTemplate() const noexcept { return m_endpointTemplate; }

    // The region S3 names for a bucket to an unsigned HEAD (whatever its
    // status), or none; never fails. A request that got no answer is logged
    // (debug) with its reason; an answer without a region is not.
    [[nodiscard]] static std::optional<std::string> bucketRegion(const std::string& endpointTemplate, const std::string& bucket);
    // Whether a one-key listing of the bucket answers with at least one object.
    [[nodiscard]] bool canListItems(const std::string& bucket) const;

    // ---- listing ----
    // The account's buckets, each with its region (looked up, at most 100
    // at a time; us-east-1 when the lookup names none).
    [[nodiscard]] std::vector<Bucket> listBuckets() const;
    // One page of one folder level: its folders, then its files, and the
    // next continuation token.
    [[nodiscard]] std::pair<std::vector<S3Object>, std::optional<std::string>> listItems(const std::string& bucket,
        const std::string& prefix, const std::optional<std::string>& continuationToken, int maxKeys) const;
    // Every page of one folder level, up to the bounds (ListingBounds.h).
    [[nodiscard]] FolderListing listTree(const std::string& bucket, const std::string& prefix,
        const ListingBounds& bounds = {}) const;
    // Every object under a prefix at any depth, folder markers included;
    // a listing past the bounds fails (its callers need the whole of it).
    [[nodiscard]] std::vector<S3Object> listAllObjects(const std::string& bucket, const std::string& prefix,
        const ListingBounds& bounds = {}) const;

    // ---- reading ----
    // The object into `directory`/<its name>; the file and the object as the answer describes it.
    std::pair<std::string, S3Object> downloadObject(const S3Object& object, const std::string& directory,
        const std::shared_ptr<Progress>& progress) const;
    // The object into the file `path` (made or emptied). `etag`: only that version.
    S3Object downloadObjectTo(const S3Object& object, const std::string& path, const std::shared_ptr<Progress>& progress,
        const std::string& etag = {}) const;
    // HeadObject: the object's stored state; its name is the key as given.
    [[nodiscard]] S3Object objectMetadata(const std::string& bucket, const std::string& key) const;
    // Bytes [offset, offset + length) into the new file `destination`, at
    // their offset; the file and the object as the answer describes it.
    std::pair<std::string, S3Object> downloadRange(const S3Object& object, int64_t offset, int64_t length,
        const std::string& destination, const std::shared_ptr<Progress>& progress) const;
    // Bytes [offset, offset + length) (to the end when `length` is -1) of
    // the version `etag`, handed to `write` (position, bytes) as they come;
    // `write` answers false to stop. The answer's object state.
    S3Object readRange(const S3Object& object, int64_t offset, int64_t length, const std::string& etag,
        const std::function<bool(int64_t, std::string_view)>& write, const cvorn::S3Storage::Cancel& cancel = {}) const;

    // ---- deleting, renaming, moving ----
    void deleteItem(const Item& item) const;
    void deleteObject(const S3Object& object) const;
    void deleteFolder(const S3Object& folder) const;
    void deleteObjects(const std::string& bucket, const std::vector<std::string>& keys) const;
    S3Object renameObject(const S3Object& object, const std::string& newName) const;
    S3Object renameFolder(const S3Object& folder, const std::string& newName) const;
    S3Object moveObject(const S3Object& object, const Bucket& destination, const std::string& newKey) const;
    S3Object moveFolder(const S3Object& folder, const Bucket& destination, const std::string& newKey) const;

    // ---- writing ----
    // The file at `fileURL` to `key` (or, without one, the folder marker
    // key + "/"); the stored object. Each file upload sends the event
    // "FileProvider - Upload S3 Object" {"fileSize"} before its first byte,
    // whatever becomes of it; a folder marker sends none.
    S3Object uploadItem(const Bucket& bucket, const std::string& key, const std::optional<std::string>& fileURL,
        const std::shared_ptr<Progress>& progress) const;
    S3Object createFolder(const std::string& bucket, const std::string& key) const;

private:
    S3Object multipartUpload(const std::string& bucket, const std::string& key, const std::string& fileURL,
        int64_t fileSize, const QDateTime& modificationDate, const std::shared_ptr<Progress>& progress) const;
    [[nodiscard]] std::vector<S3Object> objectsOfPage(const cvorn::S3ListingPage& page, const std::string& bucket,
        const std::string& prefix, bool delimited) const;
    [[nodiscard]] S3Object objectOf(const std::string& bucket, const std::string& key) const;

    int64_t m_accountId;
    std::string m_accessKeyId;
    std::optional<std::string> m_sessionToken;
    AWSRegion m_region;
    std::string m_endpointTemplate;
    Analytics m_analytics;
    cvorn::S3Storage m_storage;
};

// The key an object gets under a new name in its own folder.
[[nodiscard]] std::string keyAfterRename(const S3Object& object, const std::string& newName);
// The last non-empty "/"-separated component of a key (empty when none).
[[nodiscard]] std::string lastKeyComponent(std::string_view key);
// The name of the folder a CommonPrefix of a "/"-delimited listing under
// `prefix` stands for: the first non-empty segment after the prefix (the
// last one of a CommonPrefix outside it), as the folder shows it
// (NameEscaping.h); under a prefix that ends a folder the segment may be
// empty ("%"). None when it names no folder (the prefix's own, "photos/"
// under "photos").
[[nodiscard]] std::optional<std::string> folderNameOf(std::string_view commonPrefix, std::string_view prefix);
// A folder key with exactly one "/" at its end.
[[nodiscard]] std::string folderKey(std::string key);

} // namespace vorn::fp
