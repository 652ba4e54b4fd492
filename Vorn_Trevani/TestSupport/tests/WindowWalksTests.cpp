// The walks of the widget tests find what they look for: a control without
// a human name, a key bound twice in one window or kept by the desktop, a
// menu entry without a letter of its own, a window Escape leaves open; and
// they leave alone
// what is not a fault (a name read from a label, a key of a context menu or
// of a widget's own context, the same key in two sibling panes).

#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vorn::test;

// The two lists fix where the line runs. A missing space does not make an identifier, since
// "Search", "OK" and "Pre-Release" count as words; a lower-case start, an inner capital, a dot, an
// underscore or a UUID does. "explore-frame" and "Pre-Release" both hold a hyphen and differ in
// their capitals.
TEST(WindowWalks, IdentifierLikeNamesAreToldFromWords)
{
    for (const char* identifier : {"SearchField", "searchField", "text.alignleft", "row_menu", "explore-frame",
             "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"})
        EXPECT_TRUE(isIdentifierLike(QString::fromLatin1(identifier))) << identifier;
    for (const char* words : {"Search", "Jump to Row", "Open Existing Project...", "OK", "SQL Editor", "Row Number", "Pre-Release"})
        EXPECT_FALSE(isIdentifierLike(QString::fromLatin1(words))) << words;
}

TEST(WindowWalks, FindFocusableControlsWithoutHumanNames)
{
    // The window is never shown, so isVisible() is false for the controls in it. Four faults are
    // still expected, so the walk must not lean on isVisible() to skip a control.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* unnamed = new QPushButton;
    unnamed->setObjectName(QStringLiteral("unnamedButton"));
    layout->addWidget(unnamed);
    auto* identifier = new QLineEdit;
    identifier->setAccessibleName(QStringLiteral("SearchField"));
    layout->addWidget(identifier);
    auto* label = new QLabel(QStringLiteral("Row Number"));
    auto* labelled = new QLineEdit;
    // The buddy label is the one source of a name for this field. It is missing from the four
    // expected faults, so a name read through a buddy has to count.
    label->setBuddy(labelled);
    layout->addWidget(label);
    layout->addWidget(labelled);
    layout->addWidget(new QPushButton(QStringLiteral("Insert")));
    layout->addWidget(new QPushButton(QStringLiteral("\u2039")));
    auto* hidden = new QPushButton;
    // Explicitly hidden and without any name: if the walk counted it, the list would hold five
    // entries instead of four.
    hidden->hide();
    layout->addWidget(hidden);
    // Not focusable, but named with its identifier.
    auto* footer = new QLabel(QStringLiteral("3 rows"));
    footer->setAccessibleName(QStringLiteral("DataFrameFooterLabel"));
    layout->addWidget(footer);

    const QStringList found = controlsWithoutHumanNames({&window});
    // The size check is fatal because the lines below index the list. They also pin the order of
    // the faults, which is the order the controls were added in.
    ASSERT_EQ(found.size(), 4) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found[0].contains(QStringLiteral("unnamedButton")));
    EXPECT_TRUE(found[1].contains(QStringLiteral("\"SearchField\"")));
    EXPECT_TRUE(found[2].contains(QStringLiteral("\"\u2039\""))) << "a glyph is no name";
    EXPECT_TRUE(found[3].contains(QStringLiteral("\"DataFrameFooterLabel\"")));
}

