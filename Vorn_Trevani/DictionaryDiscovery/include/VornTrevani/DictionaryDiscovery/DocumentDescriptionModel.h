#pragma once
// The model a document's dictionary pages write descriptions with: the
// application's intelligence provider (routing, consent) and the
// provisioning of the on-device model, handed to every document the
// application makes. A document made without it (tests, the smoke run)
// offers no generation.
//
// One of the document's managers, never stored. availabilityChanged() says
// that the answer of IntelligenceProvider::unavailableReason may have
// changed: the route, the consent or the model's install state changed.
//
// Main thread only. The provider and the coordinator outlive the documents.

#include "VornTrevani/Document/DocumentManager.h"

#include <QObject>

namespace vorn {

class Document;
class IntelligenceProvider;
class ModelProvisioningCoordinator;

class DocumentDescriptionModel final : public QObject, public DocumentManager {
    Q_OBJECT

public:
    static constexpr const char* managerKey = "descriptionModel";

    DocumentDescriptionModel(IntelligenceProvider& provider, ModelProvisioningCoordinator* models);

    // `models` may be null (no model can be downloaded).
    static DocumentManagerType managerType(IntelligenceProvider& provider, ModelProvisioningCoordinator* models);

    [[nodiscard]] IntelligenceProvider& provider() const noexcept { return m_provider; }
    [[nodiscard]] ModelProvisioningCoordinator* models() const noexcept { return m_models; }

    // DocumentManager: never written.
    [[nodiscard]] const char* key() const override { return managerKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;

signals:
    void availabilityChanged();

private:
    IntelligenceProvider& m_provider;
    ModelProvisioningCoordinator* m_models;
};

// The document's description model; none when it was made without one.
[[nodiscard]] DocumentDescriptionModel* documentDescriptionModel(const Document& document);

} // namespace vorn
