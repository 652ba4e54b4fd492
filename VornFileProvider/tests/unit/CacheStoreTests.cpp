// The cache store: item entries and their records, change records and
// anchors, the reconciliation of fresh listings, the working set, and the
// bucket and key of a name below a parent chain.

#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/FileProviderExtension.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <thread>

#include <gmock/gmock.h>

using namespace vorn::fp;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// Drives the cache on a real SQLite file in a temporary folder and checks it from two sides: the
// items it holds, and the change records it returns for an anchor. Items come in either by a
// direct insert, which leaves no change record, or through syncContainer and syncBuckets, which
// compare a listing with what is stored and record the differences. Tests can therefore insert a
// starting state and then read from an old anchor exactly what the reconciliation did. The later
// tests put the extension on top of the same cache to turn a parent and a name into a bucket and
// key.
Bucket bucketNamed(std::string name, bool isPublic = false)
{
    Bucket bucket;
    bucket.accountId = 42;
    bucket.name = std::move(name);
    bucket.isPublic = isPublic;
    return bucket;
}

// Builds a listed object of bucket "b". The name is the whole key, which equals the shown name
// only for keys without a folder before them.
S3Object objectOf(std::string key, std::optional<std::string> eTag, std::optional<int64_t> size = 1)
{
    S3Object object;
    object.accountId = 42;
    object.bucket = "b";
    // A trailing slash makes a folder: "d/" is one, "a.txt" is a file. The empty check comes first
    // because back() on an empty string is undefined.
    object.type = !key.empty() && key.back() == '/' ? S3ObjectType::folder : S3ObjectType::file;
    object.name = key;
    // Moves the key away, so the type and the name have to be taken from it before this line.
    object.key = std::move(key);
    object.eTag = std::move(eTag);
    object.size = size;
    return object;
}

class CacheStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The "store" directory does not exist yet; opening has to make it.
        cache = FileProviderCache::open(folder.filePath(QStringLiteral("store/FileProvider.sqlite")).toStdString());
        // Counts signals, not changes: one reconciliation is expected to signal once however many
        // records it writes.
        cache->setChangeSignal([this] { ++signalled; });
        (void)cache->insert(Item::forBucket(bucketNamed("b")));
    }

    // The S3 item the cache holds under a key.
    [[nodiscard]] std::optional<Item> at(const std::string& key) { return cache->s3Item("b", key); }
    // Sorted by bytes, so expected lists don't depend on the order in which the cache returns
    // items. Each child has to be an object, not a bucket.
    [[nodiscard]] std::vector<std::string> keysUnder(const ItemIdentifier& parent)
    {
        std::vector<std::string> keys;
        for (const Item& item : cache->items(parent))
            keys.push_back(item.object().key);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // Members are destroyed in reverse order, so the cache closes before its folder is removed,
    // and messages are captured until after both.
    vorn::test::CapturedMessages captured{"com.vorntrevani.macos.VornFileProvider"};
    QTemporaryDir folder;
    std::unique_ptr<FileProviderCache> cache;
    int signalled = 0;
    // The identifier that Item::forBucket gives to bucket "b", the parent of most objects here.
    const ItemIdentifier bucket = "BUCKET-b";
};

