#pragma once
// The requests of the S3 folder: item lookups and enumerators, creating,
// deleting and changing items, fetching contents (whole, or the range a
// viewer needs), the four custom actions, accounts-changed and add-bucket
// messages. The file system (the FUSE layer) calls it for what the kernel
// asks; every request blocks its caller until S3 has answered and throws a
// ProviderFailure with the error already converted (toFileProviderError).
//
// It owns the running downloads' progress (the cancel-download action stops
// them) and the suppressed interactions; everything durable is in the cache
// store. Any thread: the maps are guarded by one lock.

#include "VornFileProvider/Analytics.h"
#include "VornFileProvider/Enumerators.h"
#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/Items.h"
#include "VornFileProvider/TransferPlans.h"

#include "VornTrevani/Platform/Progress.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

class QThreadPool;

namespace vorn::fp {

class ConnectorPool;
class FileProviderCache;
class S3Connector;
class S3RootWatcher;
class S3WatcherPool;

namespace action {
inline constexpr std::string_view refresh = "com.vorntrevani.VornFileProvider.refresh";
inline constexpr std::string_view cancelDownload = "com.vorntrevani.VornFileProvider.cancelDownload";
inline constexpr std::string_view copyARN = "com.vorntrevani.VornFileProvider.copyARN";
inline constexpr std::string_view copyS3Path = "com.vorntrevani.VornFileProvider.copyS3Path";
} // namespace action

// The fields of a modification.
namespace field {
inline constexpr int contents = 1 << 0;
inline constexpr int filename = 1 << 1;
inline constexpr int parentItemIdentifier = 1 << 2;
inline constexpr int contentModificationDate = 1 << 3;
inline constexpr int creationDate = 1 << 4;
inline constexpr int extendedAttributes = 1 << 5;
inline constexpr int favoriteRank = 1 << 6;
inline constexpr int fileSystemFlags = 1 << 7;
inline constexpr int lastUsedDate = 1 << 8;
inline constexpr int tagData = 1 << 9;
inline constexpr int typeAndCreator = 1 << 10;
} // namespace field
// ["Changes", "Filename"]: the labels of the set fields, in their fixed order.
[[nodiscard]] std::vector<std::string> changedFieldLabels(int fields);

struct ExtensionServices {
    FileProviderCache* cache = nullptr;
    ConnectorPool* connectors = nullptr;
    S3WatcherPool* watchers = nullptr;
    S3RootWatcher* rootWatcher = nullptr;
    QThreadPool* tasks = nullptr;
    // Where downloads are written before they are handed on.
    std::string temporaryDirectory;
    // Product analytics (nothing when empty); the connectors send theirs
    // through the pool's (ConnectorPool).
    Analytics analytics;
    // After the working set changed (the cache's reconciliation, an added bucket).
    std::function<void()> signalWorkingSet;
    // The user's name for conflicted copies; the account's when empty.
    std::string userName;
};

struct FetchedContents {
    std::string path;
    Item item;
};

struct PartialContents {
    std::string path;
    Item item;
    int64_t location = 0;
    int64_t length = 0;
};

// What a custom action answers: the text it put on the clipboard, if any.
struct ActionResult {
    std::optional<std::string> clipboardText;
};

class FileProviderExtension {
public:
    explicit FileProviderExtension(ExtensionServices services);
    ~FileProviderExtension();

    // ---- lookups and enumerators ----
    [[nodiscard]] Item item(const ItemIdentifier& identifier);
    [[nodiscard]] std::unique_ptr<Enumerator> enumerator(const ItemIdentifier& container);

    // ---- messages of the other programs ----
    // One pass of the root watcher, on the task pool.
    void handleAccountsUpdated();
    // Adds a bucket an account can list as a public bucket; whether one could.
    bool addPublicBucket(const std::string& name);

