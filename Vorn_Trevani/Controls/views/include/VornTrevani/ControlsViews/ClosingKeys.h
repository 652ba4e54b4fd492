#pragma once
// The keys that close a window a person opened beside their work (a tool
// window, a panel, a window of its own such as Settings or a chart): Escape,
// as sheets and popovers close on it, and the desktop's Close key (Ctrl+W)
// for a window that has a title bar of its own.
//
// Escape closes the window only when no control in it took the key first:
// an open completion list, a combo box's list or an inline editor close
// before the window does (Qt hands a key nobody took to each parent in
// turn, up to the window). The close goes through QWidget::close, so the
// window's own closing rules (closeEvent, WA_DeleteOnClose) apply.
//
// Main thread only; what is installed lives as long as the window.

class QWidget;

namespace vorn {

void closeOnEscape(QWidget& window);
// Escape as above, and Ctrl+W anywhere in the window.
void closeOnEscapeAndCloseKey(QWidget& window);

} // namespace vorn
