// The jump bar as a person uses it: its segments name every level of where
// a frame lives, each whole where it fits; a click on a segment opens its
// siblings (the current one ticked), a right click every level deepest
// first; a choice shows that file or folder in the file manager, or goes to
// the bar's delegate.

#include "VornTrevani/SidebarViews/JumpBarControl.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vorn {

// Checks the jump bar's layout and its menus separately. Layout is tested through
// placeJumpBarSegments with measured text widths, and through a JumpBarControl sized to its own
// hint. Menus are mostly built directly with makeSiblingMenu and makeContextMenu and their actions
// triggered without showing them; what a choice did is then read from the recorded reveal paths or
// from the Delegate's events. The sibling menus list real folder contents, so JumpBarMenus builds
// a small temporary tree first. PrintTo sits in namespace vorn, outside the unnamed one, so that
// GoogleTest can find it by argument-dependent lookup and print readable placements on failure.
void PrintTo(const JumpBarPlacement& placement, std::ostream* out)
{
    *out << "{" << placement.index << ", \"" << placement.shown.toStdString() << "\", x " << placement.x << ", width "
         << placement.width << "}";
}

namespace {

using namespace vorn::test;

// Wraps the path without creating the file. Tests that need a folder listing make the files
// themselves.
std::shared_ptr<FlowSourceJumpBarDataSource> localSource(const QString& path)
{
    return std::make_shared<FlowSourceJumpBarDataSource>(AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString()))));
}

// Separators and disabled actions are kept, so the size of this list is the number of actions in
// the menu.
QStringList titlesOf(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles.append(action->text());
    return titles;
}

struct PathCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    const char* path;
    // Without this GoogleTest would print the row as raw bytes.
    friend void PrintTo(const PathCase& row, std::ostream* out) { *out << row.name; }
};

class JumpBarPaths : public ::testing::TestWithParam<PathCase> { };

// Short names and digits were drawn elided at their own width, down to
// nothing ("/ › tmp › [blank] › data"): every segment that fits is whole.
TEST_P(JumpBarPaths, EverySegmentThatFitsIsShownWhole)
{
    JumpBarControl bar(localSource(QString::fromLatin1(GetParam().path)));
    // The bar gets just the size it asks for, the tightest width at which no segment may be
    // dropped or elided.
    bar.resize(bar.sizeHint().width(), bar.sizeHint().height());
    const std::vector<JumpBarPlacement> placements = bar.placements();
    // Equal counts rule out dropped segments; the loop then rules out shortened ones.
    ASSERT_EQ(qsizetype(placements.size()), bar.segments().size());
    for (const JumpBarPlacement& placement : placements) {
        EXPECT_EQ(placement.shown, bar.segments().at(placement.index));
        EXPECT_FALSE(placement.shown.isEmpty());
        // placement.index counts in the full list of segments, and the buttons are looked up by
        // the same number.
        const QToolButton* button = bar.segmentButtons()[size_t(placement.index)];
        EXPECT_EQ(button->text(), placement.shown);
        // The style elides a button's text drawn narrower than it asks for.
        EXPECT_GE(button->width(), button->sizeHint().width()) << placement.shown.toStdString();
    }
    // The comparison is strict: a segment at x 0 with width 30 needs its neighbour to start at 31
    // or later.
    for (size_t i = 1; i < placements.size(); ++i)
        EXPECT_GT(placements[i].x, placements[i - 1].x + placements[i - 1].width) << "room for the chevron";
    EXPECT_EQ(bar.sizeHint().height(), 22);
}

INSTANTIATE_TEST_SUITE_P(Paths, JumpBarPaths,
    ::testing::Values(PathCase {"OneLetterFolder", "/tmp/x/data.csv"}, PathCase {"Digits", "/srv/2024/q1/data.csv"},
        PathCase {"TwoLetters", "/tmp/ab/i/data.csv"}, PathCase {"LongNames", "/home/ana/quarterly-reports/sales.parquet"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(JumpBarControl, ANarrowBarDropsLeadingSegmentsWholeAndElidesOnlyTheFile)
{
    const QStringList segments {QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("ana"),
        QStringLiteral("a-rather-long-file-name-for-a-narrow-bar.csv")};
    QFont font;
    const QFontMetricsF metrics(font);
    // The gap is an argument of placeJumpBarSegments, so the widths below can be worked out
    // exactly in the test.
    const int chevron = 14;
    // Text advances are fractional. Rounding up, 20.3 to 21 for example, gives a whole number of
    // pixels that holds the text.
    const int file = int(std::ceil(metrics.horizontalAdvance(segments.last())));
    const int ana = int(std::ceil(metrics.horizontalAdvance(QStringLiteral("ana"))));

    // Room for "ana" and the file: "/" and "home" give way, whole.
    std::vector<JumpBarPlacement> placements = placeJumpBarSegments(segments, metrics, ana + chevron + file, chevron);
    // The width given is exactly the two texts and one gap, with nothing left over. "home" would
    // need its own width and another 14.
    ASSERT_EQ(placements.size(), 2u);
    // The index stays 2, the place in the full list, although this is now the first segment drawn
    // and starts at x 0.
    EXPECT_EQ(placements[0], (JumpBarPlacement {2, QStringLiteral("ana"), 0, ana}));
    EXPECT_EQ(placements[1].shown, segments.last());

    // Not even the file fits: it alone is elided in the middle.
    placements = placeJumpBarSegments(segments, metrics, file / 2, chevron);
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].index, 3);
    EXPECT_TRUE(placements[0].shown.contains(QChar(0x2026))) << placements[0].shown.toStdString();
    // An ellipsis alone would not prove a fit, so the shortened text is measured again.
    EXPECT_LE(metrics.horizontalAdvance(placements[0].shown), file / 2);

    // An icon's room counts: with 20 more per segment, "ana" gives way too.
    placements = placeJumpBarSegments(segments, metrics, ana + chevron + file, chevron, {20, 20, 20, 20});
    // The two segments now need 40 pixels more than the width, which is the same as in the first
    // case.
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].index, 3);
}

