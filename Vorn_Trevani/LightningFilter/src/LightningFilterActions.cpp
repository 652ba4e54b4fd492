/*
 * Decides whether the quick filter can be offered and carries an accepted query into the document.
 * Applying goes in a fixed order: check the query, write it to the frame and its editor, then
 * start the preview run. An activity task follows the run and is completed by the run's callback,
 * or at once when the run does not start.
 */
#include "VornTrevani/LightningFilter/LightningFilterActions.h"

#include "VornTrevani/LightningFilter/FilterContext.h"
#include "VornTrevani/LightningFilter/LightningFilterService.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/DocumentActions/FrameRequests.h>
#include <VornTrevani/Intelligence/IntelligenceProvider.h>
#include <VornTrevani/Pipeline/DocumentActivityCenterManager.h>
#include <VornTrevani/Pipeline/FrameQueryPreview.h>
#include <VornTrevani/Platform/Logging.h>

#include <VornCore/Errors/VornError.h>

#include <QCoreApplication>
#include <QPointer>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcLightningFilter, "LightningFilter")

} // namespace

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
    // Made afresh rather than taken from the request, so the query is checked against the frame's
    // present schema: a column renamed since then makes the check fail. It comes before the first
    // change, so a refusal leaves the frame as it was.
    const std::optional<FilterContext> context = makeFilterContext(frame);
    if (!context || !LightningFilterService::queryErrors(*context, query).empty())
        return false;
    frame.sqlQuery = query;
    setEditorQuery(document, QString::fromStdString(query), frame);
    // The run is a task of its own in the activity centre, shown only when
    // it lasts past the centre's delay; it cannot be cancelled.
    const auto task = std::make_shared<ActivityTask>(
        QCoreApplication::translate("LightningFilter", "Lightning Filter | %1").arg(QString::fromStdString(frame.name())).toStdString(),
        1, false);
    DocumentActivityCenterManager* centre = activityCenterManager(document);
    // Null when the document has no activity centre, hence the tests before each cancel.
    const WorkItem::Ptr shown = centre ? centre->addTaskAfterDelay(task) : nullptr;
    // The callback may run after the document is gone; the guarded pointer is then null and the
    // pruning is skipped.
    QPointer<Document> owner(&document);
    const bool started = runQueryPreview(frame, queryFlow(document, frame, query),
        [task, shown, owner](const std::optional<VornError>& error) {
            if (shown)
                shown->cancel();
            if (error) {
                qCCritical(lcLightningFilter).noquote()
                    << "Lightning filter query execution failed:" << QString::fromStdString(error->errorDescription());
                task->setHasFailed(true);
            } else {
                qCInfo(lcLightningFilter) << "Lightning filter applied successfully.";
            }
            // Completed before pruning, which is after finished tasks.
            task->complete();
            if (DocumentActivityCenterManager* activities = owner ? activityCenterManager(*owner) : nullptr)
                activities->pruneFinishedTasks();
        });
    if (!started) {
        if (shown)
            shown->cancel();
        task->setHasFailed(true);
        task->complete();
    }
    // True tells that the query passed and is now the frame's; a run that did not start shows in
    // the failed task.
    return true;
}

} // namespace vorn
