// The Go to Column panel as a person uses it: typed text lists the matching
// columns best first, each row its type's symbol, the name with the typed
// part in bold, the type and the frame's name; Return chooses the selected
// one, Escape chooses none.

#include "VornTrevani/SearchViews/GoToColumnCollectionViewItem.h"
#include "VornTrevani/SearchViews/GoToColumnPanel.h"
#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include "CVornCore/Records/CCastableType.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

// Builds a column as the panel receives it, with the type's own text as the third part of its
// schema item. BigInt is the default, so a test names a type just where the type matters.
FrameColumn column(const Uuid& frame, const char* frameName, const char* name, CastableType type = CastableType::BigInt())
{
    return {frame, QString::fromLatin1(frameName), SchemaItem(name, type, type.stringTypeRepresentation())};
}

// Opens the panel over two frames' columns and records what it reports. `panel` is declared after
// `window` and so is destroyed first, before its parent could delete it.
class GoToColumnPanelTest : public ::testing::Test {
protected:
    GoToColumnPanelTest()
    {
        window.resize(900, 600);
        window.show();
        // The names overlap on purpose: "amount" is also part of "paid_amount", and "id" is found
        // in three of the four. The frame ids are members with initialisers, so they are ready
        // when this body uses them.
        panel = std::make_unique<GoToColumnPanel>(
            std::vector<FrameColumn>{column(sales, "sales", "amount"), column(sales, "sales", "customer_id"),
                column(orders, "orders", "id"), column(orders, "orders", "paid_amount")},
            SearchPanelConfiguration {}, &window);
        panel->onColumnSelected = [this](const FrameColumn& c) {
            EXPECT_TRUE(panel->isVisible()) << "the choice is told before the panel goes";
            chosen.push_back(c);
        };
        // Called for every hiding, with the chosen column or with none, so `hidden` also tells how
        // often the panel went.
        panel->onHide = [this](const std::optional<FrameColumn>& c) { hidden.push_back(c); };
        panel->showPanel();
        drainEvents();
    }

    // Typed, and the panel grown or shrunk to its rows.
    void type(const QString& text)
    {
        // The assertion below returns from this helper alone. The calling test goes on after a
        // failed wait, so a missing row may then be reported there as well.
        QTest::keyClicks(panel->searchField(), text);
        drainEvents();
        ASSERT_TRUE(processEventsUntil([&] { return !panel->isResizing(); }));
    }

    // Random ids, so the tests tell the frames apart by comparing ids and never by a fixed value.
    Uuid sales = Uuid::random();
    Uuid orders = Uuid::random();
    QWidget window;
    std::unique_ptr<GoToColumnPanel> panel;
    std::vector<FrameColumn> chosen;
    // One entry for each hiding; an empty optional stands for a hiding without a choice.
    std::vector<std::optional<FrameColumn>> hidden;
};

// Follows a choice from the typed text through the ranking and the keys to the two callbacks,
// which must report the same column.
TEST_F(GoToColumnPanelTest, TypedTextListsMatchesBestFirstAndReturnChoosesTheSelected)
{
    EXPECT_EQ(panel->resultsModel().rowCount(), 0) << "it opens with an empty list";
    EXPECT_EQ(panel->searchField()->placeholderText(), "Go to Column...");
    type("amount");
    ASSERT_EQ(panel->listedColumns().size(), 2u);
    EXPECT_EQ(panel->listedColumns()[0].column.column.name, "amount") << "the equal name first";
    EXPECT_EQ(panel->listedColumns()[1].column.column.name, "paid_amount");
    ASSERT_EQ(panel->resultsModel().rowCount(), 2);
    // What a screen reader is given for the row: the name, the type and the frame in one sentence,
    // where the painted row spreads them out.
    EXPECT_EQ(panel->resultsModel().index(0).data(Qt::AccessibleTextRole).toString(), "amount, BigInt, in sales");
    EXPECT_EQ(panel->resultsModel().index(0).data(SearchResultsModel::IdentifierRole).toString(), "amount");
    EXPECT_EQ(panel->currentSelection(), 0);
    // A row of 50 with 2 beside it takes 52, so the sum is 50 + 104 + 16 = 170.
    EXPECT_EQ(panel->height(), 30 + 20 + 2 * (50 + 2) + 16) << "the bar and two rows of 50";
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(panel->grab().save(QStringLiteral(VORN_SCREENSHOTS "/go-to-column-panel.png")));

    // Two presses on two rows: the first goes from 0 to 1, the second finds no further row and
    // stays.
    QTest::keyClick(panel->searchField(), Qt::Key_Down);
    QTest::keyClick(panel->searchField(), Qt::Key_Down);
    EXPECT_EQ(panel->currentSelection(), 1) << "the selection stops at the last row";
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1u);
    // Checks the frame as well as the name, because different frames may have columns of the same
    // name. "paid_amount" belongs to `orders`.
    EXPECT_EQ(chosen[0].frameId, orders);
    EXPECT_EQ(chosen[0].column.name, "paid_amount");
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0], chosen[0]);
}

