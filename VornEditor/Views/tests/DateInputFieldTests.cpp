// The date input field as a user types into it: the panel follows the text,
// the keys move in it and choose, and switching suggestions off closes it.

#include "VornEditor/Views/DateInputField.h"
#include "VornEditor/Views/DateSuggestionPanel.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn::editor {
namespace {

// Types into a shown field through synthetic key events and checks what its panel lists, selects
// and does to the text, then calls the panel's own sizing, row text and placement functions
// without a keyboard. The fixture builds a new field for each test, so mode, text and selection do
// not carry over from one to the next. The path under test runs from keystroke to reading to
// panel, and back into the field when Return takes a row. The later tests fill a panel by hand or
// pass plain rectangles, so that their expected numbers do not depend on how a text is read.
class DateInputFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed clock, Wednesday 16 December 2026 at 15:30, keeps relative text such as "next
        // fri" from reading differently from day to day.
        field.setClock([] { return QDateTime(QDate(2026, 12, 16), QTime(15, 30)); });
        field.show();
        field.setFocus();
    }
    DateInputField field;
};

TEST_F(DateInputFieldTest, ANewFieldReadsDatesWithSuggestionsOn)
{
    EXPECT_EQ(field.mode(), DateInputField::Mode::date);
    EXPECT_TRUE(field.isSuggestionsEnabled());
    EXPECT_FALSE(field.selectedSuggestion());
    // A field that has not been typed into has no panel object at all, so code must test the
    // pointer, or that the panel is visible, before using it.
    EXPECT_EQ(field.suggestionPanel(), nullptr);
}

TEST_F(DateInputFieldTest, ReturnChoosesTheSelectedSuggestionAndTheNextKeystrokeForgetsIt)
{
    // The spy listens from before the first key, so the count of 1 below covers the whole
    // sequence: typing emits nothing and Return emits once.
    QSignalSpy chosen(&field, &DateInputField::suggestionSelected);
    QTest::keyClicks(&field, "2024-03-05 10:30");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.isSuggestionPanelVisible());
    // In date mode the choice replaces the typed text with the date alone, so the 10:30 is
    // dropped. That replacement is itself a text change, yet it neither reopens the panel nor
    // clears the selection; the typed key further down does clear it.
    EXPECT_EQ(field.text(), "2024-03-05");
    ASSERT_TRUE(field.selectedSuggestion());
    EXPECT_EQ(field.selectedSuggestion()->canonicalValue, "2024-03-05");
    EXPECT_EQ(chosen.count(), 1);
    QTest::keyClick(&field, Qt::Key_1);
    EXPECT_FALSE(field.selectedSuggestion());
}

TEST_F(DateInputFieldTest, UpAndDownStayWithinTheListAndEscapeClosesIt)
{
    field.setMode(DateInputField::Mode::time);
    QTest::keyClicks(&field, "7:05");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    QTest::keyClick(&field, Qt::Key_Down);
    // With two rows or more the selection goes 0, 1, 0 and stays at 0. The second Up is the one
    // that matters, since a list that wrapped would end on its last row.
    QTest::keyClick(&field, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.suggestionPanel()->selectedRow(), 0);
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_FALSE(field.isSuggestionPanelVisible());
    EXPECT_EQ(field.text(), "7:05");
}

TEST_F(DateInputFieldTest, WithoutSuggestionsTypingNeverOpensThePanel)
{
    field.setMode(DateInputField::Mode::time);
    QTest::keyClicks(&field, "7:00");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    // Switching off closes an open panel at once, without waiting for the next change of the text.
    field.setSuggestionsEnabled(false);
    EXPECT_FALSE(field.isSuggestionPanelVisible());
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, "5");
    EXPECT_FALSE(field.isSuggestionPanelVisible());
    // The text has gone from 7:00 to 7:0 to 7:05, but the hidden panel still holds the reading of
    // 7:00. It outlives being switched off, so its list can be older than the text.
    EXPECT_EQ(field.suggestionPanel()->suggestions().front().canonicalValue, "07:00:00")
        << "the panel was not refilled while off";
}

