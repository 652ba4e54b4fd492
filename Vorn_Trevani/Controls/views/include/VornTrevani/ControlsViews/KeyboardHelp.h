#pragma once
// What a person who works from the keyboard needs of every window, as
// desktop applications give it:
//
// - Shift+F10 asks for the focused control's context menu as the Menu key
//   does. A control that takes Shift+F10 itself keeps it; otherwise the
//   control is sent a keyboard context-menu event at its input position
//   (an item view's current item), as the window system sends one for the
//   Menu key.
// - The focus is always drawn: each window is marked as one whose focus
//   came from the keyboard, so the style draws its focus frame from the
//   first control on, not only after the first Tab.
// - A default button (the one Return presses) is drawn in the selection
//   colour, so it never looks like a button that only has the focus; with
//   the focus as well it shows a ring of the selection's text colour, since
//   the style's own focus frame (in the selection colour) would not show.
// - A focused tool button, flat or not, shows a ring in the selection colour
//   (the base style draws a faint wash, or nothing on a flat one), and a
//   focused list, table or text draws its frame in the selection colour, as
//   a field does, before any row of it is current (a file dialog's places).
//   Unfocused, both are drawn as the base style draws them.
//
// installKeyboardHelp installs all of it once on the application; what it
// installs lives as long as the application. Main thread only.

#include <QRect>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QApplication;
class QStyle;

namespace vorn {

void installKeyboardHelp(QApplication& application);

// Where the keyboard of `window` works: its focus widget or, while the
// window's menu bar holds the keyboard (Alt or F10 gave it to the bar,
// which gives it back when its menus close), the widget the bar took it
// from. What a menu entry acts on is decided there, as its shortcut
// decides it. None when the keyboard is in another window. Follows the
// focus from the first call of this or of installKeyboardHelp on.
[[nodiscard]] QWidget* keyboardHolder(const QWidget* window);

// The style that draws default buttons and the focus as above, over `base` (owned).
[[nodiscard]] QStyle* makeDistinctDefaultButtonStyle(QStyle* base);

// For a list's paintEvent, after the list painted: while `view` has the
// keyboard and no current row shows it (the list is empty), a ring in the
// selection colour around its viewport, so that the focus shows.
void paintFocusOfEmptyView(QAbstractItemView& view);

// For a surface's paintEvent, after it painted (a graph's viewport): the
// same ring inside `surface`'s edge, drawn in `owner`'s selection colour.
void paintFocusRing(QWidget& surface, const QWidget& owner);

// The same ring over a control whose children cover it (a chart's web
// view and layers, a scroll area's page): a child of `owner` that shows
// while `owner` has the keyboard, over `area()` of it (the whole of it
// when none is given), above its siblings and letting the pointer
// through. `place` puts it over its area and above the siblings again,
// for an owner that adds children or lays them out anew.
class FocusRingOverlay final : public QWidget {
public:
    explicit FocusRingOverlay(QWidget* owner, std::function<QRect()> area = {});
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_owner;
    std::function<QRect()> m_area;
};

} // namespace vorn