// Return and Escape differ here: without a row Return is ignored, while Escape hides the panel and
// reports an empty choice.
TEST_F(GoToColumnPanelTest, EscapeAndReturnWithoutResultsChooseNothing)
{
    type("zzz");
    EXPECT_EQ(panel->resultsModel().rowCount(), 0);
    EXPECT_EQ(panel->height(), 50) << "the bar alone";
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(panel->isVisible()) << "Return without a row leaves the panel open";
    QTest::keyClick(panel->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(panel->isVisible());
    // Exactly one hiding is recorded, so the ignored Return before it reported none.
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_FALSE(hidden[0].has_value());
}

// A click chooses at once, without Return and without the row having been selected first.
TEST_F(GoToColumnPanelTest, AClickOnARowChoosesIt)
{
    type("id");
    ASSERT_EQ(panel->resultsModel().rowCount(), 3); // id, customer_id, paid_amount
    QListView* list = panel->resultsList();
    const QRect second = list->visualRect(panel->resultsModel().index(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(chosen.size(), 1u);
    // Compared with the panel's own list and not with a fixed name, so the test holds whatever
    // order the two weaker matches take.
    EXPECT_EQ(chosen[0].column.name, panel->listedColumns()[1].column.column.name);
}

// One column with its typed term, and what its row must show for them.
struct RowCase {
    const char* name;
    const char* column;
    CastableType type;
    const char* term;
    // Where the bold part starts in the column's name and how long it is, or none when nothing is
    // bold.
    std::optional<SearchMatchRange> bold;
    const char* symbol;
    chart::Color tint;
    const char* subtitle;
    // GoogleTest finds this by the argument's type and prints the case's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const RowCase& row, std::ostream* out) { *out << row.name; }
};

class GoToColumnRow : public ::testing::TestWithParam<RowCase> { };

// Asks for the row's content directly, so the wording, symbol and tint are checked without a
// window or any painting.
TEST_P(GoToColumnRow, ShowsTheTypesSymbolTheBoldTermAndTheType)
{
    const RowCase& row = GetParam();
    const auto content = GoToColumnCollectionViewItem::content(column(Uuid::random(), "orders", row.column, row.type), row.term);
    EXPECT_EQ(content.name, row.column);
    EXPECT_EQ(content.boldRange, row.bold);
    EXPECT_EQ(content.symbol.symbol, row.symbol);
    EXPECT_EQ(content.symbol.tint, row.tint);
    EXPECT_EQ(content.subtitle, row.subtitle);
    EXPECT_EQ(content.rightText, "orders");
}

// The matching ignores case: "ID" in "order_id" gives {6, 2}, the letters 6 and 7. In "id_paid"
// the term occurs at 0 and again at 5, and the first one is bold. An empty term makes nothing
// bold. The case names become parts of the test names, so they hold letters alone.
INSTANTIATE_TEST_SUITE_P(Columns, GoToColumnRow,
    ::testing::Values(
        RowCase{"CapitalsBoldTheLowerCaseLetters", "order_id", CastableType::BigInt(), "ID", SearchMatchRange{6, 2},
            "textformat.123", systemColors::indigo, "BigInt"},
        RowCase{"OnlyTheFirstOccurrence", "id_paid", CastableType::String(), "id", SearchMatchRange{0, 2}, "textformat",
            systemColors::cyan, "String"},
        RowCase{"NoOccurrenceNoBold", "amount", CastableType::Double(), "xyz", std::nullopt, "number",
            systemColors::indigo, "Double"},
        RowCase{"ADecimalShowsItsPrecision", "price", CastableType(cvorn::CCastableType::DECIMAL(10, 2)), "", std::nullopt,
            "number", systemColors::indigo, "Decimal(10,2)"},
        RowCase{"AListShowsItsElement", "tags",
            CastableType(cvorn::CCastableType::LIST(cvorn::CCastableType(cvorn::CCastableTypeId::BIGINT))), "", std::nullopt,
            "list.bullet", systemColors::indigo, "BigInt[]"},
        RowCase{"ADateIsACalendar", "day", CastableType::Date(), "", std::nullopt, "calendar", systemColors::teal, "Date"},
        RowCase{"ATimeIsATimer", "at", CastableType::Time(), "", std::nullopt, "timer", systemColors::teal, "Time"},
        RowCase{"ABoolIsACheckmark", "paid", CastableType::Bool(), "", std::nullopt, "checkmark.circle",
            systemColors::purple, "Bool"}),
    [](const auto& row) { return std::string(row.param.name); });

// A selected row is drawn in the selection's colour, its text in white.
TEST_F(GoToColumnPanelTest, TheSelectedRowTakesTheSelectionColour)
{
    // Lists two rows with the first selected, which gives one row to compare with the highlight
    // and one to compare against it.
    type("amount");
    QListView* list = panel->resultsList();
    const QImage shown = list->viewport()->grab().toImage();
    const QRect first = list->visualRect(panel->resultsModel().index(0));
    const QRect second = list->visualRect(panel->resultsModel().index(1));
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    // Allows each channel to be off by up to 19 of 255, so small differences in the painted colour
    // do not fail the test.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 20 && std::abs(a.green() - b.green()) < 20 && std::abs(a.blue() - b.blue()) < 20;
    };
    // The grabbed image counts device pixels and the row rectangles count logical ones. On a
    // screen with ratio 2, the logical x of 100 is the pixel 200.
    const qreal ratio = shown.devicePixelRatio();
    // Samples 4 below the row's top and 120 in from its right edge. The point has to fall on bare
    // background, since a pixel of text or symbol would not have the row's colour.
    const QPoint inFirst((first.right() - 120) * ratio, (first.top() + 4) * ratio);
    const QPoint inSecond((second.right() - 120) * ratio, (second.top() + 4) * ratio);
    EXPECT_TRUE(near(shown.pixelColor(inFirst), highlight)) << "row 0 is selected";
    EXPECT_FALSE(near(shown.pixelColor(inSecond), highlight));
}

// Each row shows its column's type badge as the columns list draws it: the
// square in the type's tint, the symbol white inside it.
TEST(GoToColumnRowBadge, EachRowShowsItsTypesBadge)
{
    // The window is declared before the panel, so the panel goes first when the test ends.
    QWidget window;
    window.resize(900, 600);
    window.show();
    const Uuid frame = Uuid::random();
    // "city" matches both names, and the two types have different tints, so a badge painted with
    // the other row's tint would be noticed.
    GoToColumnPanel panel({column(frame, "sales", "city", CastableType::String()),
                              column(frame, "sales", "city_since", CastableType::Date())},
        SearchPanelConfiguration {}, &window);
    panel.showPanel();
    drainEvents();
    QTest::keyClicks(panel.searchField(), QStringLiteral("city"));
    drainEvents();
    ASSERT_TRUE(processEventsUntil([&] { return !panel.isResizing(); }));
    QListView* list = panel.resultsList();
    ASSERT_EQ(panel.resultsModel().rowCount(), 2);
    const QImage shown = list->viewport()->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    // The default look gives the padding and the icon's size, so the sampled places move along
    // when those defaults change.
    const GoToColumnCollectionViewItem::Configuration look;
    for (int row = 0; row < 2; ++row) {
        const QRect rect = list->visualRect(panel.resultsModel().index(row));
        const auto* result = panel.resultsModel().resultAt(row);
        ASSERT_TRUE(result);
        // The model holds its results through the general item type. The cast gets back to the
        // column behind the row, whose type decides the tint to expect.
        const auto* adapter = dynamic_cast<const ColumnSearchItemAdapter*>(result->item.get());
        ASSERT_TRUE(adapter);
        SCOPED_TRACE(adapter->identifier().toStdString());
        const chart::Color tint = explorationColumnTypeSymbol(adapter->column().column.type.id).tint;
        // The badge begins after the row's left padding and is centred in its height: its top is
        // the row's middle less half the icon's height.
        const QRect square(rect.left() + look.padding.left(), rect.center().y() - look.iconSize.height() / 2,
            look.iconSize.width(), look.iconSize.height());
        // Just inside the rounded corner, clear of the symbol.
        const QColor corner = shown.pixelColor(QPoint((square.left() + 3) * ratio, (square.center().y()) * ratio));
        // The channels run from 0 to 1, so 0.02 allows about 5 steps of 255.
        EXPECT_NEAR(corner.redF(), tint.red, 0.02);
        EXPECT_NEAR(corner.greenF(), tint.green, 0.02);
        EXPECT_NEAR(corner.blueF(), tint.blue, 0.02);
        // Counts the nearly white points in the square, one sample for each logical pixel; the
        // comparison adds 1 or 0. A plain tinted square without its symbol would count too few.
        int white = 0;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                white += shown.pixelColor(QPoint(x * ratio, y * ratio)).lightness() > 240;
        EXPECT_GT(white, 10) << "the symbol is drawn in white on the badge";
    }
}

} // namespace
} // namespace vorn
