/*
 * Turns whatever a job throws into one error type, reports it through the document's services, and
 * reaches the document's advisories and activity centre. The lookups accept a null document.
 */
#include "PipelineSupport.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"

#include <exception>

namespace vorn {

VornError currentErrorAsVornError()
{
    try {
        // Rethrows the exception being handled; with none active this ends the program. VornError
        // is caught first, so its error code survives for captureError to check.
        throw;
    } catch (const VornError& error) {
        return error;
    } catch (const std::exception& error) {
        return VornError(std::string("An unknown error occurred: ") + error.what());
    } catch (...) {
        return VornError("An unknown error occurred: unknown exception");
    }
}

void captureError(const Document* document, const VornError& error)
{
    // Work stopped because the user or a newer computation cancelled it is
    // no fault to report.
    if (document && error.errorCode() != "error.task.cancelled")
        document->services().capture(QString::fromStdString(error.message()));
}

void captureErrorLater(QPointer<Document> document, const VornError& error)
{
    // The QPointer turns null if the document is deleted before the main thread gets here, and
    // captureError then does nothing.
    postToMain([document, error] { captureError(document.data(), error); });
}

FrameAdvisories* frameAdvisories(const Document* document)
{
    return document ? document->manager<FrameAdvisories>() : nullptr;
}

void pruneActivities(const Document* document)
{
    if (auto* centre = document ? activityCenterManager(*document) : nullptr)
        centre->pruneFinishedTasks();
}

} // namespace vorn
