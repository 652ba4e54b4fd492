// The requests that need no S3: lookups, the enumerator of each container,
// the custom actions, the changes enumerators report, and the small rules
// of modifications.

#include "VornFileProvider/AccountsSource.h"
#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/Enumerators.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/FileProviderExtension.h"
#include "VornFileProvider/Watchers.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QTemporaryDir>
#include <QThreadPool>

#include <gmock/gmock.h>

using namespace vorn::fp;
using ::testing::ElementsAre;

namespace {

// Drives FileProviderExtension against a real cache in a temporary folder, with an account source
// that lists nothing, so requests needing a connector fail in a known way. The fixture stores one
// bucket and one object, Y, and wires cache, connector pool, watchers and task pool into the
// extension. Requests either return a value or throw ProviderFailure, while enumerators report
// their results and errors through an observer. The tests check which of these happens and with
// which code.
class NoAccounts final : public AccountsSource {
public:
    std::vector<AwsAccountRecord> fetchAwsAccounts() override { return {}; }
};

// Records what an enumerator reports, for items and for changes. Items are appended over several
// calls, and itemCalls counts the calls themselves, so an empty batch can be told from no batch.
class Observer final : public EnumerationObserver, public ChangeObserver {
public:
    void didEnumerateItems(std::vector<Item> items) override
    {
        ++itemCalls;
        enumerated.insert(enumerated.end(), items.begin(), items.end());
    }
    void finishEnumeratingUpToPage(std::optional<std::string> page) override
    {
        finished = true;
        nextPage = std::move(page);
    }
    // Leaves finished untouched, so a test can tell an enumeration that failed from one that
    // reached its end.
    void finishEnumeratingWithError(ProviderError failure) override { error = std::move(failure); }
    void didUpdateItems(std::vector<Item> items) override { updated.insert(updated.end(), items.begin(), items.end()); }
    void didDeleteItemsWithIdentifiers(std::vector<ItemIdentifier> identifiers) override
    {
        deleted.insert(deleted.end(), identifiers.begin(), identifiers.end());
    }
    void finishEnumeratingChangesUpToSyncAnchor(SyncAnchor at, bool more) override
    {
        anchor = std::move(at);
        moreComing = more;
    }
    [[nodiscard]] std::optional<int> suggestedPageSize() const override { return suggested; }

    std::optional<int> suggested;
    int itemCalls = 0;
    std::vector<Item> enumerated;
    bool finished = false;
    std::optional<std::string> nextPage;
    std::optional<ProviderError> error;
    std::vector<Item> updated;
    std::vector<ItemIdentifier> deleted;
    std::optional<SyncAnchor> anchor;
    // Starts as true so that reading false proves the enumerator finished its changes and said so.
    bool moreComing = true;
};

// The services are handed over as plain pointers, so the fixture owns them and must outlive their
// use. Members are destroyed in reverse order: extension, declared last, goes first, then the
// watchers, and after them the timers, tasks, pool, cache and folder they may refer to. Keep that
// order when adding members.
class Extension : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache = FileProviderCache::open(folder.filePath(QStringLiteral("store.sqlite")).toStdString());
        ExtensionServices services;
        services.cache = cache.get();
        services.connectors = &pool;
        services.watchers = &watchers;
        services.tasks = &tasks;
        services.temporaryDirectory = folder.filePath(QStringLiteral("tmp")).toStdString();
        services.userName = "Ada Lovelace";
        // Keeps the event name and drops the properties, as the tests compare names alone.
        services.analytics = [this](const std::string& event, const nlohmann::json&) { events.push_back(event); };
        extension = std::make_unique<FileProviderExtension>(std::move(services));
        Bucket bucket;
        bucket.accountId = 42;
        bucket.name = "b";
        (void)cache->insert(Item::forBucket(bucket));
        // The key has a folder prefix, x/, but the item is stored directly under the bucket as Y,
        // so lookups by identifier do not depend on the key.
        S3Object object;
        object.accountId = 42;
        object.bucket = "b";
        object.key = "x/y.txt";
        object.name = "y.txt";
        (void)cache->insert(Item::forObject(object, "Y", "BUCKET-b"));
    }

    vorn::test::CapturedMessages captured{"com.vorntrevani.macos.VornFileProvider"};
    QTemporaryDir folder;
    std::unique_ptr<FileProviderCache> cache;
    NoAccounts accounts;
    ConnectorPool pool{accounts, "http://127.0.0.1:9"};
    QThreadPool tasks;
    TimerScheduler timers;
    S3WatcherPool watchers{WatcherServices{nullptr, &pool, &tasks, &timers}};
    std::vector<std::string> events;
    std::unique_ptr<FileProviderExtension> extension;
};

