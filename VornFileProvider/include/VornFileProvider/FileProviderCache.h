#pragma once
// The cache store: one SQLite file of everything the file system has shown
// ("$XDG_DATA_HOME/vorn-trevani/file-provider/FileProvider.sqlite", folder
// 0700, file 0600), one table per entity:
//
//   S3BucketEntity   a bucket (accountId, name, region, isPublic, arn, creationDate)
//   S3ObjectEntity   an object or folder (accountId, bucket, key, name, region,
//                    eTag, size — 0 when listed without one —, isFolder, lastModified)
//   S3ItemEntity     an item as handed out: itemIdentifier, parentItemIdentifier,
//                    and its object or bucket record (exactly one); also the
//                    name it shows, for lookups by name
//   S3WorkingSet     the working set (WorkingSetManager.h)
//   SyncStateEntity  change records: itemIdentifier, containerIdentifier,
//                    change ("added", "updated", "deleted"), syncAnchor, item
//   PendingUpload    writes through the folder kept until they are uploaded
//
// Deleting an item entry deletes its bucket or object record; working-set
// entries and change records keep their identifier and lose their link.
// One entry per identifier, per bucket name and per bucket, key and kind (a
// folder, and the data its marker object may hold, are two items of one
// key): a second insert fails instead of making a duplicate.
//
// Every operation runs whole under the store's lock, in its own transaction
// (a savepoint inside a Batch), and blocks its caller; a failed operation
// changes nothing and answers none (or an empty list). A Batch makes many
// operations one transaction (a listing page), nothing else changes.
//
// Change records are stamped when they are saved, by a clock that never
// runs back or repeats a millisecond, and a change query runs under the same
// lock: a query's anchor is later than every record it saw and earlier than
// every record saved after it, so no change is ever missed.
//
// Any thread.

#include "VornFileProvider/Items.h"
#include "VornFileProvider/SyncAnchors.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vorn::fp {

namespace sqlite {
class Statement;
}

// An item entry's record (its row id); the same entry as long as it lives.
using ObjectID = int64_t;

struct PendingUpload {
    int64_t id = 0;
    ItemIdentifier itemIdentifier;
    int64_t accountId = 0;
    AWSRegion region = defaultRegion;
    std::string bucket;
    std::string key;
    std::string path;     // the local file with the contents to upload
    std::string baseETag; // the object's version the contents were made from ("" for a new object)
    std::string problem;  // the last failure, shown to the user
};

class FileProviderCache {
public:
    // "$XDG_DATA_HOME/vorn-trevani/file-provider/FileProvider.sqlite".
    [[nodiscard]] static std::string defaultPath();
    // Opens or creates the store; throws ProviderFailure ("Core Data error: …")
    // when it cannot be opened or is not a store of this kind.
    [[nodiscard]] static std::unique_ptr<FileProviderCache> open(const std::string& path);
    ~FileProviderCache();
    FileProviderCache(const FileProviderCache&) = delete;
    FileProviderCache& operator=(const FileProviderCache&) = delete;

    // Called after a reconciliation wrote changes (the working-set signal);
    // runs on the reconciling thread, after the changes are saved.
    void setChangeSignal(std::function<void()> signal);

    // Many operations as one transaction; the lock is held while it lives.
    class Batch {
    public:
        explicit Batch(FileProviderCache& cache);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        FileProviderCache& m_cache;
        std::unique_lock<std::recursive_mutex> m_lock;
        bool m_open = false;
    };

    // ---- items ----
    [[nodiscard]] std::optional<Item> item(const ItemIdentifier& identifier);
    // The item of an object; of that kind when `type` is given (the folder
    // first otherwise).
    [[nodiscard]] std::optional<Item> s3Item(const std::string& bucket, const std::string& key,
        std::optional<S3ObjectType> type = std::nullopt);
    [[nodiscard]] std::optional<ObjectID> objectID(const std::string& bucket, const std::string& key,
        std::optional<S3ObjectType> type = std::nullopt);
    [[nodiscard]] std::optional<ObjectID> bucketObjectID(const std::string& name);
    // None, writing nothing, when the identifier has an entry already or the
    // item is a platform container.
    std::optional<ObjectID> insert(const Item& item);
    std::optional<ObjectID> findOrInsert(const Item& item);
    // Rewrites the entry of the item's identifier (findOrInsert when it has none).
    std::optional<ObjectID> update(const Item& item);
    std::optional<ItemIdentifier> deleteItem(const ItemIdentifier& identifier);
    // The S3 items under a parent (every one when none is given).
    [[nodiscard]] std::vector<Item> items(const std::optional<ItemIdentifier>& parent);
    [[nodiscard]] std::vector<Item> bucketItems();
    [[nodiscard]] std::vector<Item> publicBucketItems();
    // The item a container shows under `name`, and every item it shows, by
    // name (buckets under the root). When two show one name, the first by
    // key is the one reached, always the same.
    [[nodiscard]] std::optional<Item> child(const ItemIdentifier& parent, const std::string& name);
    [[nodiscard]] std::vector<Item> children(const ItemIdentifier& parent);