    // ---- creating, deleting, custom actions ----
    // The bucket the parent chain reaches and the key of `filename` below it.
    [[nodiscard]] std::optional<std::pair<Item, std::string>> resolveBucketAndKey(const ItemIdentifier& parent,
        const std::string& filename);
    // A file (with contents) or a folder (without) named `filename` under `parent`.
    Item createItem(const ItemIdentifier& parent, const std::string& filename, const std::optional<std::string>& contents,
        bool mayAlreadyExist, const std::shared_ptr<Progress>& progress);
    void deleteItem(const ItemIdentifier& identifier);
    ActionResult performAction(std::string_view actionIdentifier, const std::vector<ItemIdentifier>& identifiers);

    // ---- contents ----
    FetchedContents fetchContents(const ItemIdentifier& identifier);
    // `fileViewer`: whether a viewer asks (only then is a range fetched).
    PartialContents fetchPartialContents(const ItemIdentifier& identifier, bool fileViewer, int64_t location,
        int64_t length, int64_t alignment, const std::optional<ItemVersion>& strictVersion);
    // The progress of the latest fetch of an item, while it is known.
    [[nodiscard]] std::shared_ptr<Progress> activeDownload(const ItemIdentifier& identifier) const;
    void registerDownload(const ItemIdentifier& identifier, std::shared_ptr<Progress> progress);

    // ---- changes ----
    struct Change {
        ItemIdentifier identifier;
        std::string filename;
        ItemIdentifier parentItemIdentifier;
        int fields = 0;
        std::optional<std::string> contents; // a local file with the new contents
        // The content version the change was made from (the eTag it was read at).
        std::optional<std::string> baseContentVersion;
        // The item that stands at the new name and that the change replaces:
        // forgotten once the copy onto its key succeeded, never before.
        std::optional<ItemIdentifier> replacing;
    };
    // A new name and a new parent together are one copy to the final key
    // (and one delete of the old key), never a rename and then a move.
    Item modifyItem(const Change& change, const std::shared_ptr<Progress>& progress);
    // Where a folder or file moved into `newParent` goes: under its own
    // segment, or `segment` when it gets a new name too.
    [[nodiscard]] std::pair<Bucket, std::string> moveDestination(const Item& item, const Item& newParent,
        const std::optional<std::string>& segment = std::nullopt);
    // "report (User's conflicted copy).csv".
    [[nodiscard]] std::string conflictedCopyName(const std::string& filename) const;

    void setInteractionSuppressed(bool suppressed, const ItemIdentifier& identifier);
    [[nodiscard]] bool isInteractionSuppressed(const ItemIdentifier& identifier) const;

    [[nodiscard]] const ExtensionServices& services() const noexcept { return m_services; }
    // Set before requests arrive (the file system is made after the extension).
    void setWorkingSetSignal(std::function<void()> signal) { m_services.signalWorkingSet = std::move(signal); }

private:
    // Tells the file system that the working set changed (it applies the
    // recorded changes); an in-process call that cannot fail.
    void signalWorkingSet() const;
    void track(const std::string& event, const nlohmann::json& properties = nlohmann::json::object()) const;
    std::shared_ptr<S3Connector> connectorFor(int64_t accountId, AWSRegion region);
    // The steps of modifyItem, each on what the one before left. A content
    // change that meets someone else's newer version saves ours as a
    // conflicted copy beside it and answers false (the item stays as it was).
    std::shared_ptr<S3Connector> objectConnector(const Item& item);
    // A new name (`filename`), a new parent, or both, as one storage operation.
    void relocate(Item& item, const std::optional<std::string>& filename, const std::optional<ItemIdentifier>& parent);
    bool replaceContents(Item& item, const Change& change, const std::shared_ptr<Progress>& progress);
    void saveConflictedCopy(const Item& item, S3Connector& uploader, const Bucket& bucket, const std::string& key,
        const Change& change, const std::shared_ptr<Progress>& progress);
    [[nodiscard]] std::string newTemporaryPath(const std::string& prefix) const;

    ExtensionServices m_services;
    mutable std::mutex m_mutex;
    std::map<ItemIdentifier, std::shared_ptr<Progress>> m_activeDownloads;
    std::set<std::string> m_suppressedInteractions;
};

// The segment an object has in its folder: a file's part after the last
// "/", a folder's (its key without one trailing "/") likewise. Empty
// segments stay empty.
[[nodiscard]] std::string ownSegment(const S3Object& object);

} // namespace vorn::fp
