// The token fields as a person types into them, offscreen: the filter text
// field with its menus and recent texts, the value list field and the
// one-value field over a column's counts.

#include "FiltersTestSupport.h"

#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"
#include "VornTrevani/FiltersViews/FilterTokenFieldView.h"
#include "VornTrevani/FiltersViews/FilterValueTokenField.h"
#include "VornTrevani/FiltersViews/TokenLineEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <QToolButton>

using namespace vorn;
using namespace vorn::test;

namespace {

// Flattens a menu into one list so that order, sections and entries are checked by a single
// comparison. A separator has no useful text of its own and becomes a dash, the same one typeItems
// uses.
QStringList menuTexts(const QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions())
        out.push_back(action->isSeparator() ? QStringLiteral("—") : action->text());
    return out;
}

// Matches the whole title exactly and returns the first hit, or null when there is none. The tests
// trigger the result straight away, so a title here must follow the menu's wording to the letter,
// quotes included.
QAction* actionTitled(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// The menu as it stands without recents: a heading, a separator and the seven types. Later checks
// add to this list, so its order and length count.
const QStringList typeItems{"Add Type Filter", "—", "String", "Decimal", "Integer", "Date", "Timestamp", "Boolean", "Time"};

class TokenFields : public KindsFrame { };

} // namespace

// One view goes through all the steps, and each step starts from the recents the previous ones
// left. Moving a step changes the lists expected after it.
TEST(FilterTokenField, TypeFiltersRecentTextsAndTheirMenuSection)
{
    FilterTokenFieldView view;
    view.resize(300, 26);
    view.show();
    QStringList changed;
    // Both callbacks write to one list, each with its own prefix, so the order between them can be
    // checked and not just that both ran.
    view.onFilterChanged = [&](const QString& text) { changed.push_back("changed " + text); };
    view.onFilterSelected = [&](const QString& text) { changed.push_back("selected " + text); };
    EXPECT_EQ(menuTexts(*view.filterMenu()), typeItems) << "no recent section yet";
    EXPECT_FALSE(view.filterMenu()->actions()[0]->isEnabled());
    EXPECT_EQ(view.filterButton()->property("symbolName").toString(), "line.3.horizontal.decrease.circle");
    EXPECT_FALSE(view.filterButton()->icon().isNull());
    // The symbol is tinted again when the appearance changes, as the box is.
    const QImage symbolBefore = view.filterButton()->icon().pixmap(16, 16).toImage();
    QPalette other = view.palette();
    other.setColor(QPalette::PlaceholderText, QColor(220, 30, 30));
    view.setPalette(other);
    EXPECT_NE(view.filterButton()->icon().pixmap(16, 16).toImage(), symbolBefore);
    EXPECT_FALSE(view.isFocusedAppearance());
    // Taken after the palette change, so that the later comparison with the focused box differs by
    // the focus alone.
    const QImage unfocused = view.grab().toImage();
    // Keyboard focus needs an active window, and activation may arrive later through the event
    // loop. That is why the focused state is waited for and not read at once.
    view.activateWindow();
    view.tokenField()->editor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isFocusedAppearance(); }));
    EXPECT_NE(view.grab().toImage(), unfocused) << "the box lightens while the field has the focus";