TEST_F(Extension, LooksUpThePlatformsContainersAndCachedItems)
{
    // The three platform containers are found although SetUp inserts just the bucket and Y.
    EXPECT_EQ(extension->item(identifiers::root).type(), ItemType::root);
    EXPECT_EQ(extension->item(identifiers::trash).type(), ItemType::trash);
    EXPECT_EQ(extension->item(identifiers::workingSet).type(), ItemType::workingSet);
    EXPECT_EQ(extension->item("Y").object().key, "x/y.txt");
    // An unknown name with the platform's prefix and an ordinary unknown identifier end in the
    // same error.
    for (const char* missing : {"NSFileProviderOther", "UNKNOWN"}) {
        try {
            (void)extension->item(missing);
            FAIL() << missing;
        } catch (const ProviderFailure& failure) {
            EXPECT_EQ(failure.error().code, fpcode::noSuchItem);
        }
    }
}

TEST_F(Extension, GivesEachContainerItsEnumeratorAndOneWatcherPerFolder)
{
    // The temporary enumerator lives until the end of the statement, which is long enough to check
    // its type.
    EXPECT_NE(dynamic_cast<EmptyEnumerator*>(extension->enumerator(identifiers::trash).get()), nullptr);
    // Here an unknown platform name gets an empty enumerator, whereas looking up such an item
    // throws.
    EXPECT_NE(dynamic_cast<EmptyEnumerator*>(extension->enumerator("NSFileProviderElse").get()), nullptr);
    EXPECT_NE(dynamic_cast<WorkingSetEnumerator*>(extension->enumerator(identifiers::workingSet).get()), nullptr);
    // None of the enumerators made so far has needed a watcher; the first one for a folder creates
    // it.
    EXPECT_EQ(watchers.size(), 0u);
    EXPECT_NE(dynamic_cast<S3ContainerEnumerator*>(extension->enumerator("BUCKET-b").get()), nullptr);
    (void)extension->enumerator("BUCKET-b");
    // The second enumerator for the bucket shares the watcher of the first, so the same folder is
    // not polled twice.
    EXPECT_EQ(watchers.size(), 1u);
    EXPECT_TRUE(watchers.watcher("BUCKET-b")->isPolling());
}

TEST_F(Extension, CopyActionsWriteOneLinePerItemAndDropUnknownOnes)
{
    // UNKNOWN leaves no blank line behind: two known items give two lines joined by one line
    // break.
    EXPECT_EQ(extension->performAction(action::copyS3Path, {"BUCKET-b", "UNKNOWN", "Y"}).clipboardText,
        std::optional<std::string>("s3://b/\ns3://b/x/y.txt"));
    EXPECT_EQ(extension->performAction(action::copyARN, {"BUCKET-b", "Y"}).clipboardText,
        std::optional<std::string>("arn:aws:s3:::b\narn:aws:s3:::b/x/y.txt"));
    // With no items the text is empty but present, which differs from an action that sets no
    // clipboard text.
    EXPECT_EQ(extension->performAction(action::copyARN, {}).clipboardText, std::optional<std::string>(""));
    // Three copy actions have run by now, but just the S3 path one reports an event.
    EXPECT_THAT(events, ElementsAre("FileProvider - Copy S3 Path"));
    EXPECT_THROW((void)extension->performAction("com.vorntrevani.VornFileProvider.unknown", {"Y"}), ProviderFailure);
}

