#pragma once
// The image assets of one document, by asset id. Assets are only ever added.
//
// Stored under the project key "assets" as {"assets": {<id>: <asset>, …}};
// the map's keys and the records' ids are not compared on reading.
//
// Once bound to its document (after the document is made or a project is
// read) it offers every asset to the chart page's asset scheme under the
// document's id, and drops the document's claims when the document closes.
// The integrity audit reports the assets items name that the store lacks.
//
// Main thread only. One of the document's managers; holds its document weakly.

#include "VornTrevani/Assets/ChartAssetScheme.h"
#include "VornTrevani/Assets/DocumentAsset.h"
#include "VornTrevani/Document/DocumentManager.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>

namespace vorn {

class Document;

class DocumentAssetStore : public QObject, public DocumentManager {
    Q_OBJECT

public:
    static constexpr const char* storageKey = "assets";

    explicit DocumentAssetStore(ChartAssetScheme scheme = {}, QObject* parent = nullptr);
    // Its registration with the documents, offering assets through `scheme`.
    static DocumentManagerType managerType(ChartAssetScheme scheme = {});

    // Keyed by asset id; written in key order.
    std::map<std::string, DocumentAsset> assets;

    [[nodiscard]] std::optional<DocumentAsset> asset(const std::string& id) const;
    // Adds the asset unless one with its id is present (offering it to the
    // chart page's scheme once the store is bound); returns its id.
    std::string store(const DocumentAsset& asset);
    // As store, but an asset whose id the store holds with other bytes (a
    // project file's record under a key that is not its digest) is kept
    // under a new id (the id and "-1", "-2" …) rather than shown as the
    // other picture; returns the id it is stored under.
    std::string storeKeepingOthers(const DocumentAsset& asset);

    [[nodiscard]] Json toJson() const;
    // "assets" is required and every record must read.
    static std::unique_ptr<DocumentAssetStore> fromJson(const Json& value, ChartAssetScheme scheme = {});

    // DocumentManager
    [[nodiscard]] const char* key() const override { return storageKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;
    void auditReferences(IntegrityAudit& audit) const override;

private:
    ChartAssetScheme m_scheme;
    QPointer<Document> m_document;
    QMetaObject::Connection m_closing;
};

// The assets of the document (none when the asset feature is not registered
// with it). Replaced when a project is read.
[[nodiscard]] DocumentAssetStore* assetStore(const Document& document);

} // namespace vorn
