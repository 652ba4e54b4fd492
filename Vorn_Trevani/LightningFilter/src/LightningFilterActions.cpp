#include "VornTrevani/LightningFilter/LightningFilterActions.h"

#include "VornTrevani/LightningFilter/FilterContext.h"
#include "VornTrevani/LightningFilter/LightningFilterService.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/DocumentActions/FrameRequests.h>
#include <VornTrevani/Intelligence/IntelligenceProvider.h>
#include <VornTrevani/Pipeline/FrameQueryPreview.h>
#include <VornTrevani/Platform/NotificationCenter.h>
#include <VornTrevani/Platform/NotificationNames.h>

#include <QCoreApplication>

namespace vorn {

QString lightningFilterUnavailableReason(const IntelligenceProvider& provider)
{
    if (!provider.isEnabled())
        return QCoreApplication::translate("LightningFilter", "Turn on intelligence features in Settings \u203a Intelligence to filter with a sentence.");
    switch (provider.routeFor(IntelligenceFeature::lightningFilter)) {
    case IntelligenceLocalityRoute::local:
        if (!provider.isModelInstalled())
            return QCoreApplication::translate("LightningFilter", "The on-device model is not installed (Settings \u203a Intelligence).");
        break;
    case IntelligenceLocalityRoute::remote:
        if (!provider.endpoint())
            return QCoreApplication::translate("LightningFilter", "No cloud endpoint is configured.");
        break;
    case IntelligenceLocalityRoute::hybrid: return QCoreApplication::translate("LightningFilter", "The hybrid route is not available.");
    }
    return {};
}

bool applyLightningFilterQuery(Document& document, DataFrame& frame, const std::string& query)
{
    const std::optional<FilterContext> context = makeFilterContext(frame);
    if (!context || !LightningFilterService::queryErrors(*context, query).empty())
        return false;
    frame.sqlQuery = query;
    setEditorQuery(document, QString::fromStdString(query), frame);
    runQueryPreview(frame, queryFlow(document, frame, query), {});
    NotificationCenter::shared().post(NotificationNames::applyLightningFilter(), &frame,
        {{NotificationKeys::query(), QString::fromStdString(query)}});
    return true;
}

} // namespace vorn