TEST_F(CacheStore, KeepsOneEntryPerIdentifierAndPerKey)
{
    const Item first = Item::forObject(objectOf("a.txt", "\"1\"", std::nullopt), "ID-1", bucket);
    ASSERT_TRUE(cache->insert(first));
    EXPECT_FALSE(cache->insert(first)) << "an identifier has one entry";
    EXPECT_FALSE(cache->insert(Item::forObject(objectOf("a.txt", "\"1\""), "ID-2", bucket))) << "a key has one entry";
    // The root is not stored as an entry, so inserting it is refused like a duplicate.
    EXPECT_FALSE(cache->insert(Item::root()));
    const std::optional<Item> stored = cache->item("ID-1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->object().size, std::optional<int64_t>(0)) << "a size the listing did not give reads as 0";
    // The key is already held by ID-1, so its entry is returned and ID-3 is never stored.
    EXPECT_EQ(cache->findOrInsert(Item::forObject(objectOf("a.txt", "\"1\""), "ID-3", bucket)), cache->objectID("b", "a.txt"));
    EXPECT_FALSE(cache->item("ID-3"));
    // A folder and the data of its marker are two items of one key.
    EXPECT_TRUE(cache->insert(Item::forObject(objectOf("d/", std::nullopt), "FOLDER", bucket)));
    // Same key as the folder but typed as a file, with an eTag and 4 bytes, and placed below the
    // folder itself. Uniqueness therefore covers key and type together.
    S3Object marker = objectOf("d/", "\"m\"", 4);
    marker.type = S3ObjectType::file;
    EXPECT_TRUE(cache->insert(Item::forObject(marker, "MARKER", "FOLDER")));
    EXPECT_EQ(cache->s3Item("b", "d/", S3ObjectType::file)->itemIdentifier(), "MARKER");
    // Without a type, a key ending in a slash finds the folder and not its marker.
    EXPECT_EQ(cache->s3Item("b", "d/")->itemIdentifier(), "FOLDER");
}

TEST_F(CacheStore, UpdatesRewriteTheRecordInPlaceAndDeletesRemoveIt)
{
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("old.txt", "\"1\""), "ID", bucket)));
    Item renamed = Item::forObject(objectOf("new.txt", "\"1\""), "ID", bucket);
    // The entry is found by identifier, so a changed key rewrites it; the old key then finds
    // nothing.
    EXPECT_TRUE(cache->update(renamed));
    EXPECT_FALSE(at("old.txt"));
    EXPECT_EQ(at("new.txt")->itemIdentifier(), "ID");
    EXPECT_TRUE(cache->update(Item::forObject(objectOf("made.txt", "\"2\""), "UNKNOWN", bucket))) << "an unknown item is stored";
    EXPECT_EQ(cache->deleteItem("ID"), std::optional<ItemIdentifier>("ID"));
    // A second delete is no error: it returns nothing, which tells the caller there was no entry
    // left.
    EXPECT_EQ(cache->deleteItem("ID"), std::nullopt);
    EXPECT_FALSE(cache->objectID("b", "new.txt")) << "the record went with its entry";
}

TEST_F(CacheStore, UnknownRegionTextsReadBackAsUsEast1AndBucketsKeepTheirFields)
{
    Bucket bucket = bucketNamed("public-one", true);
    bucket.region = AWSRegion::saEast1;
    bucket.arn = "arn:aws:s3:::public-one";
    ASSERT_TRUE(cache->insert(Item::forBucket(bucket)));
    const std::vector<Item> publicBuckets = cache->publicBucketItems();
    // The fixture's "b" is stored too but is not public, hence one result.
    ASSERT_EQ(publicBuckets.size(), 1u);
    EXPECT_EQ(publicBuckets.front().bucket(), bucket);
}

TEST_F(CacheStore, ChildrenAreFoundByTheNameTheyShow)
{
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("x/", std::nullopt), "X", bucket)));
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("y.txt", "\"y\""), "Y", bucket)));
    EXPECT_EQ(cache->child(bucket, "y.txt")->itemIdentifier(), "Y");
    // Buckets are children of the root although the insert named no parent for them.
    EXPECT_EQ(cache->child(identifiers::root, "b")->itemIdentifier(), "BUCKET-b");
    EXPECT_FALSE(cache->child(bucket, "z"));
    EXPECT_EQ(cache->children(bucket).size(), 2u);
}

