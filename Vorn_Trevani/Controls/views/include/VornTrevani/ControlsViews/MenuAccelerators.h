#pragma once
// Accelerator letters, as menus on this desktop have them: each title of a
// menu bar and each entry of a menu shows one underlined letter, so that
// Alt+C opens the Column menu and, in an open menu, C chooses its entry.
//
// A text that names its letter itself (an '&' before it, "&Copy") keeps it.
// The others are given one, in menu order: the first letter that starts
// one of their words and that no other entry of the menu has yet, else the
// first free letter or digit of the text; an entry still left without one
// takes a letter from an earlier entry that can move to another of its own
// ("Zoom" after "Zoom In" and "Zoom Out"), else has none (a long menu can
// run out). Letters compare without case. A literal ampersand in a text is
// written "&&" (escapeAmpersands), as Qt reads it.
//
// Menus whose texts change while they live (Undo <action>, Show or Hide,
// the window list) are given their letters again each time they are about
// to show: keepAcceleratorLetters connects to aboutToShow after whatever
// the menu's owner connected there, so it sees the texts of this showing.
//
// Menus made anywhere else (context menus, a button's menu) get theirs
// through keepAcceleratorLettersInEveryMenu, installed once on the
// application: each menu is looked after as above from the moment Qt
// first prepares it for the screen, and lettered again as it shows.
//
// Main thread only.

#include <QList>
#include <QString>

class QAction;
class QCoreApplication;
class QMenu;
class QMenuBar;

namespace vorn {

// The text without its letter's mark ("&&" read as one '&'): what a person
// reads, and what lookups by title compare.
[[nodiscard]] QString withoutAcceleratorLetter(const QString& text);
// The letter a text names (lower case); a null QChar when it names none.
[[nodiscard]] QChar acceleratorLetter(const QString& text);
// A text from outside (a file's or a column's name) made safe for an entry:
// its ampersands stay ampersands.
[[nodiscard]] QString escapeAmpersands(QString text);

// Gives the visible entries of one menu (or the titles of one bar) that
// name no letter the first free one, as above.
void giveAcceleratorLetters(const QList<QAction*>& entries);

// Gives `menu`'s entries their letters now and before each showing, and
// does the same for each submenu it holds when it shows.
void keepAcceleratorLetters(QMenu& menu);
// The bar's titles now, and every menu it holds as above.
void keepAcceleratorLetters(QMenuBar& bar);
// Every menu the application shows from now on, as keepAcceleratorLetters
// does for one; what is installed lives as long as `application`.
void keepAcceleratorLettersInEveryMenu(QCoreApplication& application);

} // namespace vorn
