#pragma once
// The image assets of one document, by asset id. Assets are only ever added.
//
// Stored under the project key "assets" as {"assets": {<id>: <asset>, …}};
// the map's keys and the records' ids are not compared on reading.
//
// Main thread only. Owned by the document; holds no link to it.

#include "VornTrevani/Assets/DocumentAsset.h"

#include <map>
#include <memory>
#include <optional>

namespace vorn {

class DocumentAssetStore {
public:
    // Keyed by asset id; written in key order.
    std::map<std::string, DocumentAsset> assets;

    [[nodiscard]] std::optional<DocumentAsset> asset(const std::string& id) const;
    // Adds the asset unless one with its id is present; returns its id.
    std::string store(const DocumentAsset& asset);

    [[nodiscard]] Json toJson() const;
    // "assets" is required and every record must read.
    static std::unique_ptr<DocumentAssetStore> fromJson(const Json& value);
};

} // namespace vorn