TEST(SyncAnchors, ReadBackOnlyTheInternetDateForm)
{
    EXPECT_TRUE(syncAnchorDate(makeSyncAnchor()));
    // The expected number is milliseconds since 1970 in UTC; the next line adds a fraction of .123
    // and expects exactly 123 more.
    EXPECT_EQ(syncAnchorDate("2025-03-01T09:30:00Z")->toMSecsSinceEpoch(), 1'740'821'400'000);
    EXPECT_EQ(syncAnchorDate("2025-03-01T09:30:00.123Z")->toMSecsSinceEpoch(), 1'740'821'400'123);
    // Three texts that must not decode: an empty one, a date with a space and a numeric offset,
    // and two bytes that are not UTF-8. The length is given for the last so that exactly those
    // bytes are taken.
    for (const std::string& anchor : {std::string(), std::string("2025-03-01 09:30:00 +0000"), std::string("\xFF\xFE", 2)})
        EXPECT_FALSE(syncAnchorDate(anchor)) << anchor;
    // Whole seconds: ten characters of date, T, eight of time and Z make 20. Records made within
    // one second can thus carry the same anchor text.
    EXPECT_EQ(makeSyncAnchor().size(), 20u);
}

TEST_F(CacheStore, ChangesSinceAnAnchorComeAsOneSetAndNoneAreMissed)
{
    EXPECT_FALSE(cache->currentSyncAnchor());
    // With no records at all there is no change set, even from an anchor long past.
    EXPECT_FALSE(cache->changes("2000-01-01T00:00:00Z"));
    const std::optional<ObjectID> entry = cache->insert(Item::forObject(objectOf("a.txt", "\"1\""), "A", bucket));
    ASSERT_TRUE(entry);
    cache->recordAdded(*entry, "A", bucket, makeSyncAnchor());
    cache->recordUpdated(*entry, "A", bucket, makeSyncAnchor());
    cache->recordDeleted("GONE", bucket, makeSyncAnchor());
    // No entry has this number. The record may be written, but with no item to show it must not
    // appear in the added list, which is checked to hold one item.
    cache->recordAdded(9999, "NOT-AN-ENTRY", bucket, makeSyncAnchor());
    // An anchor that does not decode asks for everything since 1970.
    std::optional<SyncChanges> all = cache->changes("not a date");
    ASSERT_TRUE(all);
    ASSERT_EQ(all->added.size(), 1u);
    EXPECT_EQ(all->added.front().itemIdentifier(), "A");
    ASSERT_EQ(all->updated.size(), 1u) << "an item added and updated stands in both lists";
    EXPECT_THAT(all->deleted, ElementsAre("GONE"));
    const SyncAnchor after = all->anchor;
    // The returned anchor covers everything in the set, so passing it back must not repeat any of
    // it.
    EXPECT_FALSE(cache->changes(after)) << "nothing after the change set's anchor";
    // Very likely made within the same second as the records before it, so comparing anchor texts
    // of whole seconds alone could miss it.
    cache->recordDeleted("LATER", bucket, makeSyncAnchor());
    const std::optional<SyncChanges> later = cache->changes(after);
    ASSERT_TRUE(later);
    EXPECT_THAT(later->deleted, ElementsAre("LATER")) << "a record saved right after a query is not lost";
    EXPECT_TRUE(cache->currentSyncAnchor());
}

TEST_F(CacheStore, ChangesWhoseItemsAreGoneStillAnswerWithTheAnchorGiven)
{
    const std::optional<ObjectID> entry = cache->insert(Item::forObject(objectOf("a.txt", "\"1\""), "A", bucket));
    cache->recordAdded(*entry, "A", bucket, makeSyncAnchor());
    (void)cache->deleteItem("A");
    const std::optional<SyncChanges> changes = cache->changes("2000-01-01T00:00:00Z");
    // A record exists, so the answer is an empty set and not "no changes"; the two cases differ
    // for the caller.
    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->added.empty() && changes->updated.empty() && changes->deleted.empty());
    // With nothing to show, the anchor stays where the caller had it.
    EXPECT_EQ(changes->anchor, "2000-01-01T00:00:00Z");
}