#ifdef VORN_SCREENSHOTS
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(view.grab().save(QStringLiteral(VORN_SCREENSHOTS "/filter-token-field.png")));
#endif

    // Triggering the action runs its handler without opening the menu, which would otherwise wait
    // for a person.
    actionTitled(*view.filterMenu(), "Decimal")->trigger();
    EXPECT_EQ(view.tokenField()->stringValue(), QStringLiteral("TYPE Decimal"));
    EXPECT_EQ(changed, (QStringList{"changed TYPE Decimal", "selected TYPE Decimal"})) << "changed before selected";
    EXPECT_EQ(view.recentFilters(), QStringList{"TYPE Decimal"});
    const QStringList withSection = typeItems + QStringList{"—", "Recent Filters", "Matching \"TYPE Decimal\"", "—", "Clear Recents"};
    EXPECT_EQ(menuTexts(*view.filterMenu()), withSection);

    // Typing a, b, c one at a time passes every text through the recents.
    view.tokenField()->setStringValue({});
    QTest::keyClicks(view.tokenField()->editor(), "abc");
    EXPECT_EQ(view.recentFilters(), (QStringList{"abc", "ab", "a", "TYPE Decimal"}));
    QTest::keyClicks(view.tokenField()->editor(), "de");
    // Two more keys add "abcd" and "abcde", which makes six different texts in all. The oldest,
    // "TYPE Decimal", falls out and five stay.
    EXPECT_EQ(view.recentFilters().size(), RecentFilters::limit);
    int recentItems = 0;
    // Recent items are told apart by the "RECENT:" prefix in their data, as their visible text
    // reads Matching "…". Type items, the heading and separators count as zero.
    for (QAction* action : view.filterMenu()->actions())
        recentItems += action->data().toString().startsWith("RECENT:") ? 1 : 0;
    EXPECT_EQ(recentItems, 5);

    // A recent item enters its text without its prefix and keeps the order.
    const QStringList before = view.recentFilters();
    // Drops the reports gathered while typing, so only those of the chosen item are compared.
    changed.clear();
    actionTitled(*view.filterMenu(), "Matching \"ab\"")->trigger();
    EXPECT_EQ(changed, (QStringList{"changed ab", "selected ab"}));
    EXPECT_EQ(view.recentFilters(), before);

    // Editing to empty reports the empty text and leaves the recents alone.
    view.tokenField()->setStringValue({});
    QTest::keyClicks(view.tokenField()->editor(), "z");
    // Typing "z" has itself changed the recents, so they are noted after it. What is compared is
    // then the effect of Backspace alone.
    const QStringList withZ = view.recentFilters();
    changed.clear();
    QTest::keyClick(view.tokenField()->editor(), Qt::Key_Backspace);
    // The blank at the end belongs to the prefix: the reported text is empty. Typing and deleting
    // give no "selected" report; that comes from choosing in the menu.
    EXPECT_EQ(changed, QStringList{"changed "});
    EXPECT_EQ(view.recentFilters(), withZ);

    actionTitled(*view.filterMenu(), "Clear Recents")->trigger();
    EXPECT_EQ(menuTexts(*view.filterMenu()), typeItems) << "the section goes with the recents";
    QTest::keyClicks(view.tokenField()->editor(), "q");
    // Five more entries: a separator, the heading, the one item for "q", a separator and Clear
    // Recents. A section left over from before the clearing would make the count larger.
    EXPECT_EQ(view.filterMenu()->actions().size(), typeItems.size() + 5) << "exactly one section again";
}

TEST(FilterTokenField, EachTokenRemembersItsTextMatchModifier)
{
    FilterTokenFieldView view;
    EXPECT_EQ(view.modifierOf("tok"), std::nullopt);
    // Made without a parent, so the test owns the menu and must delete it. Building it is also
    // what gives the token its first modifier: none before, Contains after.
    std::unique_ptr<QMenu> menu(view.makeTokenMenu("tok", nullptr));
    EXPECT_EQ(menuTexts(*menu), (QStringList{"Contains", "Does Not Contain", "Begins With", "Ends With"}));
    EXPECT_TRUE(menu->actions()[0]->isChecked()) << "Contains the first time";
    EXPECT_EQ(view.modifierOf("tok"), TextSearchOptionModifier::contains);
    menu->actions()[3]->trigger();
    // A second menu is built because the choice has to come back from the view, not from the check
    // marks of the first menu. Collecting every checked action also shows that Contains was
    // unchecked.
    std::unique_ptr<QMenu> again(view.makeTokenMenu("tok", nullptr));
    QStringList checked;
    for (QAction* action : again->actions())
        if (action->isChecked())
            checked.push_back(action->text());
    EXPECT_EQ(checked, QStringList{"Ends With"});
    EXPECT_EQ(view.modifierOf("other"), std::nullopt) << "per token text";
}