TEST_F(Extension, CancelDownloadStopsOnlyTheLatestFetchOfTheItem)
{
    const auto first = vorn::Progress::create(100);
    const auto second = vorn::Progress::create(100);
    extension->registerDownload("Y", first);
    // Registering again under the same identifier replaces the first progress, so the cancel
    // action can no longer reach it.
    extension->registerDownload("Y", second);
    (void)extension->performAction(action::cancelDownload, {"Y", "NEVER-FETCHED"});
    EXPECT_FALSE(first->isCancelled());
    EXPECT_TRUE(second->isCancelled());
    // An identifier without a download is passed over without an error, and the action reports one
    // event for the two identifiers.
    EXPECT_THAT(events, ElementsAre("FileProvider - Cancel Download"));
}

TEST_F(Extension, FetchingAContainerIsRefusedAsNotAuthenticated)
{
    for (const ItemIdentifier& container : {identifiers::root, identifiers::trash, identifiers::workingSet}) {
        try {
            (void)extension->fetchContents(container);
            // FAIL returns from the test instead of throwing, so the handler below cannot swallow
            // it.
            FAIL();
        } catch (const ProviderFailure& failure) {
            EXPECT_TRUE(failure.error().isNotAuthenticated());
        }
        // The refusal leaves no download registered for a container, unlike the unknown item
        // below, whose progress is registered although its fetch fails.
        EXPECT_FALSE(extension->activeDownload(container));
    }
    try {
        (void)extension->fetchContents("UNKNOWN");
        FAIL();
    } catch (const ProviderFailure& failure) {
        EXPECT_EQ(failure.error().code, fpcode::noSuchItem);
    }
    EXPECT_TRUE(extension->activeDownload("UNKNOWN")) << "the fetch's progress stays registered";
}

TEST_F(Extension, AnItemWithoutAConnectorIsNotAuthenticatedForEveryRequest)
{
    try {
        extension->deleteItem("Y");
        FAIL();
    } catch (const ProviderFailure& failure) {
        EXPECT_TRUE(failure.error().isNotAuthenticated());
    }
    // The kind of item is checked before the connector: the bucket has no connector either, yet
    // the answer is deletionRejected and not notAuthenticated.
    try {
        extension->deleteItem("BUCKET-b");
        FAIL();
    } catch (const ProviderFailure& failure) {
        EXPECT_EQ(failure.error().code, fpcode::deletionRejected) << "buckets are never deleted from here";
    }
    FileProviderExtension::Change rename;
    rename.identifier = "Y";
    rename.filename = "z.txt";
    rename.parentItemIdentifier = "BUCKET-b";
    // The fields mask says what changed. The parent is filled in as well, but its bit is not set,
    // so this is a rename and not a move.
    rename.fields = field::filename;
    try {
        (void)extension->modifyItem(rename, nullptr);
        FAIL();
    } catch (const ProviderFailure& failure) {
        EXPECT_TRUE(failure.error().isNotAuthenticated());
    }
}

TEST_F(Extension, ModificationsOfOtherFieldsChangeNothing)
{
    // Neither bit asks for work in S3, so the call succeeds without a connector, returns the
    // cached item and still brings the progress to 100; otherwise a caller waiting on the progress
    // would not see it end.
    FileProviderExtension::Change dates;
    dates.identifier = "Y";
    dates.fields = field::contentModificationDate | field::tagData;
    const auto progress = vorn::Progress::create(100);
    EXPECT_EQ(extension->modifyItem(dates, progress).object().key, "x/y.txt");
    EXPECT_EQ(progress->completedUnitCount(), 100);
    EXPECT_THAT(changedFieldLabels(field::contents | field::filename | field::typeAndCreator),
        ElementsAre("Changes", "Filename", "TagAndCreator"));
}

TEST_F(Extension, ConflictedCopiesAreNamedAfterTheUser)
{
    EXPECT_EQ(extension->conflictedCopyName("report.csv"), "report (Ada Lovelace's conflicted copy).csv");
    EXPECT_EQ(extension->conflictedCopyName("README"), "README (Ada Lovelace's conflicted copy)");
    // The leading dot does not start an extension, so the addition goes after the whole name, as
    // it does for README.
    EXPECT_EQ(extension->conflictedCopyName(".profile"), ".profile (Ada Lovelace's conflicted copy)");
}