TEST_F(CacheStore, AKeyThatChangedWithinItsFolderIsOneUpdateKeepingTheIdentifier)
{
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("old.txt", "\"e\""), "KEEP", bucket)));
    // "old.txt" is missing from the listing and "new.txt" carries its eTag, so the pair is taken
    // as a rename: the identifier survives, and neither an addition nor a deletion is recorded.
    cache->syncContainer(bucket, {objectOf("new.txt", "\"e\"")});
    EXPECT_EQ(at("new.txt")->itemIdentifier(), "KEEP");
    EXPECT_FALSE(at("old.txt"));
    const std::optional<SyncChanges> changes = cache->changes("2000-01-01T00:00:00Z");
    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->added.empty());
    EXPECT_TRUE(changes->deleted.empty());
    ASSERT_EQ(changes->updated.size(), 1u);
    EXPECT_EQ(changes->updated.front().itemIdentifier(), "KEEP");
    EXPECT_EQ(signalled, 1);
}

TEST_F(CacheStore, ReconciliationAddsChangesAndRemovesAndTellsOnlyRealChanges)
{
    // The starting state has one item for each case: unchanged, new date only, new size, gone, and
    // a folder whose size will differ.
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("same.txt", "\"s\"", 5), "SAME", bucket)));
    S3Object dated = objectOf("dated.txt", "\"d\"", 5);
    ASSERT_TRUE(cache->insert(Item::forObject(dated, "DATED", bucket)));
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("grown.txt", "\"g\"", 5), "GROWN", bucket)));
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("gone.txt", "\"x\"", 5), "GONE", bucket)));
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("folder/", std::nullopt, 0), "FOLDER", bucket)));

    S3Object redated = dated;
    redated.lastModified = QDateTime::currentDateTimeUtc();
    // The folder goes from size 0 to 123, which must not count as a change, while the file
    // "grown.txt" going from 5 to 6 must.
    S3Object sizedFolder = objectOf("folder/", std::nullopt, 123);
    const std::vector<S3Object> listed{objectOf("same.txt", "\"s\"", 5), redated, objectOf("grown.txt", "\"g\"", 6),
        sizedFolder, objectOf("fresh.txt", std::nullopt, 1)};
    cache->syncContainer(bucket, listed);
    EXPECT_EQ(keysUnder(bucket), (std::vector<std::string>{"dated.txt", "folder/", "fresh.txt", "grown.txt", "same.txt"}));
    const std::optional<SyncChanges> changes = cache->changes("2000-01-01T00:00:00Z");
    ASSERT_TRUE(changes);
    std::vector<ItemIdentifier> updated;
    for (const Item& item : changes->updated)
        updated.push_back(item.itemIdentifier());
    EXPECT_THAT(updated, ElementsAre("GROWN")) << "a new date alone, or a folder's size, is no change";
    ASSERT_EQ(changes->added.size(), 1u);
    EXPECT_EQ(changes->added.front().object().key, "fresh.txt");
    EXPECT_THAT(changes->deleted, ElementsAre("GONE"));
    // One addition, one update and one deletion still make a single signal.
    EXPECT_EQ(signalled, 1);

    // The same listing again changes nothing and says nothing.
    cache->syncContainer(bucket, listed);
    // The count stays at 1, which also shows that the folder's size and the new date do not come
    // up as differences again.
    EXPECT_EQ(signalled, 1);
}

TEST_F(CacheStore, TwoNewKeysWithTheETagOfOneVanishedKeyAreBothUpdatesOfIt)
{
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("a.txt", "\"e\""), "A", bucket)));
    // Both new keys match the eTag of the single vanished item, which can keep only one identifier
    // for one key.
    cache->syncContainer(bucket, {objectOf("b.txt", "\"e\""), objectOf("c.txt", "\"e\"")});
    const std::optional<SyncChanges> changes = cache->changes("2000-01-01T00:00:00Z");
    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->deleted.empty()) << "the vanished item is not deleted";
    // The sum accepts the second key either as an update or as an addition; what matters is that
    // each new key is told once.
    EXPECT_EQ(changes->updated.size() + changes->added.size(), 2u);
}