TEST(FilterValueTokens, CompletionsAreThePrefixesAndABatchAddsEachTextOnce)
{
    QStringList bound{"k"};
    // The callback receives the whole list of tokens, not the one added, so it can simply replace
    // the bound list. The missing value among the candidates gives no completion.
    FilterValueTokenField field(bound, [&](const QStringList& values) { bound = values; },
        {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1"), std::nullopt});
    field.resize(300, 24);
    field.show();
    EXPECT_EQ(field.tokens(), QStringList{"k"});
    QTest::keyClicks(field.editor(), "a");
    // This is the filtered model, so its row count is the number of matches for the typed text,
    // not of all candidates.
    auto* completions = field.completer()->completionModel();
    ASSERT_EQ(completions->rowCount(), 2);
    EXPECT_EQ(completions->index(0, 0).data().toString(), QStringLiteral("a1"));
    EXPECT_EQ(completions->index(1, 0).data().toString(), QStringLiteral("a2"));
    field.editor()->clear();
    QTest::keyClicks(field.editor(), "A");
    EXPECT_EQ(field.completer()->completionModel()->rowCount(), 0) << "case-sensitive";
    field.editor()->clear();

    // "x" comes twice in the batch and is added once, after the "k" already there, with the order
    // of first appearance kept.
    field.addTokens({"x", "y", "x"});
    EXPECT_EQ(bound, (QStringList{"k", "x", "y"}));
    QTest::keyClicks(field.editor(), "z,");
    EXPECT_EQ(bound, (QStringList{"k", "x", "y", "z"})) << "a comma ends a token";
    QTest::keyClick(field.editor(), Qt::Key_Backspace);
    EXPECT_EQ(bound, (QStringList{"k", "x", "y"})) << "Backspace in an empty editor removes the last token";
}

TEST(FilterValueTokens, TheFieldIsABoxOnTheBaseColourAndItsTokensAreRoundedChips)
{
    QWidget host;
    host.setPalette(QPalette(Qt::lightGray));
    // The host owns the field and deletes it when the test ends.
    auto* field = new FilterValueTokenField({QStringLiteral("region"), QStringLiteral("year")}, {}, {}, &host);
    const QSize hint = field->sizeHint();
    // The height is the field's own hint, so the checks below also show that the hint leaves room
    // for a chip.
    field->setGeometry(10, 10, 300, hint.height());
    host.resize(320, hint.height() + 20);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QToolButton* chip = field->chip(0);
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->isVisible());
    EXPECT_TRUE(QRect(QPoint(), field->size()).contains(chip->geometry())) << "the chip fits in the field";
    EXPECT_GE(chip->height(), chip->fontMetrics().height()) << "the chip's text is not cut";

    const QImage image = field->grab().toImage();
    const QColor base = field->palette().color(QPalette::Base);
    // The middle row keeps clear of the box's corners: its first pixel lies on the border, and one
    // six pixels from the right edge lies inside, past the two chips.
    const int middle = image.height() / 2;
    EXPECT_NE(image.pixelColor(0, middle), base) << "the box has a border";
    EXPECT_EQ(image.pixelColor(image.width() - 6, middle), base) << "the box is filled with the base colour";
    const QRect at = chip->geometry();
    // Read just under the chip's top edge, to meet its fill and not its text. Widget geometry
    // serves as image coordinates here, which holds at a device pixel ratio of 1.
    const QColor inside = image.pixelColor(at.center().x(), at.top() + 2);
    EXPECT_NE(inside, base) << "the chip is tinted";
    EXPECT_EQ(image.pixelColor(at.left(), at.top()), base) << "the chip's corners are rounded off";
#ifdef VORN_SCREENSHOTS
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(host.grab().save(QStringLiteral(VORN_SCREENSHOTS "/filter-value-token-field.png")));
#endif
}

TEST_F(TokenFields, TheEqualFieldCompletesFromTheColumnAndKeepsOneValue)
{
    std::vector<OptionalDatabaseValue> selection;
    FilterByEqualTokenField field(reader("city"), [&](const std::vector<OptionalDatabaseValue>& values) { selection = values; });
    field.resize(300, 24);
    field.show();
    int enters = 0;
    field.onEnter = [&] { ++enters; };
    QTest::keyClicks(field.editor(), "RO");
    ASSERT_EQ(field.completer()->completionModel()->rowCount(), 1) << "searched without case";
    EXPECT_EQ(field.completer()->completionModel()->index(0, 0).data().toString(), QStringLiteral("Rome"));
    // Straight to the editor, as keys typed before the list opens reach it.
    QTest::keyClick(field.editor(), Qt::Key_Return);
    EXPECT_EQ(enters, 0) << "Return made a token";
    EXPECT_EQ(field.tokens(), QStringList{"Rome"}) << "the value the list offers, not the fragment";
    EXPECT_EQ(selection, (std::vector<OptionalDatabaseValue>{text("Rome")}));

    // With room for one value, a batch does not add up: Paris replaces Rome, and the Rome at the
    // end of the batch does not win it back.
    field.addTokens({"Paris", "Oslo", "Rome"});
    EXPECT_EQ(field.tokens(), QStringList{"Paris"}) << "a paste keeps its first value, replacing the token";
    EXPECT_EQ(selection, (std::vector<OptionalDatabaseValue>{text("Paris")}));

    // An empty text is a real value, not the absence of one. The chip shows a word so there is
    // something to see, while the selection still holds the empty text.
    field.addTokens({""});
    EXPECT_EQ(field.chip(0)->text(), QStringLiteral("EMPTY"));
    EXPECT_EQ(selection, (std::vector<OptionalDatabaseValue>{text("")}));
    // The editor is empty, so Return has no token to make and goes to onEnter instead.
    QTest::keyClick(field.editor(), Qt::Key_Return);
    EXPECT_EQ(enters, 1);
}

namespace {

// One row of the key table: what is typed, how often Return follows, and the tokens and onEnter
// calls that must result. A Return that makes a token is not counted in enters, so "Rom" with two
// Returns gives one.
struct KeysCase {
    // Becomes the end of the test's name, where googletest takes only letters, digits and
    // underscores.
    const char* name;
    const char* typed;
    int returns;
    QStringList tokens;
    int enters;
};

class EqualFieldKeys : public KindsFrame, public ::testing::WithParamInterface<KeysCase> { };

} // namespace

// Keys straight to the editor, as keys typed before the list opens reach
// it: "Rom" and Return pick Rome (the value the list offers first); a second
// Return is the panel's Apply; a value typed in full, or a text nothing
// completes, stays as typed.
TEST_P(EqualFieldKeys, GiveTheValueTheListOffersFirst)
{
    const KeysCase& keys = GetParam();
    std::vector<OptionalDatabaseValue> selection;
    int enters = 0;
    FilterByEqualTokenField field(reader("city"), [&](const std::vector<OptionalDatabaseValue>& picked) { selection = picked; });
    field.resize(300, 24);
    field.show();
    field.onEnter = [&] { ++enters; };
    QTest::keyClicks(field.editor(), QString::fromUtf8(keys.typed));
    for (int i = 0; i < keys.returns; ++i)
        QTest::keyClick(field.editor(), Qt::Key_Return);
    EXPECT_EQ(field.tokens(), keys.tokens);
    EXPECT_EQ(enters, keys.enters);
    // The expected selection is built from the expected tokens, so a row states its values once.
    // For Return alone both lists are empty.
    std::vector<OptionalDatabaseValue> picked;
    for (const QString& token : keys.tokens)
        picked.push_back(AnyDatabaseValue(token.toStdString()));
    EXPECT_EQ(selection, picked);
}

// The last argument names each run after its row, so a failure shows AValueInFull and not an
// index.
INSTANTIATE_TEST_SUITE_P(Keys, EqualFieldKeys,
    ::testing::Values(KeysCase{"AFragmentAndReturn", "Rom", 1, {"Rome"}, 0},
        KeysCase{"AFragmentReturnAndApply", "Rom", 2, {"Rome"}, 1},
        KeysCase{"AValueInFull", "Oslo", 1, {"Oslo"}, 0},
        KeysCase{"ATextNothingCompletes", "Lima", 1, {"Lima"}, 0},
        KeysCase{"ReturnAlone", "", 1, {}, 1}),
    [](const ::testing::TestParamInfo<KeysCase>& row) { return std::string(row.param.name); });
