#pragma once
// The parts every transform sheet shares: its title, its button row
// (Cancel, then the confirming button, which Return presses) and the face of
// a sheet that cannot show its frame.

#include <QString>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace vorn {

[[nodiscard]] QLabel* sheetTitle(const QString& text, QWidget* parent);
[[nodiscard]] QLabel* sheetSubtitle(const QString& text, QWidget* parent);
// Appends the row to `layout`; "Cancel" rejects the dialog. Answers the
// confirming button (the default button).
QPushButton* addSheetButtons(QBoxLayout& layout, QDialog& dialog, const QString& confirmTitle);
// A message and "Close", for a frame that is gone or not computed yet.
void showSheetUnavailable(QDialog& dialog, const QString& title);

} // namespace vorn