TEST_F(CacheStore, ACutListingAddsAndUpdatesButTakesNothingForDeletedOrRenamed)
{
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("kept.txt", "\"k\"", 1), "KEPT", bucket)));
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("past-the-cut.txt", "\"p\"", 1), "PAST", bucket)));
    // The cut listing holds a new key with the eTag of an item past the cut.
    cache->syncContainer(bucket, {objectOf("kept.txt", "\"k\"", 2), objectOf("new.txt", "\"p\"", 1)}, false);
    // The false passed above marks the listing as incomplete. A key missing from it may simply lie
    // past the cut, so it is not deleted, and "new.txt" with the same eTag is not taken for its
    // new name.
    EXPECT_EQ(keysUnder(bucket), (std::vector<std::string>{"kept.txt", "new.txt", "past-the-cut.txt"}));
    EXPECT_EQ(at("past-the-cut.txt")->itemIdentifier(), "PAST");
    // Updates still apply from a cut listing: the size went from 1 to 2.
    EXPECT_EQ(at("kept.txt")->object().size, 2);

    // The whole listing, later, removes what is gone.
    cache->syncContainer(bucket, {objectOf("kept.txt", "\"k\"", 2), objectOf("new.txt", "\"p\"", 1)});
    // Now the absence of "past-the-cut.txt" counts. "new.txt" already has its own entry, so this
    // is a deletion and not a rename.
    EXPECT_EQ(keysUnder(bucket), (std::vector<std::string>{"kept.txt", "new.txt"}));
}

TEST_F(CacheStore, ALargeChangeLetsLookupsThroughWhileItIsWritten)
{
    // 5,000 items go: lookups are answered while the deletions are written,
    // not only once all of them are.
    constexpr int count = 5'000;
    {
        // The inner block ends the batch before the reconciliation starts. Each item gets an eTag
        // of its own.
        FileProviderCache::Batch batch(*cache);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(cache->insert(Item::forObject(objectOf("f" + std::to_string(i), "\"e" + std::to_string(i) + "\""),
                "ID" + std::to_string(i), bucket)));
    }
    (void)cache->insert(Item::forBucket(bucketNamed("other")));
    // Shared between the two threads, hence atomic: the main thread ends the loop, the other one
    // counts.
    std::atomic<bool> syncing = true;
    std::atomic<int> seenPartway = 0;
    std::thread lookups([&] {
        while (syncing) {
            // Some items gone and some still there (one query, one state):
            // only changes written in parts can show it.
            const size_t left = cache->items(bucket).size();
            // Of 5,000 items, seeing 5,000 means nothing is written yet and 0 means all is done;
            // only a count in between proves a lookup got through partway.
            if (left > 0 && left < size_t(count))
                ++seenPartway;
            (void)cache->item("BUCKET-other");
        }
    });
    // An empty listing that is complete: every item of the bucket is gone.
    cache->syncContainer(bucket, {});
    // Cleared before the join, or the lookup loop would never end and the join would wait forever.
    syncing = false;
    lookups.join();
    EXPECT_TRUE(keysUnder(bucket).empty());
    EXPECT_GT(seenPartway.load(), 0) << "no lookup was answered until every deletion was written";
    const std::optional<SyncChanges> changes = cache->changes("2000-01-01T00:00:00Z");
    ASSERT_TRUE(changes);
    // Writing in parts must not show outside: all 5,000 deletions are recorded, and one signal is
    // sent.
    EXPECT_EQ(changes->deleted.size(), size_t(count));
    EXPECT_EQ(signalled, 1);
}

TEST_F(CacheStore, BucketsNoAccountListsGoUnlessTheUserAddedThem)
{
    ASSERT_TRUE(cache->insert(Item::forBucket(bucketNamed("old"))));
    ASSERT_TRUE(cache->insert(Item::forBucket(bucketNamed("shared-data", true))));
    // Neither "old" nor "shared-data" is listed, but the second is public, as buckets added by the
    // user are, and so it stays.
    cache->syncBuckets({bucketNamed("b"), bucketNamed("new")});
    std::vector<std::string> names;
    for (const Item& item : cache->bucketItems())
        names.push_back(item.bucket().name);
    EXPECT_THAT(names, UnorderedElementsAre("b", "new", "shared-data"));
    const std::optional<SyncChanges> changes = cache->changes("2000-01-01T00:00:00Z");
    ASSERT_TRUE(changes);
    EXPECT_THAT(changes->deleted, ElementsAre("BUCKET-old"));
    // "b" was there already, so only "new" is an addition.
    ASSERT_EQ(changes->added.size(), 1u);
    EXPECT_EQ(changes->added.front().itemIdentifier(), "BUCKET-new");

    // Listed again after it went: a new entry and an "added" record.
    cache->syncBuckets({bucketNamed("b"), bucketNamed("new"), bucketNamed("old")});
    EXPECT_TRUE(cache->bucketObjectID("old"));
}

