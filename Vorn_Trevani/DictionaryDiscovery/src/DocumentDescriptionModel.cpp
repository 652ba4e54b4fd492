/*
 * Makes the description model available to a document as one of its managers and passes on changes
 * in what the model can do. managerType supplies the factory, the constructor ties the provider's
 * and the coordinator's signals to availabilityChanged, and documentDescriptionModel finds the
 * instance again by its type.
 */
#include "VornTrevani/DictionaryDiscovery/DocumentDescriptionModel.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"

namespace vorn {

DocumentDescriptionModel::DocumentDescriptionModel(IntelligenceProvider& provider, ModelProvisioningCoordinator* models)
    : m_provider(provider)
    , m_models(models)
{
    // Signal to signal: listeners get no detail and have to ask the provider again.
    connect(&provider, &IntelligenceProvider::routeDidChange, this, &DocumentDescriptionModel::availabilityChanged);
    connect(&provider, &IntelligenceProvider::enabledDidChange, this, &DocumentDescriptionModel::availabilityChanged);
    if (models)
        connect(models, &ModelProvisioningCoordinator::stateChanged, this, &DocumentDescriptionModel::availabilityChanged);
}

DocumentManagerType DocumentDescriptionModel::managerType(IntelligenceProvider& provider, ModelProvisioningCoordinator* models)
{
    // The factory keeps a reference and a bare pointer, so both objects must outlive it as well as
    // the managers it makes.
    return {managerKey, [&provider, models] { return std::make_unique<DocumentDescriptionModel>(provider, models); }, {}};
}

Json DocumentDescriptionModel::write(SaveFindings&) const
{
    return Json();
}

void DocumentDescriptionModel::bind(Document&) {}

DocumentDescriptionModel* documentDescriptionModel(const Document& document)
{
    return document.manager<DocumentDescriptionModel>();
}

} // namespace vorn
