/*
 * Keeps assets by id and converts the store to and from JSON, an object whose "assets" member maps
 * each id to its record.
 */
#include "VornTrevani/Assets/DocumentAssetStore.h"

namespace vorn {

std::optional<DocumentAsset> DocumentAssetStore::asset(const std::string& id) const
{
    const auto it = assets.find(id);
    if (it == assets.end())
        return std::nullopt;
    return it->second;
}

std::string DocumentAssetStore::store(const DocumentAsset& asset)
{
    // An id already present keeps its first asset: emplace ignores the new one, and the id is
    // returned all the same.
    assets.emplace(asset.id, asset);
    return asset.id;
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

std::unique_ptr<DocumentAssetStore> DocumentAssetStore::fromJson(const Json& value)
{
    json::requireObject(value, "the asset store");
    const Json& records = json::object(value, "assets");
    auto store = std::make_unique<DocumentAssetStore>();
    for (auto it = records.begin(); it != records.end(); ++it)
        store->assets.insert_or_assign(it.key(), DocumentAsset::fromJson(it.value()));
    return store;
}

} // namespace vorn