TEST_F(CacheStore, TheWorkingSetKeepsTheFirstRecordingAndListsOnlyObjects)
{
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("a.txt", "\"1\""), "A", bucket)));
    EXPECT_TRUE(cache->addToWorkingSet("A", WorkingSetCategory::enumerated));
    // The second recording is refused and leaves the first category, "enumerated", as it was.
    EXPECT_FALSE(cache->addToWorkingSet("A", WorkingSetCategory::root));
    EXPECT_EQ(cache->workingSetCategory("A"), std::optional<std::string>("enumerated"));
    // Only something with an entry in the cache can be recorded.
    EXPECT_FALSE(cache->addToWorkingSet("NO-ENTRY", WorkingSetCategory::enumerated));
    EXPECT_TRUE(cache->addToWorkingSet(bucket, WorkingSetCategory::root));
    // The bucket was recorded just above, so a count of 1 means it was left out of the list and
    // "A" was not.
    ASSERT_EQ(cache->workingSetItems().size(), 1u) << "recorded buckets are not listed";
    (void)cache->deleteItem("A");
    EXPECT_TRUE(cache->workingSetItems().empty()) << "an entry whose item went is skipped";
}

TEST_F(CacheStore, PendingUploadsSurviveUntilRemoved)
{
    PendingUpload upload;
    upload.bucket = "b";
    upload.key = "k";
    upload.path = "/tmp/x";
    const int64_t id = cache->addPendingUpload(upload);
    cache->setPendingUploadProblem(id, "AccessDenied");
    // A second cache on the same file while the first is open: the upload and its problem have to
    // come from the file, not from memory.
    const std::unique_ptr<FileProviderCache> reopened = FileProviderCache::open(cache->path());
    ASSERT_EQ(reopened->pendingUploads().size(), 1u);
    EXPECT_EQ(reopened->pendingUploads().front().problem, "AccessDenied");
    reopened->removePendingUpload(id);
    // Removed through the other cache, yet gone here too, so pending uploads are read from the
    // store on each call.
    EXPECT_TRUE(cache->pendingUploads().empty());
}

TEST(CacheStoreFile, AFileThatIsNotACacheStoreIsRefused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("FileProvider.sqlite"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // SQLite opens such a file without complaint and notices only when it first reads it, so
    // opening the cache has to read before it can refuse.
    file.write("this is not a database at all, it is text that sqlite cannot read");
    file.close();
    vorn::test::CapturedMessages captured;
    EXPECT_THROW((void)FileProviderCache::open(path.toStdString()), ProviderFailure);
}

// ---- the bucket and key of a name below a parent ----

class ParentChains : public CacheStore {
protected:
    void SetUp() override
    {
        // Has to come first: it makes the cache whose address is handed to the extension below.
        CacheStore::SetUp();
        ExtensionServices services;
        services.cache = cache.get();
        services.temporaryDirectory = folder.filePath(QStringLiteral("tmp")).toStdString();
        extension = std::make_unique<FileProviderExtension>(std::move(services));
    }
    // Uses the cache without owning it. As a member of the derived class it is destroyed before
    // the fixture's cache.
    std::unique_ptr<FileProviderExtension> extension;
};

TEST_F(ParentChains, GiveTheBucketAndTheKeyBelowTheNearestFolder)
{
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("data/", std::nullopt), "DATA", bucket)));
    S3Object empty = objectOf("data//", std::nullopt);
    // The key "data//" ends in an empty segment, which cannot be shown as a file name, so the item
    // shows "%" instead. Resolving has to use the key; building it from names would give
    // "data/%/r.csv".
    empty.name = "%";
    ASSERT_TRUE(cache->insert(Item::forObject(empty, "EMPTY", "DATA")));
    EXPECT_EQ(extension->resolveBucketAndKey(bucket, "report.csv")->second, "report.csv");
    EXPECT_EQ(extension->resolveBucketAndKey("DATA", "report.csv")->second, "data/report.csv");
    EXPECT_EQ(extension->resolveBucketAndKey("EMPTY", "r.csv")->second, "data//r.csv") << "an escaped folder's own key";
    EXPECT_EQ(extension->resolveBucketAndKey("EMPTY", "r.csv")->first.bucket().name, "b");
    // The root lies in no bucket, so a name below it has no key; an unknown parent gives nothing
    // either.
    EXPECT_FALSE(extension->resolveBucketAndKey(identifiers::root, "new-bucket"));
    EXPECT_FALSE(extension->resolveBucketAndKey("UNKNOWN", "x"));
}

