/*
 * Serves a file provider's requests for S3 buckets and objects: looking items up, listing
 * containers, and creating, fetching, changing and deleting content. A request starts from an item
 * identifier, reads the item from the cache, walks its parents to a bucket where a key is needed,
 * and asks a connector for that account and region to do the S3 work. The cache is written after
 * the S3 call has succeeded, so a failed call leaves the known state as it was. Errors leave as
 * ProviderFailure, with connector exceptions mapped first. The download table and the set of
 * suppressed interactions share one mutex.
 */
#include "VornFileProvider/FileProviderExtension.h"

#include "VornFileProvider/NameEscaping.h"

#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/Log.h"
#include "VornFileProvider/Watchers.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

#include <set>

namespace vorn::fp {

namespace {

// Being noreturn, this can end a branch of a function that returns a value, and code after a
// failed check may rely on what was checked.
[[noreturn]] void fail(ProviderError error) { throw ProviderFailure(std::move(error)); }

[[noreturn]] void failMapped(const std::exception& failure) { throw ProviderFailure(toFileProviderError(failure)); }

// Takes names collected while climbing from an item to its bucket, so the deepest comes first.
// {"c.txt", "b", "a"} gives "a/b/c.txt", with no slash at either end.
std::string joined(const std::vector<std::string>& reversed)
{
    std::string key;
    for (auto name = reversed.rbegin(); name != reversed.rend(); ++name) {
        if (!key.empty())
            key += "/";
        key += *name;
    }
    return key;
}

} // namespace

// Labels come out in table order, whatever the order of the bits, and bits without an entry are
// dropped. The result is used for logging in modifyItem.
std::vector<std::string> changedFieldLabels(int fields)
{
    static const std::pair<int, const char*> labels[] = {{field::contents, "Changes"},
        {field::contentModificationDate, "ContentModificationDate"}, {field::creationDate, "CreationDate"},
        {field::extendedAttributes, "ExtendedAttributes"}, {field::favoriteRank, "FavoriteRank"},
        {field::fileSystemFlags, "FS_Flags"}, {field::filename, "Filename"}, {field::lastUsedDate, "LastUsedDate"},
        {field::parentItemIdentifier, "ParentItemIdentifier"}, {field::tagData, "TagData"},
        {field::typeAndCreator, "TagAndCreator"}};
    std::vector<std::string> set;
    for (const auto& [bit, label] : labels)
        if (fields & bit)
            set.emplace_back(label);
    return set;
}

// Gives the last segment of the object's key, which can differ from the name it is shown under.
// For a folder one trailing slash is removed first, otherwise the segment would be empty:
// "photos/2024/" gives "2024", and a file "a/b.txt" gives "b.txt". A key without a slash is
// returned whole.
std::string ownSegment(const S3Object& object)
{
    std::string_view key = object.key;
    if (object.isFolder() && !key.empty() && key.back() == '/')
        key.remove_suffix(1);
    const size_t slash = key.rfind('/');
    return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

FileProviderExtension::FileProviderExtension(ExtensionServices services)
    : m_services(std::move(services))
{
    qCInfo(lcFileProviderExtension) << "Init for NSFileProviderDomain: VORN";
    // Downloads are written below this directory, so construction fails when it is unset or cannot
    // be made. mkpath also succeeds if the directory already exists. The check reads m_services
    // because the parameter has been moved from.
    if (m_services.temporaryDirectory.empty() || !QDir().mkpath(QString::fromStdString(m_services.temporaryDirectory)))
        throw ProviderFailure(ProviderError::of(domains::provider, 1,
            "failed to get temporary directory: " + m_services.temporaryDirectory + " cannot be made"));
}

FileProviderExtension::~FileProviderExtension() = default;

// The analytics callback is optional; without one, events are dropped and callers need no check of
// their own.
void FileProviderExtension::track(const std::string& event, const nlohmann::json& properties) const
{
    if (m_services.analytics)
        m_services.analytics(event, properties);
}

// Turns whatever the pool throws into a provider error. The result can still be null, which
// callers test for and report with an error code of their own.
std::shared_ptr<S3Connector> FileProviderExtension::connectorFor(int64_t accountId, AWSRegion region)
{
    try {
        return m_services.connectors->connector(accountId, region);
    } catch (const std::exception& failure) {
        failMapped(failure);
    }
}

// Only builds a path and creates nothing. The fresh UUID keeps simultaneous downloads, even of the
// same item, from writing to the same file.
std::string FileProviderExtension::newTemporaryPath(const std::string& prefix) const
{
    return m_services.temporaryDirectory + "/" + prefix + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// ---- lookups and enumerators ----

Item FileProviderExtension::item(const ItemIdentifier& identifier)
{
    // The three fixed containers are answered without the cache. They are tested before the
    // general platform check, which rejects the platform identifiers that remain.
    if (identifier == identifiers::root)
        return Item::root();
    if (identifier == identifiers::trash)
        return Item::trash();
    if (identifier == identifiers::workingSet)
        return Item::workingSet();
    if (isPlatformIdentifier(identifier))
        fail(ProviderError::noSuchItem(identifier));
    if (std::optional<Item> found = m_services.cache->item(identifier))
        return std::move(*found);
    fail(ProviderError::noSuchItem(identifier));
}

// Picks the listing by container. The named containers come first, so the platform check after
// them only has to give the remaining platform identifiers an empty listing; anything else is
// taken as a bucket or folder.
std::unique_ptr<Enumerator> FileProviderExtension::enumerator(const ItemIdentifier& container)
{
    const EnumeratorServices services{m_services.cache, m_services.connectors, m_services.watchers, m_services.rootWatcher};
    if (container == identifiers::root)
        return std::make_unique<RootEnumerator>(services);
    if (container == identifiers::trash)
        return std::make_unique<EmptyEnumerator>();
    if (container == identifiers::workingSet)
        return std::make_unique<WorkingSetEnumerator>(services);
    if (isPlatformIdentifier(container))
        return std::make_unique<EmptyEnumerator>();
    // Listing a container also starts its watcher, so a container that has been opened is watched
    // from then on. Without a watcher registry the listing still works.
    if (m_services.watchers)
        m_services.watchers->watcher(container)->start();
    return std::make_unique<S3ContainerEnumerator>(container, services);
}

// ---- messages ----

void FileProviderExtension::handleAccountsUpdated()
{
    Log::debug("📨 Received notification: com.vorntrevani.macos.VornFileProvider.updated");
    // A secret replaced in place is used from the next request on.
    if (m_services.connectors)
        m_services.connectors->forgetChangedKeys();
    // The root watcher is optional; without one, only the connector keys are refreshed.
    S3RootWatcher* root = m_services.rootWatcher;
    if (!root)
        return;
    QThreadPool* pool = m_services.tasks ? m_services.tasks : QThreadPool::globalInstance();
    // The sync runs on a pool thread so the notification handler returns at once. The task holds a
    // plain pointer, so the root watcher must outlive tasks that are queued or running.
    pool->start([root] {
        Log::debug("📨 Received update notification");
        root->sync();
    });
}

// Returns false when no connector can be found for the name, and nothing is stored then. Account
// and region are taken from the connector that was found, since the caller supplies only a name.
bool FileProviderExtension::addPublicBucket(const std::string& name)
{
    const std::shared_ptr<S3Connector> connector = m_services.connectors->findConnector(name);
    if (!connector) {
        Log::debug("Connector not found for public bucket " + name);
        return false;
    }
    Bucket bucket;
    bucket.accountId = connector->accountId();
    bucket.region = connector->region();
    bucket.name = name;
    bucket.isPublic = true;
    bucket.arn = "arn:aws:s3:::" + name;
    const SyncAnchor anchor = makeSyncAnchor();
    const Item item = Item::forBucket(bucket);
    // The addition is recorded only if the cache returns an id for the row, and under that id. The
    // signal follows the record, so an enumeration it sets off can already find the change.
    if (const std::optional<ObjectID> stored = m_services.cache->findOrInsert(item))
        m_services.cache->recordAdded(*stored, item.itemIdentifier(), identifiers::root, anchor);
    signalWorkingSet();
    return true;
}

// The callback is optional. Call this after the cache has been written, since the signal carries
// no data and merely prompts another look.
void FileProviderExtension::signalWorkingSet() const
{
    if (!m_services.signalWorkingSet)
        return;
    m_services.signalWorkingSet();
    Log::debug("✅ Successfully signaled workingSet");
}

// ---- creating, deleting, custom actions ----

std::optional<std::pair<Item, std::string>> FileProviderExtension::resolveBucketAndKey(const ItemIdentifier& parent,
    const std::string& filename)
{
    // The key is the nearest folder's own key followed by the names below
    // it (names alone would not reach a folder shown under an escaped name).
    const std::optional<std::string> segment = segmentOfName(filename);
    if (!segment) {
        Log::error("The name " + filename + " is one only the folder gives");
        return std::nullopt;
    }
    std::vector<std::string> names{*segment};
    std::optional<std::string> folderKeyFound;
    std::set<ItemIdentifier> visited;
    ItemIdentifier current = parent;
    // Two guards end the climb: the visited set catches a loop in the parent links, and the budget
    // limits the depth, so damaged cache rows cannot make it run forever.
    for (int budget = 100; budget > 0; --budget) {
        if (!visited.insert(current).second) {
            Log::error("Circular reference detected in item hierarchy");
            return std::nullopt;
        }
        const std::optional<Item> found = m_services.cache->item(current);
        if (!found) {
            Log::error("Item not found: " + current);
            return std::nullopt;
        }
        // No separator is added between the folder key and the names, so folderKey has to supply
        // the slash itself. The bucket is returned by value and does not depend on the loop's
        // local item.
        if (found->isBucket())
            return std::pair<Item, std::string>(*found, folderKeyFound ? *folderKeyFound + joined(names) : joined(names));
        // Once a folder object has given its key, that key already covers the ancestors above it,
        // so their names are no longer collected. The climb goes on only to find the bucket.
        if (!folderKeyFound) {
            if (found->isFolderObject())
                folderKeyFound = folderKey(found->object().key);
            else
                names.push_back(found->filename());
        }
        current = found->parentItemIdentifier();
    }
    Log::error("Could not find bucket in hierarchy for parent: " + parent);
    return std::nullopt;
}

// Asks S3 for the key first and reports a collision if it is taken, rather than overwriting.
// Otherwise it uploads, caches the new object and returns the cached item. The parent must lead to
// a bucket through cached items.
Item FileProviderExtension::createItem(const ItemIdentifier& parent, const std::string& filename,
    const std::optional<std::string>& contents, bool mayAlreadyExist, const std::shared_ptr<Progress>& progress)
{
    if (mayAlreadyExist)
        fail(ProviderError::fileProvider(fpcode::cannotSynchronize));
    const auto resolved = resolveBucketAndKey(parent, filename);
    if (!resolved) {
        Log::error("Cannot create items in this container.");
        fail(ProviderError::noSuchItem(parent));
    }
    const auto& [bucketItem, key] = *resolved;
    const Bucket& bucket = bucketItem.bucket();
    const std::shared_ptr<S3Connector> connector = connectorFor(bucket.accountId, bucket.region);
    if (!connector)
        fail(ProviderError::fileProvider(fpcode::cannotSynchronize));
    try {
        const S3Object existing = connector->objectMetadata(bucket.name, key);
        S3Object object = existing;
        object.name = filename;
        const Item made = Item::forObject(object, newItemIdentifier(), parent);
        // A collision error has to name an item. If the object is already cached, its identifier
        // is used; if not, the object found on S3 is cached under a new identifier first, so the
        // error refers to an item that can be looked up.
        if (const std::optional<Item> cached = m_services.cache->s3Item(bucket.name, key)) {
            qCWarning(lcCreateItem).noquote() << "Filename collision detected:" << QString::fromStdString(bucket.name) << "-"
                                              << QString::fromStdString(key);
            fail(ProviderError::collision(cached->itemIdentifier()));
        }
        (void)m_services.cache->findOrInsert(made);
        fail(ProviderError::collision(made.itemIdentifier()));
    } catch (const ProviderFailure&) {
        // A collision raised above must leave unchanged; handled as a failed lookup, it would go
        // on to the upload and overwrite the existing object.
        throw;
    } catch (const std::exception& failure) {
        qCInfo(lcCreateItem).noquote() << "FAILED TO HEAD OBJECT:" << failure.what();
    }
    S3Object stored;
    try {
        stored = connector->uploadItem(bucket, key, contents, progress);
    } catch (const std::exception& failure) {
        failMapped(failure);
    }
    // The shown name is put back because the key may hold a different segment for it.
    stored.name = filename;
    const Item made = Item::forObject(stored, newItemIdentifier(), parent);
    // Inserts only if no row has this bucket, key and type, since a watcher may have stored the
    // object in the meantime. The lookup further down then prefers the cached row, whose
    // identifier may differ from the one just made.
    if (!m_services.cache->s3Item(bucket.name, stored.key, stored.type))
        (void)m_services.cache->findOrInsert(made);
    track("File Provider - Add Public Bucket");
    if (const std::optional<Item> cached = m_services.cache->s3Item(bucket.name, stored.key, stored.type))
        return *cached;
    return made;
}

// Buckets are refused, and an item that is neither bucket nor object is left alone without an
// error. The S3 delete comes first: if it fails, the item stays cached and visible instead of
// vanishing while the object still exists.
void FileProviderExtension::deleteItem(const ItemIdentifier& identifier)
{
    const std::optional<Item> found = m_services.cache->item(identifier);
    if (!found)
        fail(ProviderError::noSuchItem(identifier));
    if (found->isBucket())
        fail(ProviderError::deletionRejected(identifier));
    if (!found->isObject())
        return;
    const std::shared_ptr<S3Connector> connector = connectorFor(found->object().accountId, found->object().region);
    if (!connector)
        fail(ProviderError::fileProvider(fpcode::notAuthenticated));
    try {
        connector->deleteItem(*found);
    } catch (const std::exception& failure) {
        failMapped(failure);
    }
    (void)m_services.cache->deleteItem(identifier);
}

// Refresh and cancel act on each identifier and return an empty result; the two copy actions
// return text. An unknown action fails instead of being ignored.
ActionResult FileProviderExtension::performAction(std::string_view actionIdentifier, const std::vector<ItemIdentifier>& identifiers)
{
    if (actionIdentifier == action::refresh) {
        track("FileProvider - Refresh");
        for (const ItemIdentifier& identifier : identifiers)
            if (m_services.watchers)
                m_services.watchers->watcher(identifier)->sync();
        return {};
    }
    if (actionIdentifier == action::cancelDownload) {
        track("FileProvider - Cancel Download");
        for (const ItemIdentifier& identifier : identifiers)
            if (const std::shared_ptr<Progress> progress = activeDownload(identifier))
                progress->cancel();
        return {};
    }
    const bool arn = actionIdentifier == action::copyARN;
    if (arn || actionIdentifier == action::copyS3Path) {
        if (!arn)
            track("FileProvider - Copy S3 Path");
        std::string text;
        for (const ItemIdentifier& identifier : identifiers) {
            const std::optional<Item> found = m_services.cache->item(identifier);
            if (!found)
                continue;
            std::string line;
            if (found->isBucket())
                line = arn ? "arn:aws:s3:::" + found->bucket().name : "s3://" + found->bucket().name + "/";
            else if (found->isObject())
                line = (arn ? "arn:aws:s3:::" : "s3://") + found->object().bucket + "/" + found->object().key;
            else
                continue;
            if (!text.empty())
                text += "\n";
            text += line;
        }
        return {text};
    }
    Log::debug("Unknown action identifier: " + std::string(actionIdentifier));
    fail(ProviderError::of(domains::provider, 1, "Unknown action identifier: " + std::string(actionIdentifier)));
}

// ---- contents ----

std::shared_ptr<Progress> FileProviderExtension::activeDownload(const ItemIdentifier& identifier) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_activeDownloads.find(identifier);
    return found == m_activeDownloads.end() ? nullptr : found->second;
}

void FileProviderExtension::registerDownload(const ItemIdentifier& identifier, std::shared_ptr<Progress> progress)
{
    std::lock_guard lock(m_mutex);
    // A later download of the same item replaces the entry, so a cancel action reaches the most
    // recent one.
    m_activeDownloads[identifier] = std::move(progress);
}

FetchedContents FileProviderExtension::fetchContents(const ItemIdentifier& identifier)
{
    track("File Provider - Fetch Contents");
    Log::debug("fetchContents for: " + identifier);
    if (isPlatformIdentifier(identifier))
        fail(ProviderError::fileProvider(fpcode::notAuthenticated));
    const std::shared_ptr<Progress> progress = Progress::create(100);
    // Registered before the lookup and the transfer, so a cancel action can find the progress from
    // the start.
    registerDownload(identifier, progress);
    const std::optional<Item> found = m_services.cache->item(identifier);
    if (!found || !found->isObject()) {
        Log::error("File item not found: " + identifier);
        fail(ProviderError::noSuchItem(identifier));
    }
    const std::shared_ptr<S3Connector> connector = connectorFor(found->object().accountId, found->object().region);
    if (!connector) {
        Log::error("S3 Connector not found");
        fail(ProviderError::fileProvider(fpcode::notAuthenticated));
    }
    Log::debug("File Item to download: " + found->description());
    std::pair<std::string, S3Object> downloaded;
    try {
        downloaded = connector->downloadObject(found->object(), newTemporaryPath("fetchedContents"), progress);
    } catch (const std::exception& failure) {
        failMapped(failure);
    }
    // The item is rebuilt from the object that was actually downloaded, so size and version match
    // the file on disk, while identifier and parent are kept so that it remains the same item to
    // the system.
    Item fetched = Item::forObject(downloaded.second, found->itemIdentifier(), found->parentItemIdentifier());
    fetched.setDownloaded(true);
    (void)m_services.cache->update(fetched);
    Log::debug("File Item to download: " + fetched.description());
    return {downloaded.first, fetched};
}

// Fetches a range for the file viewer, or the whole object if the computed extent says so. A
// strict version that differs from the cached item's version fails before a connector is
// requested.
PartialContents FileProviderExtension::fetchPartialContents(const ItemIdentifier& identifier, bool fileViewer,
    int64_t location, int64_t length, int64_t alignment, const std::optional<ItemVersion>& strictVersion)
{
    track("File Provider - Fetch Contents");
    if (isPlatformIdentifier(identifier))
        fail(ProviderError::fileProvider(fpcode::notAuthenticated));
    // The 105 units are 5 for the lookup, completed at once below, and 100 for the transfer's
    // child progress.
    const std::shared_ptr<Progress> progress = Progress::create(105);
    registerDownload(identifier, progress);
    const std::optional<Item> found = m_services.cache->item(identifier);
    if (!found || !found->isObject()) {
        Log::error("File item not found: " + identifier);
        fail(ProviderError::noSuchItem(identifier));
    }
    progress->makeChild(1, 5)->setCompletedUnitCount(1);
    if (strictVersion && found->itemVersion() != *strictVersion)
        fail(ProviderError::fileProvider(fpcode::versionNoLongerAvailable));
    // Folders and objects of unknown size count as 0 bytes when the extent is computed.
    const int64_t fileSize = found->object().isFolder() ? 0 : found->object().size.value_or(0);
    // Only the file viewer gets an extent computed from the requested range, alignment and size.
    // Other callers get a default Extent, and isWhole() below settles which download is made.
    const Extent extent = fileViewer ? partialFetchExtent(location, length, alignment, fileSize) : Extent{};
    Log::debug("Partial fetch — isFileViewer: " + std::string(fileViewer ? "true" : "false") + ", requested: {"
        + std::to_string(location) + ", " + std::to_string(length) + "}, alignment: " + std::to_string(alignment)
        + ", fileSize: " + std::to_string(fileSize) + ", extent: {" + std::to_string(extent.location) + ", "
        + std::to_string(extent.length) + "}");
    const std::shared_ptr<S3Connector> connector = connectorFor(found->object().accountId, found->object().region);
    if (!connector) {
        Log::error("S3 Connector not found");
        fail(ProviderError::fileProvider(fpcode::notAuthenticated));
    }
    const std::shared_ptr<Progress> download = progress->makeChild(100, 100);
    try {
        if (extent.isWhole()) {
            auto [path, object] = connector->downloadObject(found->object(), newTemporaryPath("fetchedContents"), download);
            Item fresh = Item::forObject(object, found->itemIdentifier(), found->parentItemIdentifier());
            fresh.setDownloaded(true);
            (void)m_services.cache->update(fresh);
            // The reported range starts at 0 and uses the size of the object just downloaded,
            // falling back on the cached size if the answer has none.
            return {path, fresh, 0, object.size.value_or(fileSize)};
        }
        auto [path, object] = connector->downloadRange(found->object(), extent.location, extent.length,
            newTemporaryPath("fetchedContentsRange"), download);
        // A range is not the full file, so the item is returned as cached: it is not marked
        // downloaded and the cache is not updated.
        return {path, *found, extent.location, extent.length};
    } catch (const std::exception& failure) {
        failMapped(failure);
    }
}

// ---- changes ----

std::string FileProviderExtension::conflictedCopyName(const std::string& filename) const
{
    const std::string user = m_services.userName.empty() ? std::string("User") : m_services.userName;
    const size_t dot = filename.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0 && dot + 1 < filename.size();
    const std::string stem = hasExtension ? filename.substr(0, dot) : filename;
    return stem + " (" + user + "'s conflicted copy)" + (hasExtension ? filename.substr(dot) : std::string());
}

// Returns the bucket and full key an object gets under its new parent. Without a new segment the
// object keeps the last one of its own key: "old/a.txt" moved into the folder "docs/" becomes
// "docs/a.txt", and moved into a bucket it becomes "a.txt".
std::pair<Bucket, std::string> FileProviderExtension::moveDestination(const Item& item, const Item& newParent,
    const std::optional<std::string>& segment)
{
    const std::string name = segment ? *segment : ownSegment(item.object());
    if (newParent.isBucket())
        return {newParent.bucket(), name};
    if (!newParent.isObject())
        fail(ProviderError::of(domains::provider, 1004, "Invalid parent type for S3 move operation"));
    std::set<ItemIdentifier> visited;
    ItemIdentifier current = newParent.parentItemIdentifier();
    // The climb only looks for the bucket, since the parent's key already holds the whole path. It
    // ends at a repeated identifier or an uncached ancestor, and both lead to the failure below.
    while (visited.insert(current).second) {
        const std::optional<Item> found = m_services.cache->item(current);
        if (!found)
            break;
        if (found->isBucket())
            return {found->bucket(), folderKey(newParent.object().key) + name};
        current = found->parentItemIdentifier();
    }
    fail(ProviderError::of(domains::provider, 1007, "Cannot find bucket for S3 parent"));
}

// Applies a rename, a move and new contents to one item, then stores it. The local copy of the
// item is updated step by step and written to the cache at the end. Changes to other fields alone
// are accepted without action and return the item as it is.
Item FileProviderExtension::modifyItem(const Change& change, const std::shared_ptr<Progress>& progress)
{
    track("FileProvider - Modify Item");
    const int acted = field::contents | field::filename | field::parentItemIdentifier;
    std::optional<Item> existing = m_services.cache->item(change.identifier);
    if (!(change.fields & acted)) {
        qCInfo(lcFileProvider) << "Skipping `modifyItem` item due to unaccepted `changeFields`";
        if (progress)
            progress->setCompletedUnitCount(100);
        if (!existing)
            fail(ProviderError::noSuchItem(change.identifier));
        return *existing;
    }
    // Builds a list for the log. Contents and filename together give ["Changes", "Filename"]; the
    // size test leaves out the comma before the first label.
    std::string labels = "[";
    for (const std::string& label : changedFieldLabels(change.fields))
        labels += (labels.size() > 1 ? ", \"" : "\"") + label + "\"";
    labels += "]";
    qCInfo(lcFileProvider).noquote() << "Modifying item with desired file name:" << QString::fromStdString(change.filename)
                                     << "and options of:" << QString::fromStdString(labels);
    if (!existing) {
        qCWarning(lcFileProvider).noquote() << "Failing `modifyItem` due to non-existing identifier:"
                                            << QString::fromStdString(change.identifier);
        fail(ProviderError::noSuchItem(change.identifier));
    }
    if (!existing->isObject())
        return *existing;
    // Checks that the item still leads to a bucket before anything is changed. The key resolved
    // here is not used for writing; the steps below work from the object's own key.
    const auto resolved = resolveBucketAndKey(existing->parentItemIdentifier(), existing->filename());
    if (!resolved) {
        qCWarning(lcFileProvider).noquote()
            << "Failing `modifyItem` due to non-existing bucket and/or key with parent identifier:"
            << QString::fromStdString(existing->parentItemIdentifier()) << "and filename:" << QString::fromStdString(existing->filename());
        fail(ProviderError::noSuchItem(existing->itemIdentifier()));
    }
    const Bucket& bucket = resolved->first.bucket();
    std::shared_ptr<S3Connector> connector = connectorFor(bucket.accountId, bucket.region);
    if (!connector) {
        qCWarning(lcFileProvider).noquote() << "Failing `modifyItem` due to failure to find associated connector for bucket:"
                                            << QString::fromStdString(bucket.description());
        fail(ProviderError::fileProvider(fpcode::notAuthenticated));
    }
    try {
        // A new name and a new parent are one copy, straight to the final
        // key; then new contents, on what that left.
        const bool renamed = (change.fields & field::filename) && change.filename != existing->filename();
        // A flagged field counts only if its value really differs, so a request repeating the
        // current name and parent causes no copy on S3.
        const bool moved = (change.fields & field::parentItemIdentifier)
            && change.parentItemIdentifier != existing->parentItemIdentifier();
        if (renamed || moved)
            relocate(*existing, renamed ? std::optional<std::string>(change.filename) : std::nullopt,
                moved ? std::optional<ItemIdentifier>(change.parentItemIdentifier) : std::nullopt);
        if ((change.fields & field::contents) && change.contents && !replaceContents(*existing, change, progress))
            return *existing;
    } catch (const ProviderFailure&) {
        // Already a provider error, so it goes on unchanged; the next handler maps the remaining
        // exceptions.
        throw;
    } catch (const std::exception& failure) {
        failMapped(failure);
    }
    // The copy replaced what stood at the key in one step: the replaced item
    // is forgotten only now, so a failure before leaves it known and in place.
    if (change.replacing)
        (void)m_services.cache->deleteItem(*change.replacing);
    (void)m_services.cache->update(*existing);
    return *existing;
}

// Uses the account and region stored in the object and fails instead of returning null, so callers
// may use the result without a check.
std::shared_ptr<S3Connector> FileProviderExtension::objectConnector(const Item& item)
{
    std::shared_ptr<S3Connector> found = connectorFor(item.object().accountId, item.object().region);
    if (!found)
        fail(toFileProviderError(ProviderError::of(domains::provider, 1003, "AWS S3 Connector not available")));
    return found;
}

// Renames, moves or does both with one connector call. At least one of the two arguments must be
// set, since the branch without a parent reads the segment unchecked. The item is altered only
// after the connector has returned, so an exception leaves it as it was.
void FileProviderExtension::relocate(Item& item, const std::optional<std::string>& filename,
    const std::optional<ItemIdentifier>& parent)
{
    if (filename)
        track("FileProvider - Rename Item");
    const std::shared_ptr<S3Connector> connector = objectConnector(item);
    std::optional<std::string> segment;
    if (filename) {
        segment = segmentOfName(*filename);
        if (!segment)
            fail(ProviderError::noSuchItem(item.itemIdentifier()));
    }
    if (!parent) {
        S3Object renamed = item.isFolderObject() ? connector->renameFolder(item.object(), *segment)
                                                 : connector->renameObject(item.object(), *segment);
        // The connector works with the key segment, while the item must show the name the user
        // typed, so that name is put back.
        renamed.name = *filename;
        item.setObject(renamed);
        return;
    }
    const std::optional<Item> newParent = m_services.cache->item(*parent);
    if (!newParent)
        fail(ProviderError::noSuchItem(*parent));
    const auto [destination, key] = moveDestination(item, *newParent, segment);
    S3Object moved = item.isFolderObject() ? connector->moveFolder(item.object(), destination, key)
                                           : connector->moveObject(item.object(), destination, key);
    // Without a new name the old shown name is kept. It has to be read before setObject replaces
    // the object it comes from.
    moved.name = filename ? *filename : item.object().name;
    item.setObject(moved);
    item.setParentItemIdentifier(newParent->itemIdentifier());
    track("FileProvider - Move Item");
}

// Returns true when the change counts as applied, which includes folders, as they have no contents
// to upload. Returns false when the edit was saved as a separate copy and the item itself was left
// as it is.
bool FileProviderExtension::replaceContents(Item& item, const Change& change, const std::shared_ptr<Progress>& progress)
{
    Log::debug("🔄 Content update detected for: " + item.object().name);
    if (item.isFolderObject()) {
        track("FileProvider - Update Item Content");
        return true;
    }
    const std::shared_ptr<S3Connector> uploader = objectConnector(item);
    // Only the bucket of this result is used. The parent is read from the item in hand, so a move
    // made just before is already taken into account.
    const auto target = resolveBucketAndKey(item.parentItemIdentifier(), item.object().name);
    if (!target)
        fail(toFileProviderError(ProviderError::of(domains::provider, 1003, "Cannot determine bucket and key for item")));
    // The object's own key: a name shown escaped is not its segment.
    const std::string key = item.object().key;
    // Someone changed the object since the contents were read: their
    // version stays, ours goes beside it.
    std::optional<std::string> current;
    try {
        current = uploader->objectMetadata(target->first.bucket().name, key).eTag;
    } catch (const std::exception& failure) {
        // A missing object is no error here: current stays empty, no conflict is found, and the
        // upload creates the object again. Other failures go up to modifyItem, because without an
        // ETag a conflict could go unnoticed.
        if (errnoOf(errorOf(failure)) != ENOENT)
            throw;
    }
    // A conflict needs a non-empty base version, an existing object and two values that differ.
    // Base "abc" against current "def" is a conflict; with no base version there is nothing to
    // compare, and the upload goes ahead.
    const bool conflict = change.baseContentVersion && current && !change.baseContentVersion->empty()
        && *current != *change.baseContentVersion;
    if (conflict) {
        saveConflictedCopy(item, *uploader, target->first.bucket(), key, change, progress);
        return false;
    }
    S3Object uploaded = uploader->uploadItem(target->first.bucket(), key, change.contents, progress);
    uploaded.name = item.object().name;
    item.setObject(uploaded);
    Log::debug("✅ Content updated successfully for: " + uploaded.name);
    track("FileProvider - Update Item Content");
    return true;
}

// Uploads the edit beside the original, in the same folder: the key "docs/a.txt" shown as "a.txt"
// leads to "docs/a (User's conflicted copy).txt" when no user name is set. The copy becomes a new
// item under the same parent.
void FileProviderExtension::saveConflictedCopy(const Item& item, S3Connector& uploader, const Bucket& bucket,
    const std::string& key, const Change& change, const std::shared_ptr<Progress>& progress)
{
    const std::string copyName = conflictedCopyName(item.object().name);
    const size_t slash = key.rfind('/');
    // Keeps the key up to and including its last slash; a key without one puts the copy at the top
    // of the bucket.
    const std::string copyKey = (slash == std::string::npos ? std::string() : key.substr(0, slash + 1)) + copyName;
    S3Object copy = uploader.uploadItem(bucket, copyKey, change.contents, progress);
    copy.name = copyName;
    (void)m_services.cache->findOrInsert(Item::forObject(copy, newItemIdentifier(), item.parentItemIdentifier()));
    Log::error("⚠️ " + key + " changed on S3 while it was being edited: the edit was saved as " + copyKey);
    // The copy was not requested by the system, so it is signalled once it is in the cache.
    signalWorkingSet();
}

// Holds one entry per identifier and does not count calls: suppressing twice is undone by a single
// release, and releasing an identifier that is not in the set does nothing.
void FileProviderExtension::setInteractionSuppressed(bool suppressed, const ItemIdentifier& identifier)
{
    std::lock_guard lock(m_mutex);
    if (suppressed)
        m_suppressedInteractions.insert(identifier);
    else
        m_suppressedInteractions.erase(identifier);
}

bool FileProviderExtension::isInteractionSuppressed(const ItemIdentifier& identifier) const
{
    std::lock_guard lock(m_mutex);
    return m_suppressedInteractions.contains(identifier);
}

} // namespace vorn::fp
