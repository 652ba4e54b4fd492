#pragma once
// The listings of the S3 folder, page by page, and the changes since an
// anchor. One enumerator per container:
//
//   root          the buckets of every account (ListBuckets, listed live) and
//                 the public buckets the cache holds; changes from the cache
//   bucket/folder one ListObjectsV2 page of the level per call; each object
//                 keeps the identifier the cache has for it or gets a new
//                 one; new objects are stored; changes from the cache
//   working set   the objects the working set records; changes from the cache
//   empty         the trash and every other platform identifier: nothing
//
// Listed items are stored in the cache and recorded in the working set.
// Change records are global: every enumerator but the empty one reports the
// same changes. Enumerators run on the caller's thread and report to their
// observer before they return; failures reach the observer converted by
// toFileProviderError.

#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/Items.h"
#include "VornFileProvider/SyncAnchors.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn::fp {

class ConnectorPool;
class FileProviderCache;
class S3RootWatcher;
class S3WatcherPool;

// The platform's first page (sorted by name); any other page is the text
// of a continuation token.
inline const std::string initialPageSortedByName = "NSFileProviderInitialPageSortedByName";
inline constexpr int defaultPageSize = 200;
inline constexpr int maximumPageSize = 1000;

class EnumerationObserver {
public:
    virtual ~EnumerationObserver() = default;
    virtual void didEnumerateItems(std::vector<Item> items) = 0;
    virtual void finishEnumeratingUpToPage(std::optional<std::string> nextPage) = 0;
    virtual void finishEnumeratingWithError(ProviderError error) = 0;
    [[nodiscard]] virtual std::optional<int> suggestedPageSize() const { return std::nullopt; }
};

class ChangeObserver {
public:
    virtual ~ChangeObserver() = default;
    virtual void didUpdateItems(std::vector<Item> items) = 0;
    virtual void didDeleteItemsWithIdentifiers(std::vector<ItemIdentifier> identifiers) = 0;
    virtual void finishEnumeratingChangesUpToSyncAnchor(SyncAnchor anchor, bool moreComing) = 0;
    virtual void finishEnumeratingWithError(ProviderError error) = 0;
};

struct EnumeratorServices {
    FileProviderCache* cache = nullptr;
    ConnectorPool* connectors = nullptr;
    S3WatcherPool* watchers = nullptr;
    S3RootWatcher* rootWatcher = nullptr;
};

class Enumerator {
public:
    virtual ~Enumerator() = default;
    virtual void enumerateItems(EnumerationObserver& observer, const std::string& page) = 0;
    virtual void enumerateChanges(ChangeObserver& observer, const SyncAnchor& anchor) = 0;
    [[nodiscard]] virtual std::optional<SyncAnchor> currentSyncAnchor() = 0;
    virtual void invalidate() {}
};

class EmptyEnumerator final : public Enumerator {
public:
    EmptyEnumerator();
    void enumerateItems(EnumerationObserver& observer, const std::string& page) override;
    void enumerateChanges(ChangeObserver& observer, const SyncAnchor& anchor) override;
    [[nodiscard]] std::optional<SyncAnchor> currentSyncAnchor() override { return m_anchor; }

private:
    SyncAnchor m_anchor;
};

// The change enumeration every cache-backed enumerator shares.
class CacheChangesEnumerator : public Enumerator {
public:
    explicit CacheChangesEnumerator(const EnumeratorServices& services)
        : m_services(services)
    {
    }
    void enumerateChanges(ChangeObserver& observer, const SyncAnchor& anchor) override;
    [[nodiscard]] std::optional<SyncAnchor> currentSyncAnchor() override;

protected:
    EnumeratorServices m_services;
};

class RootEnumerator final : public CacheChangesEnumerator {
public:
    // Starts the root watcher.
    explicit RootEnumerator(const EnumeratorServices& services);
    void enumerateItems(EnumerationObserver& observer, const std::string& page) override;
    // Stops the root watcher.
    void invalidate() override;
    // The buckets of every account, listed concurrently; an account that
    // cannot be reached or listed contributes none.
    [[nodiscard]] std::vector<Bucket> fetchAllBuckets();
};

class S3ContainerEnumerator final : public CacheChangesEnumerator {
public:
    S3ContainerEnumerator(ItemIdentifier containerId, const EnumeratorServices& services);
    void enumerateItems(EnumerationObserver& observer, const std::string& page) override;
    // Starts the container's watcher (again: it keeps polling).
    void invalidate() override;
    [[nodiscard]] const ItemIdentifier& containerId() const noexcept { return m_containerId; }

private:
    ItemIdentifier m_containerId;
};

class WorkingSetEnumerator final : public CacheChangesEnumerator {
public:
    using CacheChangesEnumerator::CacheChangesEnumerator;
    void enumerateItems(EnumerationObserver& observer, const std::string& page) override;
};

// The page size asked for: the observer's suggestion, else 200; at most 1000.
[[nodiscard]] int pageSizeFor(const EnumerationObserver& observer);

} // namespace vorn::fp