TEST(WindowWalks, FindKeysBoundTwiceInOneWindow)
{
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Go to Column"))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    QMenu* find = file->addMenu(QStringLiteral("Find"));
    // The same key as "Go to Column", but one menu deeper: the walk has to go down into submenus
    // to see the clash.
    find->addAction(QStringLiteral("Find Previous"))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    QAction* redo = file->addAction(QStringLiteral("Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    auto* central = new QWidget;
    window.setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    auto* left = new QWidget;
    auto* right = new QWidget;
    layout->addWidget(left);
    layout->addWidget(right);
    // Siblings may each use a key in their own children; the window's key clashes with both.
    for (QWidget* pane : {left, right}) {
        auto* paneAction = new QAction(QStringLiteral("Pane Command"), pane);
        paneAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        // This context limits Ctrl+K to the pane and its children. Neither pane contains the
        // other, so the two bindings can never both apply and are no clash yet.
        paneAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        pane->addAction(paneAction);
        auto* own = new QAction(QStringLiteral("Own Command"), pane);
        own->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
        // With this context Ctrl+J works only while the pane itself has the focus, so the equal
        // keys in left and right do not meet.
        own->setShortcutContext(Qt::WidgetShortcut);
        pane->addAction(own);
    }
    auto* windowWide = new QAction(QStringLiteral("Window Command"), &window);
    // The action keeps Qt's default context, the whole window. Ctrl+L would therefore be reported
    // if the context menu's entry below counted as bound in the window.
    windowWide->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    window.addAction(windowWide);
    // A context menu pops up on its own: its keys are shown, not bound in the window.
    auto* context = new QMenu(central);
    context->addAction(QStringLiteral("Context Command"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));

    QStringList found = shortcutsBoundTwice(&window);
    found.sort();
    ASSERT_EQ(found.size(), 2) << found.join(QLatin1Char('\n')).toStdString();
    // Either order of the two names is accepted, so the walk is free to visit the actions in any
    // order.
    EXPECT_TRUE(found.contains(QStringLiteral("Ctrl+Shift+G: Go to Column, Find Previous"))
        || found.contains(QStringLiteral("Ctrl+Shift+G: Find Previous, Go to Column")))
        << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("Ctrl+Y: Redo, Redo"))) << "one action listing a key twice";

    // A window-wide Ctrl+K overlaps the binding of both panes. The count goes from 2 to 3, not 4:
    // a key gives one entry however many actions share it.
    auto* clash = new QAction(QStringLiteral("Window Pane Command"), &window);
    clash->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    window.addAction(clash);
    EXPECT_EQ(shortcutsBoundTwice(&window).size(), 3);
}

