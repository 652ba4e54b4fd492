/*
 * Keeps a document's pictures in a map and passes them on to the chart page's scheme. A store is
 * made empty or from JSON, then bound; binding offers what it holds, and later additions are
 * offered as they arrive. Closing the document releases its claims.
 */
#include "VornTrevani/Assets/DocumentAssetStore.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentIntegrity.h"

#include <utility>

namespace vorn {

DocumentAssetStore::DocumentAssetStore(ChartAssetScheme scheme, QObject* parent)
    : QObject(parent)
    , m_scheme(std::move(scheme))
{
}

DocumentManagerType DocumentAssetStore::managerType(ChartAssetScheme scheme)
{
    // Each factory captures its own copy of the scheme, so it can make any number of stores.
    return {storageKey, [scheme] { return std::make_unique<DocumentAssetStore>(scheme); },
        [scheme](const Json& stored) { return fromJson(stored, scheme); }};
}

std::optional<DocumentAsset> DocumentAssetStore::asset(const std::string& id) const
{
    const auto it = assets.find(id);
    if (it == assets.end())
        return std::nullopt;
    return it->second;
}

// emplace leaves an existing entry alone, so a repeated id is neither replaced nor offered again.
// Before binding, m_document is null and the asset just waits in the map for bind().
std::string DocumentAssetStore::store(const DocumentAsset& asset)
{
    // A new picture of a bound document is offered to the chart page at
    // once, as those read with the project are.
    if (assets.emplace(asset.id, asset).second && m_document && m_scheme.registerAsset)
        m_scheme.registerAsset(asset.data, QString::fromStdString(asset.mimeType), QString::fromStdString(asset.id),
            m_document->id());
    return asset.id;
}

std::string DocumentAssetStore::storeKeepingOthers(const DocumentAsset& asset)
{
    DocumentAsset stored = asset;
    // Ends at the first id that is free or already holds the same bytes; in the latter case
    // store() adds nothing and returns that id. If "ab" and "ab-1" hold other pictures, the result
    // is "ab-2": the suffix is added to the original id, not to the last one tried.
    for (int n = 1;; ++n) {
        const auto found = assets.find(stored.id);
        if (found == assets.end() || found->second.data == stored.data)
            return store(stored);
        stored.id = asset.id + "-" + std::to_string(n);
    }
}

Json DocumentAssetStore::toJson() const
{
    Json records = Json::object();
    for (const auto& [id, asset] : assets)
        records[id] = asset.toJson();
    Json out = Json::object();
    out["assets"] = std::move(records);
    return out;
}

std::unique_ptr<DocumentAssetStore> DocumentAssetStore::fromJson(const Json& value, ChartAssetScheme scheme)
{
    json::requireObject(value, "the asset store");
    const Json& records = json::object(value, "assets");
    auto store = std::make_unique<DocumentAssetStore>(std::move(scheme));
    // The map key decides where a record is found, even if the id inside it differs; bind() offers
    // it under that key too.
    for (auto it = records.begin(); it != records.end(); ++it)
        store->assets.insert_or_assign(it.key(), DocumentAsset::fromJson(it.value()));
    return store;
}

Json DocumentAssetStore::write(SaveFindings&) const
{
    return toJson();
}

void DocumentAssetStore::bind(Document& document)
{
    m_document = &document;
    if (m_scheme.registerAsset)
        for (const auto& [id, asset] : assets)
            m_scheme.registerAsset(asset.data, QString::fromStdString(asset.mimeType), QString::fromStdString(id), document.id());
    // Drops the connection of an earlier bind, so that closing releases the claims once; on the
    // first bind there is nothing to disconnect.
    disconnect(m_closing);
    m_closing = connect(&document, &Document::closing, this, [this] {
        if (m_scheme.releaseClaims && m_document)
            m_scheme.releaseClaims(m_document->id());
    });
}

void DocumentAssetStore::auditReferences(IntegrityAudit& audit) const
{
    // Goes from items to assets only, so a stored picture that no item uses is not reported.
    for (const DocumentItemPtr& item : audit.items())
        for (const std::string& assetId : item->imageAssetIds())
            if (!assets.count(assetId))
                audit.addMissingAsset(item->id(), assetId);
}

DocumentAssetStore* assetStore(const Document& document)
{
    return document.manager<DocumentAssetStore>();
}

} // namespace vorn
