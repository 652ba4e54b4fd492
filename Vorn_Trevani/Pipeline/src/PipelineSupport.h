#pragma once
// Helpers the frame jobs share: the error every failure becomes, the report
// to the crash-reporting client, and the advisory centre of a document.

#include "VornTrevani/Document/FrameAdvisories.h"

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

} // namespace vorn