// The panel is as tall as its rows and stands under its field, whatever it
// lists: a single reading does not make it taller.
TEST_F(DateInputFieldTest, ThePanelIsAsTallAsItsReadings)
{
    for (const char* typed : {"2024-03-05", "next fri"}) {
        field.clear();
        QTest::keyClicks(&field, typed);
        ASSERT_TRUE(field.isSuggestionPanelVisible()) << typed;
        DateSuggestionPanel& panel = *field.suggestionPanel();
        EXPECT_EQ(panel.height(), DateSuggestionPanel::panelHeight(panel.suggestions().size())) << typed;
        EXPECT_GE(panel.list()->viewport()->height(), DateSuggestionPanel::rowHeight) << typed << ": a whole row shows";
        // The panel's geometry is compared in screen coordinates, so the field's lower edge is
        // mapped to the screen before the gap of 4 is added.
        EXPECT_EQ(panel.geometry().top(), field.mapToGlobal(QPoint(0, field.height())).y() + 4) << typed;
    }
}

TEST_F(DateInputFieldTest, TextWithoutReadingsClosesThePanel)
{
    QTest::keyClicks(&field, "2024-03-05");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    // The text is now "2024-03-05x", which has no reading, and the panel closes instead of keeping
    // the rows of the text before it.
    QTest::keyClicks(&field, "x");
    EXPECT_FALSE(field.isSuggestionPanelVisible());
}

// Days run on from 5 March, so a count above 27 would pass the 31st and give invalid dates. The
// index is appended to the value ("2024-03-050", "2024-03-051") only to tell rows apart; the
// results are not dates.
std::vector<DateInputSuggestion> readings(int count, const QString& display = QStringLiteral("Mar 5, 2024"),
    const QString& value = QStringLiteral("2024-03-05"))
{
    std::vector<DateInputSuggestion> list;
    for (int i = 0; i < count; ++i)
        list.push_back({QDateTime(QDate(2024, 3, 5 + i), QTime(0, 0)), value + QString::number(i), display});
    return list;
}

// The panel as it stands on screen: 26 a row under 4 of padding either way,
// at most six rows in view, at least 240 wide, a card rounded at 8 whose
// corners are cut away.
TEST_F(DateInputFieldTest, ThePanelIsARoundedCardSizedToItsRows)
{
    field.resize(120, field.sizeHint().height());
    DateSuggestionPanel panel(&field);
    // One row gives 26 + 8 = 34 and six give 156 + 8 = 164. Nine stay at 164 because the height
    // stops growing at six.
    for (const auto& [rows, height] : {std::pair {1, 34}, {6, 164}, {9, 164}}) {
        panel.update(readings(rows), &field);
        ASSERT_TRUE(panel.isVisible()) << rows;
        EXPECT_EQ(panel.size(), QSize(240, height)) << rows << " rows: a narrow field still gets 240";
        EXPECT_EQ(panel.selectedRow(), 0) << "the first row is selected at every update";
        EXPECT_EQ(panel.list()->verticalScrollBar()->maximum() > 0, rows > 6) << rows << ": only more than six scroll";
    }
    const QImage card = panel.grab().toImage();
    const QRegion shape = panel.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the corner is cut away";
    EXPECT_FALSE(shape.contains(QPoint(panel.width() - 1, panel.height() - 1)));
    EXPECT_TRUE(shape.contains(QPoint(DateSuggestionPanel::cornerRadius + 2, 1))) << "the edge runs on past the corner";
    EXPECT_EQ(card.pixelColor(0, 0).alpha(), 0) << "nothing is painted outside the card";
    // Two above the lower edge lies in the padding under the last row, so neither text nor the
    // selected row colours the sample.
    const QColor inside = card.pixelColor(panel.width() / 2, panel.height() - 2);
    EXPECT_EQ(inside.rgb(), panel.palette().color(QPalette::Window).rgb()) << "the card has the menus' colour";

    field.resize(400, field.height());
    panel.update(readings(2), &field);
    EXPECT_EQ(panel.width(), 400) << "a wider field gets a panel of its own width";
}

