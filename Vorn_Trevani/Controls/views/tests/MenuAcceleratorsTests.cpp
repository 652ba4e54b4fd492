// Accelerator letters: each entry of a menu gets one of its own, a letter a
// text names is kept, and texts a menu changes before it shows get theirs.

#include "VornTrevani/ControlsViews/MenuAccelerators.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct LetterCase {
    const char* name;
    QStringList texts;
    QStringList lettered;
};

void PrintTo(const LetterCase& row, std::ostream* out)
{
    *out << row.name;
}

QStringList letteredTexts(const QStringList& texts)
{
    QMenu menu;
    for (const QString& text : texts)
        text == u"-" ? menu.addSeparator() : menu.addAction(text);
    giveAcceleratorLetters(menu.actions());
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

class AcceleratorLetters : public ::testing::TestWithParam<LetterCase> { };

} // namespace

TEST_P(AcceleratorLetters, EveryEntryGetsALetterOfItsOwn)
{
    EXPECT_EQ(letteredTexts(GetParam().texts), GetParam().lettered);
}

INSTANTIATE_TEST_SUITE_P(Menus, AcceleratorLetters,
    ::testing::Values(
        LetterCase{"FirstLettersOfWordsFirst", {"Cut", "Copy", "Paste", "Select All"}, {"&Cut", "C&opy", "&Paste", "&Select All"}},
        LetterCase{"NamedLettersAreKeptAndReserved", {"Copy", "Cu&t", "&Copy", "-", "Paste"},
            {"C&opy", "Cu&t", "&Copy", "-", "&Paste"}},
        LetterCase{"AWordLaterInTheText", {"Show Filters", "Show SQL Editor", "Show Change History"},
            {"&Show Filters", "Show SQL &Editor", "Show &Change History"}},
        LetterCase{"AnEarlierEntryMovesOverForOneLeftWithout", {"Open in Tab", "Zoom In", "Zoom Out", "Zoom"},
            {"&Open in Tab", "Zoom &In", "Zoo&m Out", "&Zoom"}},
        LetterCase{"DigitsAndLiteralAmpersands", {"R&&D Plan", "Show 10,000 rows", "Show 50,000 rows"},
            {"&R&&D Plan", "&Show 10,000 rows", "Show &50,000 rows"}},
        LetterCase{"NoFreeLetterLeavesTheEntryWithout", {"ab", "ba", "a"}, {"&ab", "&ba", "a"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AcceleratorLetters, TextsAreReadWithoutTheirMark)
{
    EXPECT_EQ(withoutAcceleratorLetter(QStringLiteral("R&&D &Plan")), QStringLiteral("R&D Plan"));
    EXPECT_EQ(withoutAcceleratorLetter(QStringLiteral("Save &As...")), QStringLiteral("Save As..."));
    EXPECT_EQ(acceleratorLetter(QStringLiteral("Save &As...")), QLatin1Char('a'));
    EXPECT_TRUE(acceleratorLetter(QStringLiteral("R&&D Plan")).isNull());
    EXPECT_EQ(escapeAmpersands(QStringLiteral("R&D")), QStringLiteral("R&&D"));
}

// A menu that writes its texts as it is about to show (Undo <action>, Show
// or Hide) is lettered after them; a submenu added later is looked after too.
TEST(AcceleratorLetters, AMenuKeepsItsLettersAsItsTextsChange)
{
    QMenuBar bar;
    QMenu* edit = bar.addMenu(QStringLiteral("&Edit"));
    QAction* undo = edit->addAction(QStringLiteral("Undo"));
    QString nextUndo = QStringLiteral("Undo Rename Column");
    QObject::connect(edit, &QMenu::aboutToShow, edit, [&] { undo->setText(nextUndo); });
    QMenu* view = bar.addMenu(QStringLiteral("View"));
    keepAcceleratorLetters(bar);
    EXPECT_EQ(view->title(), QStringLiteral("&View"));
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo"));

    emit edit->aboutToShow();
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Rename Column")) << "lettered after the menu wrote it";
    QMenu* find = edit->addMenu(QStringLiteral("Find"));
    find->addAction(QStringLiteral("Find Next"));
    emit edit->aboutToShow();
    EXPECT_EQ(find->title(), QStringLiteral("&Find"));
    emit find->aboutToShow();
    EXPECT_EQ(find->actions().front()->text(), QStringLiteral("&Find Next"));
}

// A context menu made anywhere, with the application-wide hook installed,
// shows a letter of its own on each entry from the first showing, and keeps
// them when its owner rewrites an entry before a later one.
TEST(AcceleratorLetters, EveryMenuTheApplicationShowsIsLettered)
{
    keepAcceleratorLettersInEveryMenu(*qApp);
    keepAcceleratorLettersInEveryMenu(*qApp); // once is enough; twice changes nothing
    QWidget owner;
    owner.show();
    QMenu menu(&owner);
    menu.addAction(QStringLiteral("Rename"));
    QAction* remove = menu.addAction(QStringLiteral("Remove"));
    menu.addAction(QStringLiteral("R&&D Report"));
    QString nextRemove = QStringLiteral("Delete");
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] { remove->setText(nextRemove); });
    const auto shown = [&] {
        QStringList read;
        QSet<QChar> letters;
        for (const QAction* entry : menu.actions()) {
            read << withoutAcceleratorLetter(entry->text());
            const QChar letter = acceleratorLetter(entry->text());
            EXPECT_FALSE(letter.isNull() || letters.contains(letter)) << entry->text().toStdString();
            letters.insert(letter);
        }
        return read;
    };
    menu.popup(owner.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(shown(), (QStringList {"Rename", "Delete", "R&D Report"})) << "lettered after the owner wrote it";
    EXPECT_EQ(acceleratorLetter(menu.actions()[2]->text()), QLatin1Char('d')) << "the literal ampersand is no mark";
    menu.hide();
    nextRemove = QStringLiteral("Remove");
    menu.popup(owner.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(shown(), (QStringList {"Rename", "Remove", "R&D Report"}));
    menu.hide();
}
