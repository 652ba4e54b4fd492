#pragma once
// Helpers the frame jobs share: the error every failure becomes, the report
// to the crash-reporting client, and the advisory centre of a document.

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameAdvisories.h"
#include "VornTrevani/Pipeline/DataFrameController.h"

#include <VornCore/Errors/VornError.h>

#include <QPointer>

#include <exception>

namespace vorn {

class Document;

// The current exception as a VornError; any other becomes "An unknown error
// occurred: " and its description. Call inside a catch block.
[[nodiscard]] VornError currentErrorAsVornError();

// Sends the error's message, scrubbed of paths and credentials, to the
// document's crash-reporting client. Main thread; nothing without a document.
void captureError(const Document* document, const VornError& error);
// The same from a worker: posted to the main thread.
void captureErrorLater(QPointer<Document> document, const VornError& error);

[[nodiscard]] FrameAdvisories* frameAdvisories(const Document* document);

// Drops the document's finished activity tasks; nothing without a document.
void pruneActivities(const Document* document);

// Main thread: a job's result written to the frame's state. A job of the
// frame's controller publishes it (announcing `changes`); the frame's own
// pipeline (no controller serves the frame) only stores it through the
// controller the document has for the frame, and its views see it with the
// next announcement.
template <class Edit>
void publishFrameState(DataFrameController* controller, DataFrame& frame, FrameChanges changes, Edit&& edit)
{
    if (controller)
        controller->update(changes, std::forward<Edit>(edit));
    else if (FrameController* own = frame.controller())
        own->store(std::forward<Edit>(edit));
}

// Main thread: stored without announcing, whoever runs the job.
template <class Edit>
void storeFrameState(DataFrameController* controller, DataFrame& frame, Edit&& edit)
{
    if (FrameController* target = controller ? controller : frame.controller())
        target->store(std::forward<Edit>(edit));
}

} // namespace vorn
