#pragma once
// What the error alert of a document window shows for its error request
// (a SheetErrorItem) and what its buttons do.
//
// Title: the error's description (the translation of its code with the
// details filled in, else its message). Message: the error's own message,
// only when the description does not already say it (the description is
// never said twice). Buttons by the request's source:
//   computeFrame   "Retry", "Rollback Change", divider, "Cancel"
//   computeFilters "Retry", "Clear filters"
//   computeCustomColumn "Retry", "Clear expression"
//   exportToFile   "Retry" (only with a retry action), "Cancel"
// Every button ends the request. Actions on a frame look it up by the
// request's frame id and act only when that item is still a frame; they act
// first and end it last, while the export's retry ends it first and runs
// last (a failing retried export raises a new request).
//
// The frame's "Retry" recomputes it (FramePipeline::computeFrame, with its
// distributions), the filters' "Retry" its filtered preview; the custom
// column's "Retry" runs the expression again with one fresh page load.
//
// Main thread only.

#include "VornTrevani/Document/SheetRequests.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class Document;

enum class ErrorSheetAction {
    retryFrame,
    rollbackChange,
    cancel,
    retryFilters,
    clearFilters,
    retryCustomColumn,
    clearExpression,
    retryExport,
};

struct ErrorSheetButton {
    QString title;
    ErrorSheetAction action = ErrorSheetAction::cancel;
    bool enabled = true;
    bool dividerBefore = false;
};

[[nodiscard]] QString errorSheetTitle(const SheetErrorItem& item);
// The text under the title: the error's own message when the description
// does not hold it and it is a sentence of ours.
[[nodiscard]] std::optional<QString> errorSheetMessage(const SheetErrorItem& item);
// Behind "Show Details...": the engine's own text (lines of DuckDB's, its
// query quoted), when the description does not hold it.
[[nodiscard]] std::optional<QString> errorSheetDetails(const SheetErrorItem& item);
[[nodiscard]] std::vector<ErrorSheetButton> errorSheetButtons(const SheetErrorItem& item);

// Carries out a button of the error alert of `item`, a request of
// `document`, and ends the request (if it is still open).
void performErrorSheetAction(Document& document, const SheetErrorItem& item, ErrorSheetAction action);

} // namespace vorn
