#pragma once
// The error alert of a document window (a SheetErrorItem): a window-modal
// alert titled with the error's description, with the buttons of its source
// (ErrorSheetModel); a button carries out its action and ends the request.
// The window's sheet presenter shows it and ends the request when it closes.
//
// Main thread only.

#include "VornTrevani/Document/SheetRequests.h"

#include <QMessageBox>

namespace vorn {

class Document;

// A new alert for `item` of `document`, a child of `window`, not yet shown.
[[nodiscard]] QMessageBox* makeErrorSheet(const SheetErrorItem& item, Document& document, QWidget* window);

} // namespace vorn