// What a row paints: the value whole while the title can give way, the
// title cut at its end, a value wider than the row cut at its start.
TEST(DateSuggestionPanelRow, TheTitleGivesWayBeforeTheValue)
{
    const int inner = DateSuggestionPanel::minimumWidth - 24;
    const auto plain = DateSuggestionPanel::rowTexts(QStringLiteral("Mar 5, 2024"), QStringLiteral("2024-03-05"), inner);
    EXPECT_EQ(plain.value, "2024-03-05") << "a value that fits is never cut";
    EXPECT_EQ(plain.title, "Mar 5, 2024");
    // The title gets what the value and a gap of 8 leave over, so the three always add up to the
    // row here.
    EXPECT_EQ(plain.titleWidth + 8 + plain.valueWidth, inner);

    const QString stamp = QStringLiteral("2024-01-05 11:30:00.250");
    const int wider = 400 - 24; // a field wider than the least panel
    const auto longTitle = DateSuggestionPanel::rowTexts(QStringLiteral("Friday, January 5, 2024 at 11:30:00 AM"), stamp, wider);
    EXPECT_EQ(longTitle.value, stamp) << "more than half the row, still whole";
    EXPECT_TRUE(longTitle.title.endsWith(QChar(0x2026))) << "cut at its end: " << longTitle.title.toStdString();

    const QString wide = QString(40, u'9');
    const auto tooWide = DateSuggestionPanel::rowTexts(QStringLiteral("x"), wide, inner);
    // A value that fills the row takes the gap of 8 as well, not just the title's share.
    EXPECT_EQ(tooWide.valueWidth, inner);
    EXPECT_TRUE(tooWide.value.startsWith(QChar(0x2026))) << "cut at its start";
    EXPECT_EQ(tooWide.titleWidth, 0) << "the title gave way to nothing";
}

// The panel goes along when its field's window is moved, as a child window.
TEST_F(DateInputFieldTest, ThePanelFollowsItsWindowWhenMoved)
{
    field.move(100, 100);
    QTest::keyClicks(&field, "2024-03-05");
    ASSERT_TRUE(field.isSuggestionPanelVisible());
    DateSuggestionPanel& panel = *field.suggestionPanel();
    // The offset is taken from the field's origin, so it holds the field's height plus the gap and
    // must not change as the window moves.
    const QPoint under = panel.pos() - field.mapToGlobal(QPoint(0, 0));
    field.move(160, 220);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.pos() - field.mapToGlobal(QPoint(0, 0)), under) << "still 4 under the field";
    panel.hide();
    const QPoint left = panel.pos();
    field.move(200, 240);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.pos(), left) << "a hidden panel is left alone";
}

// Where the readings go: under the field, unless that covers a control its
// owner keeps clear or leaves the screen; then above it, then beside it.
struct PlacementCase {
    // Becomes the end of the test's name in gtest, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    QRect keepClear;
    QRect screen;
    QPoint expected;
};

class DateSuggestionPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(DateSuggestionPlacement, AvoidsWhatIsKeptClear)
{
    const PlacementCase& c = GetParam();
    // Under the field is 200 + 24 + 4 = 228, above it 200 - 4 - 60 = 136, beside it 100 + 150 + 4
    // = 254. A screen that starts at 150 rules out 136. A kept control 190 wide ends at 290, so
    // the panel moves on to 294.
    const QRect field(100, 200, 150, 24);
    const QSize size(240, 60);
    // A case without a kept control passes an empty list, not a list holding a null rectangle.
    const QList<QRect> kept = c.keepClear.isNull() ? QList<QRect>() : QList<QRect> {c.keepClear};
    const QRect placed = DateSuggestionPanel::placement(field, size, c.screen, kept);
    EXPECT_EQ(placed.topLeft(), c.expected);
    EXPECT_EQ(placed.size(), size);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateSuggestionPlacement,
    ::testing::Values(PlacementCase {"UnderTheField", {}, {}, {100, 228}},
        PlacementCase {"AboveWhenTheNextFieldIsUnder", {100, 232, 150, 24}, QRect(0, 0, 1000, 800), {100, 136}},
        PlacementCase {"BesideWhenAboveLeavesTheScreen", {100, 232, 150, 24}, QRect(0, 150, 1000, 800), {254, 200}},
        PlacementCase {"BesideWhatIsKeptClearToo", {100, 232, 190, 24}, QRect(0, 150, 1000, 800), {294, 200}},
        PlacementCase {"UnderWhenNothingElseFits", {0, 0, 1000, 1000}, QRect(0, 0, 1000, 1000), {100, 228}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorn::editor