    // ---- change records ----
    void recordAdded(ObjectID objectID, const ItemIdentifier& identifier, const ItemIdentifier& container,
        const SyncAnchor& anchor);
    void recordUpdated(ObjectID objectID, const ItemIdentifier& identifier, const ItemIdentifier& container,
        const SyncAnchor& anchor);
    void recordDeleted(const ItemIdentifier& identifier, const ItemIdentifier& container, const SyncAnchor& anchor);
    // The newest record's moment; none without records.
    [[nodiscard]] std::optional<SyncAnchor> currentSyncAnchor();
    // The records strictly after the anchor (every one when it does not
    // decode); none when there is none. Throws ProviderFailure when the query fails.
    [[nodiscard]] std::optional<SyncChanges> changes(const SyncAnchor& since);

    // ---- reconciliation of fresh listings ----
    void syncBuckets(const std::vector<Bucket>& listed);
    // `complete`: false for a cut listing (ListingBounds.h), which adds and
    // updates what it holds and deletes nothing. The changes are written in
    // transactions of changesPerBatch, the lock let go between them.
    void syncContainer(const ItemIdentifier& container, const std::vector<S3Object>& listed, bool complete = true);
    static constexpr size_t changesPerBatch = 500;

    // ---- the working set (WorkingSetManager) ----
    bool addToWorkingSet(const ItemIdentifier& identifier, std::string_view category);
    [[nodiscard]] std::vector<Item> workingSetItems();
    [[nodiscard]] std::optional<std::string> workingSetCategory(const ItemIdentifier& identifier);

    // ---- uploads kept for a retry ----
    int64_t addPendingUpload(const PendingUpload& upload);
    void setPendingUploadProblem(int64_t id, const std::string& problem);
    void removePendingUpload(int64_t id);
    [[nodiscard]] std::vector<PendingUpload> pendingUploads();

    [[nodiscard]] const std::string& path() const noexcept { return m_path; }

private:
    FileProviderCache(sqlite3* database, std::string path);
    void prepareSchema();
    sqlite::Statement& statement(std::string_view sql);
    // Runs `body` in a savepoint; a throw or a false answer rolls it back.
    bool transact(const std::function<bool()>& body);
    [[nodiscard]] std::optional<Item> itemOfRow(sqlite::Statement& row) const;
    std::optional<ObjectID> insertLocked(const Item& item);
    void record(std::optional<ObjectID> objectID, const ItemIdentifier& identifier, const ItemIdentifier& container,
        std::string_view change);
    // A stamp later than every earlier one (milliseconds since 1970).
    int64_t nextStamp();
    void applyBucketChanges(const std::vector<Bucket>& added, const std::vector<Item>& deleted);
    // `step` for 0 … count - 1, changesPerBatch steps to a transaction.
    void inBatches(size_t count, const std::function<void(size_t)>& step);
    void applyContainerChanges(const ItemIdentifier& container, const std::vector<S3Object>& added,
        const std::vector<std::pair<Item, Item>>& updated, const std::vector<Item>& deleted);
    void signalChanges();

    sqlite3* m_database;
    std::string m_path;
    std::recursive_mutex m_mutex;
    std::vector<std::pair<std::string, std::unique_ptr<sqlite::Statement>>> m_statements;
    std::function<void()> m_changeSignal;
    int64_t m_lastStamp = 0;
    int m_savepoints = 0;
};

// The working set as the enumerators record it: the same store, the
// categories of the recordings.
namespace WorkingSetCategory {
inline constexpr std::string_view recentItems = "recentItems";
inline constexpr std::string_view materialized = "materialized";
inline constexpr std::string_view favorites = "favorites";
inline constexpr std::string_view root = "root";
inline constexpr std::string_view enumerated = "enumerated";
} // namespace WorkingSetCategory

} // namespace vorn::fp
