#pragma once
// The parts every transform sheet shares: its title, its button row
// (Cancel, then the confirming button, which Return presses) and the face of
// a sheet that cannot show its frame.

#include <QColor>
#include <QPushButton>
#include <QString>

class QAbstractItemView;
class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace vorn {

[[nodiscard]] QLabel* sheetTitle(const QString& text, QWidget* parent);
[[nodiscard]] QLabel* sheetSubtitle(const QString& text, QWidget* parent);
// The grey of a list's heading ("Group By", "Add levels to sort By") and of
// a list's empty message: the same in light and dark.
[[nodiscard]] QColor sheetGray();
// A list's heading: the headline font (bold), grey.
[[nodiscard]] QLabel* sheetHeading(const QString& text, QWidget* parent);
// `list` on the text background, its corners rounded (6 px), with no frame
// of its own: the box to put in the layout in its place.
[[nodiscard]] QWidget* roundedListBox(QAbstractItemView& list, QWidget* parent);

// Scrolls `list` to its last row in a short eased glide, not a jump (a
// list that grew or shrank follows its last row); a glide still running
// gives way to the new one.
void scrollToEndAnimated(QAbstractItemView& list);

// A 25-pixel square button with a short label ("+", "-"): filled with grey
// at 10 %, edged by a 1-pixel grey line inside, the label in the body font.
class SquareButton : public QPushButton {
public:
    static constexpr int side = 25;
    SquareButton(const QString& label, QWidget* parent);

    [[nodiscard]] QSize sizeHint() const override { return {side, side}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
// Appends the row to `layout`; "Cancel" rejects the dialog. Answers the
// confirming button (the default button).
QPushButton* addSheetButtons(QBoxLayout& layout, QDialog& dialog, const QString& confirmTitle);
// A message and "Close", for a frame that is gone or not computed yet.
void showSheetUnavailable(QDialog& dialog, const QString& title);

} // namespace vorn
