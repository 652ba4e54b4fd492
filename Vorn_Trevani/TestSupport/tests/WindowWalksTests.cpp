// The walks of the widget tests find what they look for: a control without
// a human name, and a key bound twice in one window; and they leave alone
// what is not a fault (a name read from a label, a key of a context menu or
// of a widget's own context, the same key in two sibling panes).

#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vorn::test;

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
    label->setBuddy(labelled);
    layout->addWidget(label);
    layout->addWidget(labelled);
    layout->addWidget(new QPushButton(QStringLiteral("Insert")));
    layout->addWidget(new QPushButton(QStringLiteral("\u2039")));
    auto* hidden = new QPushButton;
    hidden->hide();
    layout->addWidget(hidden);
    // Not focusable, but named with its identifier.
    auto* footer = new QLabel(QStringLiteral("3 rows"));
    footer->setAccessibleName(QStringLiteral("DataFrameFooterLabel"));
    layout->addWidget(footer);

    const QStringList found = controlsWithoutHumanNames({&window});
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
        paneAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        pane->addAction(paneAction);
        auto* own = new QAction(QStringLiteral("Own Command"), pane);
        own->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
        own->setShortcutContext(Qt::WidgetShortcut);
        pane->addAction(own);
    }
    auto* windowWide = new QAction(QStringLiteral("Window Command"), &window);
    windowWide->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    window.addAction(windowWide);
    // A context menu pops up on its own: its keys are shown, not bound in the window.
    auto* context = new QMenu(central);
    context->addAction(QStringLiteral("Context Command"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));

    QStringList found = shortcutsBoundTwice(&window);
    found.sort();
    ASSERT_EQ(found.size(), 2) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("Ctrl+Shift+G: Go to Column, Find Previous"))
        || found.contains(QStringLiteral("Ctrl+Shift+G: Find Previous, Go to Column")))
        << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("Ctrl+Y: Redo, Redo"))) << "one action listing a key twice";

    auto* clash = new QAction(QStringLiteral("Window Pane Command"), &window);
    clash->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    window.addAction(clash);
    EXPECT_EQ(shortcutsBoundTwice(&window).size(), 3);
}