TEST_F(Extension, InteractionsAreSuppressedByIdentifier)
{
    extension->setInteractionSuppressed(true, "Y");
    // Suppression is a state and not a count: after setting it twice, clearing it once is enough.
    extension->setInteractionSuppressed(true, "Y");
    EXPECT_TRUE(extension->isInteractionSuppressed("Y"));
    extension->setInteractionSuppressed(false, "Y");
    EXPECT_FALSE(extension->isInteractionSuppressed("Y"));
    EXPECT_FALSE(extension->isInteractionSuppressed("NEVER"));
}

TEST_F(Extension, EnumeratorsReportTheCachesChanges)
{
    Observer empty;
    EmptyEnumerator trash;
    trash.enumerateItems(empty, initialPageSortedByName);
    EXPECT_TRUE(empty.finished);
    // The empty enumerator finishes without delivering a batch, while the working set at the end
    // of this test delivers an empty one.
    EXPECT_EQ(empty.itemCalls, 0);
    trash.enumerateChanges(empty, "given");
    // With no changes to report, the caller's own anchor comes back as it was given.
    EXPECT_EQ(empty.anchor, std::optional<SyncAnchor>("given"));
    EXPECT_EQ(trash.currentSyncAnchor(), trash.currentSyncAnchor());

    const auto workingSet = extension->enumerator(identifiers::workingSet);
    Observer none;
    // An anchor made now is later than the inserts in SetUp, so those are not reported as updates.
    workingSet->enumerateChanges(none, makeSyncAnchor());
    EXPECT_TRUE(none.updated.empty());
    EXPECT_FALSE(none.moreComing);

    // Syncing the bucket with an empty listing removes Y from the cache, and that removal is the
    // change the next request must report.
    cache->syncContainer("BUCKET-b", {});
    Observer changes;
    workingSet->enumerateChanges(changes, "2000-01-01T00:00:00Z");
    EXPECT_THAT(changes.deleted, ElementsAre("Y"));
    ASSERT_TRUE(changes.anchor);
    // The anchor has to move on from the one given, or the next request would start from the same
    // point and report the deletion again.
    EXPECT_NE(*changes.anchor, "2000-01-01T00:00:00Z");
    EXPECT_TRUE(workingSet->currentSyncAnchor());

    Observer listing;
    workingSet->enumerateItems(listing, initialPageSortedByName);
    EXPECT_EQ(listing.itemCalls, 1) << "also when there is nothing";
}

TEST_F(Extension, AContainerTheCacheDoesNotHoldIsNoSuchItem)
{
    Observer observer;
    // Making the enumerator succeeds even for an unknown container; the error comes later, through
    // the observer and not as an exception.
    extension->enumerator("NOT-CACHED")->enumerateItems(observer, initialPageSortedByName);
    ASSERT_TRUE(observer.error);
    EXPECT_EQ(observer.error->code, fpcode::noSuchItem);
    Observer unreachable;
    // The bucket is cached, so the lookup passes and the missing connector is what fails.
    // Enumeration reports this as serverUnreachable, whereas deleting or renaming Y reports
    // notAuthenticated.
    extension->enumerator("BUCKET-b")->enumerateItems(unreachable, initialPageSortedByName);
    ASSERT_TRUE(unreachable.error);
    EXPECT_EQ(unreachable.error->code, fpcode::serverUnreachable) << "no account holds the bucket's connector";
}

TEST(PageSizes, FollowTheObserverUpTo1000)
{
    Observer observer;
    // Without a suggestion the page holds 200 items. A suggestion of 50 is taken as it is, and
    // 5000 is cut to 1000.
    EXPECT_EQ(pageSizeFor(observer), 200);
    observer.suggested = 50;
    EXPECT_EQ(pageSizeFor(observer), 50);
    observer.suggested = 5000;
    EXPECT_EQ(pageSizeFor(observer), 1000);
}

} // namespace