TEST(JumpBarControl, ANewDataSourceShowsAfterTheNextReload)
{
    JumpBarControl bar(localSource(QStringLiteral("/data/old.csv")));
    bar.setDataSource(localSource(QStringLiteral("/data/new.csv")));
    // Setting the source leaves the old segments in place; a caller has to follow it with
    // reloadItems to see the new ones.
    EXPECT_EQ(bar.segments().last(), QStringLiteral("old.csv"));
    bar.reloadItems();
    EXPECT_EQ(bar.segments().last(), QStringLiteral("new.csv"));
    EXPECT_TRUE(bar.accessibleName().endsWith(QStringLiteral("data \u203A new.csv"))) << bar.accessibleName().toStdString();
}

// Writes both kinds of call into one list as text, so a single comparison checks which method was
// called, with what and in what order.
struct Delegate : JumpBarControlDelegate {
    void jumpBarDidSelectSibling(const JumpBarItem& sibling, int level) override
    {
        events.append(QStringLiteral("sibling %1 at %2").arg(sibling.title).arg(level));
    }
    void jumpBarRevealItem(const JumpBarItem& item) override { events.append(QStringLiteral("reveal ") + item.title); }
    QStringList events;
};

class JumpBarMenus : public ::testing::Test {
protected:
    JumpBarMenus()
    {
        root = folder.path();
        QDir().mkpath(root + QStringLiteral("/data"));
        QDir().mkpath(root + QStringLiteral("/Archive"));
        // Empty files are enough, since the menus show names. They must exist before a menu is
        // built.
        for (const char* name : {"data/sales.csv", "data/costs.csv", "notes.txt"}) {
            QFile file(root + QLatin1Char('/') + QLatin1String(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        bar = std::make_unique<JumpBarControl>(localSource(root + QStringLiteral("/data/sales.csv")));
        // Stands in for the real file manager, so a triggered action leaves a path to check
        // instead of opening a window.
        bar->revealInFileManager = [this](const QString& path) { revealed.append(path); };
        bar->resize(900, 22);
        bar->show();
    }

    // Declared first and so destroyed last: the temporary tree is removed after the bar is gone.
    QTemporaryDir folder;
    QString root;
    std::unique_ptr<JumpBarControl> bar;
    QStringList revealed;
};

TEST_F(JumpBarMenus, ASegmentsMenuListsItsFoldersContentsTheCurrentOneTicked)
{
    // Counted from the end, because the depth of the temporary folder differs between machines.
    // With the levels "/", "tmp", "x", "data" and "sales.csv", 5 - 2 gives 3, the "data" level.
    const int data = int(bar->items().size()) - 2;
    std::unique_ptr<QMenu> menu(bar->makeSiblingMenu(data));
    ASSERT_TRUE(menu);
    // The menu of "data" holds what lies beside it in the root folder, not what is inside it.
    EXPECT_EQ(titlesOf(*menu), (QStringList{"Archive", "data", "notes.txt"})) << "folders first";
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    menu->actions()[2]->trigger();
    EXPECT_EQ(revealed, QStringList{root + QStringLiteral("/notes.txt")}) << "without a delegate: the file manager";

    // One level deeper is the file itself, so the menu lists the contents of "data".
    std::unique_ptr<QMenu> file(bar->makeSiblingMenu(data + 1));
    ASSERT_TRUE(file);
    EXPECT_EQ(titlesOf(*file), (QStringList{"costs.csv", "sales.csv"}));
    EXPECT_FALSE(bar->makeSiblingMenu(0)) << "the volume has no siblings";
}

TEST_F(JumpBarMenus, TheContextMenuListsEveryLevelDeepestFirstThenThisComputer)
{
    std::unique_ptr<QMenu> menu(bar->makeContextMenu());
    ASSERT_TRUE(menu);
    const QStringList titles = titlesOf(*menu);
    // One action for each level and one for the computer: five levels make six actions, with no
    // separator among them.
    ASSERT_EQ(titles.size(), qsizetype(bar->items().size()) + 1);
    EXPECT_EQ(titles[0], "sales.csv");
    EXPECT_EQ(titles[1], "data");
    EXPECT_FALSE(menu->actions().last()->isEnabled()) << "the computer is shown, not chosen";
    menu->actions()[1]->trigger();
    EXPECT_EQ(revealed, QStringList{root + QStringLiteral("/data")});
}

TEST_F(JumpBarMenus, WithADelegateChoicesGoToItAlone)
{
    Delegate delegate;
    bar->delegate = &delegate;
    const int data = int(bar->items().size()) - 2;
    std::unique_ptr<QMenu> siblings(bar->makeSiblingMenu(data));
    siblings->actions()[0]->trigger();
    std::unique_ptr<QMenu> levels(bar->makeContextMenu());
    levels->actions()[0]->trigger();
    // The level is that of the segment whose menu was opened, not the position of the choice in
    // the menu. The context menu reports through the other method, without a level.
    EXPECT_EQ(delegate.events, (QStringList{QStringLiteral("sibling Archive at %1").arg(data), "reveal sales.csv"}));
    // The reveal hook is still set, so an empty list shows that the delegate took its place.
    EXPECT_TRUE(revealed.isEmpty());
}

TEST_F(JumpBarMenus, AClickOnASegmentOpensItsMenuAndTheSegmentsHaveNames)
{
    const int data = int(bar->items().size()) - 2;
    bar->segmentButtons()[size_t(data)]->click();
    QMenu* menu = nullptr;
    // The menu may appear after click has returned, so it is looked up by object name again on
    // each pass until it is visible.
    ASSERT_TRUE(processEventsUntil([&] { return (menu = bar->findChild<QMenu*>(QStringLiteral("JumpBarSiblings"))) && menu->isVisible(); }));
    EXPECT_EQ(menu->geometry().topLeft(), bar->segmentButtons()[size_t(data)]->mapToGlobal(QPoint(0, 0)))
        << "the menu lies over its segment";
    menu->close();
    EXPECT_EQ(controlsWithoutHumanNames({bar.get()}), QStringList());
}

TEST(JumpBarControl, ARemoteTablesLevelsOfferNothingToReveal)
{
    // The host and port given here appear in no segment.
    JumpBarControl bar(std::make_shared<FlowSourceJumpBarDataSource>(
        AnyFlowSource(PostgresFlowSource(Uuid::random(), "db", 5432, "prefer", "sales", "public", "orders"))));
    QStringList revealed;
    bar.revealInFileManager = [&](const QString& path) { revealed.append(path); };
    EXPECT_EQ(bar.segments(), (QStringList{"Postgres", "sales", "public", "orders"}));
    for (int level = 0; level < 4; ++level)
        EXPECT_FALSE(bar.makeSiblingMenu(level));
    // The levels are still listed, but triggering them must not reach the reveal hook, as they
    // have no local path.
    std::unique_ptr<QMenu> levels(bar.makeContextMenu());
    for (QAction* action : levels->actions())
        action->trigger();
    EXPECT_TRUE(revealed.isEmpty());
    // A null data source is accepted, and the bar keeps its height with nothing in it.
    JumpBarControl empty(nullptr);
    EXPECT_FALSE(empty.makeContextMenu()) << "no levels, no menu";
    EXPECT_EQ(empty.sizeHint().height(), 22);
}

// Every level is drawn in the same secondary colour, the file's own too.
TEST_F(JumpBarMenus, EverySegmentsTitleIsDrawnInTheSecondaryColour)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    // Finds the ink colour as the lowest grey value, since smoothed glyph edges are lighter than
    // the stroke: 240, 130 and 250 give 130. This relies on dark text over a light background.
    const auto darkestOfTitle = [](QToolButton* button) {
        // The title's part of the button, right of its icon.
        const QImage drawn = button->grab(QRect(24, 0, button->width() - 24, button->height())).toImage();
        int darkest = 255;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
        return darkest;
    };
    const std::vector<QToolButton*>& buttons = bar->segmentButtons();
    ASSERT_GE(buttons.size(), 2u);
    const int file = darkestOfTitle(buttons.back());
    const int folder = darkestOfTitle(buttons[buttons.size() - 2]);
    // Two blank titles would also match each other, so this has to hold before the comparison
    // below means anything.
    EXPECT_LT(file, 250) << "the title is drawn";
    EXPECT_LE(std::abs(file - folder), 24) << "file " << file << ", folder " << folder;
    // The secondary colour may be translucent: as it shows over the window.
    const QColor secondary = bar->palette().color(QPalette::PlaceholderText);
    const double alpha = secondary.alphaF();
    // Blends the text colour over the window by its alpha. Black at 0.5 over a grey of 240 shows
    // as 120, so the title may be no darker than 96.
    const int shown = int(qGray(secondary.rgb()) * alpha + qGray(bar->palette().color(QPalette::Window).rgb()) * (1 - alpha));
    EXPECT_GE(file, shown - 24) << "not the primary text colour";
}

} // namespace
} // namespace vorn