TEST(WindowWalks, FindKeysTheDesktopKeepsForItself)
{
    // The pairs are chosen so that no modifier decides alone: Ctrl+Alt+T is kept but Ctrl+Alt+R is
    // not, and Alt+F4 is kept but Alt+F11 is not. A rule that took all of Ctrl+Alt, or Alt with
    // any function key, would fail here.
    const struct {
        QKeySequence keys;
        bool kept;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::META | Qt::Key_R), true},
        {QKeySequence(Qt::META | Qt::Key_E), true},
        {QKeySequence(Qt::ALT | Qt::Key_F4), true},
        {QKeySequence(Qt::ALT | Qt::Key_Tab), true},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T), true},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left), true},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F2), true},
        {QKeySequence(Qt::Key_Print), true},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), false},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), false},
        {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_F), false},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), false},
        {QKeySequence(Qt::SHIFT | Qt::Key_F10), false},
        {QKeySequence(Qt::ALT | Qt::Key_F11), false},
    };
    for (const auto& [keys, kept] : cases)
        EXPECT_EQ(isKeptByTheDesktop(keys), kept) << keys.toString().toStdString();

    QMainWindow window;
    QMenu* frame = window.menuBar()->addMenu(QStringLiteral("Frame"));
    frame->addAction(QStringLiteral("Rename Frame..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::META | Qt::Key_R));
    frame->addAction(QStringLiteral("Sort..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // The entry spells the key as QKeySequence does, with Meta before Ctrl, whatever order the
    // flags were joined in. "Sort..." is absent because Ctrl+Shift+R is not kept.
    EXPECT_EQ(shortcutsTheDesktopKeeps(&window), QStringList{QStringLiteral("Meta+Ctrl+R: Rename Frame...")});
}

TEST(WindowWalks, FindMenuEntriesWithoutALetterOfTheirOwn)
{
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addAction(QStringLiteral("Save"));
    file->addAction(QStringLiteral("Save &As..."));
    file->addSeparator();
    QMenu* recent = file->addMenu(QStringLiteral("Open &Recent"));
    // A doubled ampersand is a literal one, so the letter of this entry is P and not D, and the
    // fault below shows its text as "R&D Plan".
    recent->addAction(QStringLiteral("R&&D &Plan"));
    recent->addAction(QStringLiteral("&Plans"));
    QMenu* frame = bar.addMenu(QStringLiteral("&Frame"));
    // It has no letter, yet no fault is expected for it: an invisible entry cannot be picked.
    frame->addAction(QStringLiteral("Hidden"))->setVisible(false);
    // A menu fills in its texts as it is about to show.
    QObject::connect(frame, &QMenu::aboutToShow, frame, [frame] {
        // The hidden entry makes the size 1 at first, so the entry is added on the first showing
        // and not again if the menu is shown once more.
        if (frame->actions().size() == 1)
            frame->addAction(QStringLiteral("&Group By..."));
    });

    QStringList found = entriesWithoutTheirOwnLetter(bar);
    // The order shows a walk that goes down into a menu before it takes the next title of the bar.
    // Letters are compared among the entries of one menu and without regard to case, and the later
    // entry is the one reported. The separator yields nothing.
    EXPECT_EQ(found,
        (QStringList{QStringLiteral("File \u203A Save: no letter"),
            QStringLiteral("File \u203A Open Recent \u203A Plans: the letter p of R&D Plan"),
            QStringLiteral("Frame: the letter f of File")}))
        << found.join(QLatin1Char('\n')).toStdString();
    // Two are the hidden entry and "Group By...", so aboutToShow has reached the menu during the
    // walk.
    EXPECT_EQ(frame->actions().size(), 2) << "the walk opens each menu as a person does";
}

TEST(WindowWalks, EscapeClosesAToolWindowAndAPopupButNotAWindowThatIgnoresIt)
{
    QWidget owner;
    owner.show();
    auto* popup = new QWidget(&owner, Qt::Popup);
    auto* field = new QLineEdit(popup);
    popup->show();
    field->setFocus();
    // An empty answer means that the window closed. QLineEdit does not use Escape itself, so the
    // key travels up to the popup, which Qt closes on it.
    EXPECT_EQ(escapeLeavesOpen(popup), QString()) << "a popup closes on Escape the field passes on";

    auto* tool = new QWidget(&owner, Qt::Tool);
    tool->setWindowTitle(QStringLiteral("Filter"));
    tool->setObjectName(QStringLiteral("filterWindow"));
    tool->show();
    // A plain tool window has no handling of Escape, so it stays open and the answer must name it
    // by both its title and its object name.
    const QString left = escapeLeavesOpen(tool);
    EXPECT_TRUE(left.contains(QStringLiteral("\"Filter\"")) && left.contains(QStringLiteral("filterWindow")))
        << left.toStdString();
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), tool);
    QObject::connect(close, &QShortcut::activated, tool, &QWidget::close);
    EXPECT_EQ(escapeLeavesOpen(tool), QString());
    // The call before closed the window, and close() hides it without deleting it, so the pointer
    // is still good. Asking again must not give the empty answer that stands for success.
    EXPECT_FALSE(escapeLeavesOpen(tool).isEmpty()) << "a window not shown is no window Escape closed";
}

// The Tab walk presses Tab as a person does: it finds a control left out of
// the chain, one reached against the reading order and a stop that shows
// nothing; a chain in order passes.
TEST(WindowWalks, TheTabWalkFindsControlsOutOfTheChainOrOutOfOrder)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    first->setAccessibleName(QStringLiteral("First"));
    auto* second = new QPushButton(QStringLiteral("Second"));
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    // Key presses and focus need an active window; without one the walks below would tell nothing,
    // so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tabChainFaults(&window), QStringList());

    // Made later, placed above and between the others: Tab reaches them
    // last, going up twice.
    auto* above = new QPushButton(QStringLiteral("Above"));
    // Tab follows the order in which the controls joined the window: First, Second, Above,
    // Between. The rows from the top are Above, First, Between, Second, so the steps from Second
    // to Above and from Between back to First go up.
    layout->insertWidget(0, above);
    above->show();
    auto* between = new QPushButton(QStringLiteral("Between"));
    layout->insertWidget(2, between);
    between->show();
    // The layout places new buttons when its posted events are handled. Until then their positions
    // do not yet show the rows the walk is to compare.
    QCoreApplication::processEvents();
    first->setFocus(Qt::TabFocusReason);
    const QString outOfOrder = tabChainFaults(&window).join(QLatin1Char('\n'));
    EXPECT_TRUE(outOfOrder.contains(QStringLiteral("Tab goes back from QPushButton \"Between\""))) << outOfOrder.toStdString();

    // Hidden controls take no Tab focus, so the out-of-order buttons drop out and the next walk
    // meets just First, Second and the new button.
    above->hide();
    between->hide();
    auto* nothing = new QPushButton(QStringLiteral("Nothing"));
    // A button of size zero still counts as visible to Qt and still takes the focus, which makes
    // it a Tab stop with nothing to see.
    nothing->setFixedSize(0, 0);
    layout->addWidget(nothing);
    nothing->show();
    QCoreApplication::processEvents();
    first->setFocus(Qt::TabFocusReason);
    const QString invisible = tabChainFaults(&window).join(QLatin1Char('\n'));
    EXPECT_TRUE(invisible.contains(QStringLiteral("shows nothing"))) << invisible.toStdString();
}