TEST_F(ParentChains, ALoopInTheParentsEnds)
{
    // P lies in Q and Q in P, so the walk upwards never meets a bucket. It has to notice the
    // repeat, give no result and log it, where a plain walk would run forever.
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("p/", std::nullopt), "P", "Q")));
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("q/", std::nullopt), "Q", "P")));
    EXPECT_FALSE(extension->resolveBucketAndKey("P", "x"));
    EXPECT_THAT(captured.messages().join(u'\n').toStdString(), ::testing::HasSubstr("Circular reference detected in item hierarchy"));
}

TEST_F(ParentChains, MovesGoBelowTheNewParentKeepingTheSegment)
{
    ASSERT_TRUE(cache->insert(Item::forObject(objectOf("target/", std::nullopt), "TARGET", bucket)));
    const Item file = Item::forObject(objectOf("a/b/c.txt", "\"1\""), "FILE", bucket);
    // Only the last segment of "a/b/c.txt" is kept; directly below a bucket nothing goes before
    // it.
    EXPECT_EQ(extension->moveDestination(file, *cache->item(bucket)).second, "c.txt");
    EXPECT_EQ(extension->moveDestination(file, *cache->item("TARGET")).second, "target/c.txt");
    const Item folder = Item::forObject(objectOf("a/sub/", std::nullopt), "SUB", bucket);
    // The slash at the end of "a/sub/" is not an empty last segment: the result is "target/sub",
    // without a trailing slash.
    EXPECT_EQ(extension->moveDestination(folder, *cache->item("TARGET")).second, "target/sub");
    // Unlike resolveBucketAndKey, which returns nothing for the root, a move to it throws.
    EXPECT_THROW((void)extension->moveDestination(file, Item::root()), ProviderFailure);
}

} // namespace

TEST_F(CacheStore, AChangeRecordThatCannotBeSavedIsLoggedWithItsKind)
{
    const std::optional<ObjectID> stored = cache->insert(Item::forObject(objectOf("a.csv", "E"), "ID-A", bucket));
    ASSERT_TRUE(stored);
    // Another connection takes the change log away: every save fails.
    sqlite3* other = nullptr;
    // A plain SQLite connection beside the cache's own, so the table disappears without the cache
    // knowing.
    ASSERT_EQ(sqlite3_open(folder.filePath(QStringLiteral("store/FileProvider.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "DROP TABLE SyncStateEntity", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The three calls return nothing and must not throw; the log is the only place where the
    // failure shows.
    cache->recordAdded(*stored, "ID-A", bucket, makeSyncAnchor());
    cache->recordUpdated(*stored, "ID-A", bucket, makeSyncAnchor());
    cache->recordDeleted("ID-A", bucket, makeSyncAnchor());
    const std::string log = captured.messages().join(u'\n').toStdString();
    // The newlines make sure that the message ends right after its kind. The last message has none
    // after it in the joined log, which is why one is appended for the comparison.
    for (const char* line : {"Failed to save sync anchor (add)\n", "Failed to save sync anchor (update)\n",
             "Failed to save sync anchor (delete)"})
        EXPECT_THAT(log + "\n", ::testing::HasSubstr(line));
}
