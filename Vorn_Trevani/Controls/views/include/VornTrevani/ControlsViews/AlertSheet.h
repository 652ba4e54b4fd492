#pragma once
// The one-button alert of a document window (a SheetAlertItem): a
// window-modal message box with the request's title, its message when it has
// one, and "OK". The window's sheet presenter shows it and ends the request
// when it closes.
//
// Main thread only.

#include "VornTrevani/Document/SheetRequests.h"

#include <QMessageBox>

namespace vorn {

// A new alert for `item`, a child of `window`, not yet shown.
[[nodiscard]] QMessageBox* makeAlertSheet(const SheetAlertItem& item, QWidget* window);

} // namespace vorn
