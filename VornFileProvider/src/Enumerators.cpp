#include "VornFileProvider/Enumerators.h"

#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/FileProviderCache.h"
#include "VornFileProvider/Log.h"
#include "VornFileProvider/Watchers.h"

#include <QStringDecoder>

#include <future>
#include <unordered_set>

namespace vorn::fp {

int pageSizeFor(const EnumerationObserver& observer)
{
    const int suggested = observer.suggestedPageSize().value_or(defaultPageSize);
    return suggested >= maximumPageSize ? maximumPageSize : suggested;
}

EmptyEnumerator::EmptyEnumerator()
    : m_anchor(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")).toStdString())
{
}

void EmptyEnumerator::enumerateItems(EnumerationObserver& observer, const std::string&)
{
    observer.finishEnumeratingUpToPage(std::nullopt);
}

void EmptyEnumerator::enumerateChanges(ChangeObserver& observer, const SyncAnchor& anchor)
{
    observer.finishEnumeratingChangesUpToSyncAnchor(anchor, false);
}

void CacheChangesEnumerator::enumerateChanges(ChangeObserver& observer, const SyncAnchor& anchor)
{
    std::optional<SyncChanges> changes;
    try {
        changes = m_services.cache->changes(anchor);
    } catch (const std::exception& failure) {
        observer.finishEnumeratingWithError(toFileProviderError(failure));
        return;
    }
    if (!changes) {
        observer.finishEnumeratingChangesUpToSyncAnchor(anchor, false);
        return;
    }
    std::vector<Item> updated = std::move(changes->added);
    updated.insert(updated.end(), std::make_move_iterator(changes->updated.begin()), std::make_move_iterator(changes->updated.end()));
    if (!updated.empty())
        observer.didUpdateItems(std::move(updated));
    if (!changes->deleted.empty())
        observer.didDeleteItemsWithIdentifiers(std::move(changes->deleted));
    observer.finishEnumeratingChangesUpToSyncAnchor(changes->anchor, false);
}

std::optional<SyncAnchor> CacheChangesEnumerator::currentSyncAnchor() { return m_services.cache->currentSyncAnchor(); }

// ---- root ----

RootEnumerator::RootEnumerator(const EnumeratorServices& services)
    : CacheChangesEnumerator(services)
{
    if (m_services.rootWatcher)
        m_services.rootWatcher->start();
}

void RootEnumerator::invalidate()
{
    if (m_services.rootWatcher)
        m_services.rootWatcher->stop();
}

std::vector<Bucket> RootEnumerator::fetchAllBuckets()
{
    std::vector<Bucket> buckets;
    for (auto& listing : listEveryAccountsBuckets(*m_services.connectors)) {
        try {
            for (Bucket& bucket : listing.get())
                if (std::find(buckets.begin(), buckets.end(), bucket) == buckets.end())
                    buckets.push_back(std::move(bucket));
        } catch (const std::exception&) {
            // An account that cannot be reached or listed contributes nothing.
        }
    }
    return buckets;
}

void RootEnumerator::enumerateItems(EnumerationObserver& observer, const std::string&)
{
    const std::vector<Item> publicBuckets = m_services.cache->publicBucketItems();
    std::vector<Bucket> listed;
    try {
        listed = fetchAllBuckets();
    } catch (const std::exception& failure) {
        observer.finishEnumeratingWithError(toFileProviderError(failure));
        return;
    }
    if (listed.empty()) {
        observer.finishEnumeratingUpToPage(std::nullopt);
        return;
    }
    std::vector<Item> items;
    for (Bucket& bucket : listed)
        items.push_back(Item::forBucket(std::move(bucket)));
    items.insert(items.end(), publicBuckets.begin(), publicBuckets.end());
    {
        FileProviderCache::Batch batch(*m_services.cache);
        for (const Item& item : items) {
            if (!m_services.cache->bucketObjectID(item.bucket().name))
                (void)m_services.cache->insert(item);
            (void)m_services.cache->addToWorkingSet(item.itemIdentifier(), WorkingSetCategory::root);
        }
    }
    observer.didEnumerateItems(std::move(items));
    observer.finishEnumeratingUpToPage(std::nullopt);
}

// ---- container ----

S3ContainerEnumerator::S3ContainerEnumerator(ItemIdentifier containerId, const EnumeratorServices& services)
    : CacheChangesEnumerator(services)
    , m_containerId(std::move(containerId))
{
}

void S3ContainerEnumerator::invalidate()
{
    if (m_services.watchers)
        m_services.watchers->watcher(m_containerId)->start();
}

void S3ContainerEnumerator::enumerateItems(EnumerationObserver& observer, const std::string& page)
{
    try {
        const int pageSize = pageSizeFor(observer);
        const std::optional<Item> container = m_services.cache->item(m_containerId);
        if (!container) {
            Log::error("❌ Container not found for ID: " + m_containerId);
            observer.finishEnumeratingWithError(ProviderError::noSuchItem(m_containerId));
            return;
        }
        const std::optional<ContainerLocation> location = containerLocation(*container);
        if (!location) {
            Log::error("❌ Unknown container type for " + container->filename());
            observer.finishEnumeratingWithError(ProviderError::noSuchItem(m_containerId));
            return;
        }
        const std::shared_ptr<S3Connector> connector = m_services.connectors->connector(location->accountId, location->region);
        if (!connector) {
            Log::error("❌ Connector not found for container: " + container->filename());
            observer.finishEnumeratingWithError(ProviderError::fileProvider(fpcode::serverUnreachable));
            return;
        }
        std::optional<std::string> token;
        if (page != initialPageSortedByName) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)decoder.decode(QByteArrayView(page.data(), qsizetype(page.size())));
            if (!decoder.hasError() && !page.empty())
                token = page;
        }
        auto [objects, next] = connector->listItems(location->bucket, location->prefix, token, pageSize);
        std::vector<Item> items;
        std::vector<bool> isNew;
        for (S3Object& object : objects) {
            const std::optional<Item> cached = m_services.cache->s3Item(object.bucket, object.key, object.type);
            isNew.push_back(!cached);
            items.push_back(Item::forObject(std::move(object), cached ? cached->itemIdentifier() : newItemIdentifier(), m_containerId));
        }
        if (!items.empty()) {
            FileProviderCache::Batch batch(*m_services.cache);
            for (size_t i = 0; i < items.size(); ++i) {
                if (isNew[i])
                    (void)m_services.cache->insert(items[i]);
                (void)m_services.cache->addToWorkingSet(items[i].itemIdentifier(), WorkingSetCategory::enumerated);
            }
        }
        if (!items.empty())
            observer.didEnumerateItems(std::move(items));
        observer.finishEnumeratingUpToPage(next);
    } catch (const std::exception& failure) {
        observer.finishEnumeratingWithError(toFileProviderError(failure));
    }
}

// ---- working set ----

void WorkingSetEnumerator::enumerateItems(EnumerationObserver& observer, const std::string&)
{
    observer.didEnumerateItems(m_services.cache->workingSetItems());
    observer.finishEnumeratingUpToPage(std::nullopt);
}

} // namespace vorn::fp
