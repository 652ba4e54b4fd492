// The symbol a replace-values step shows in the graph and in the list of
// changes (a cell edited, a column's nulls imputed): a letter beside a text
// cursor, which must not read as the assistant's mark ("AI"): the cursor is
// a thin I-beam rising above the letter and reaching below its foot.

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"
#include "VornTrevani/ChangeHistoryViews/ChangeSummaryList.h"

#include <VornTrevani/ControlsViews/SymbolIcons.h>

#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <optional>

using namespace vorn;

namespace {

// The rows and columns of an image that hold ink.
struct Ink {
    int top = -1;
    int bottom = -1;
    void add(int y)
    {
        top = top < 0 ? y : std::min(top, y);
        bottom = std::max(bottom, y);
    }
    [[nodiscard]] int height() const { return top < 0 ? 0 : bottom - top + 1; }
};

bool inked(const QImage& image, int x, int y) { return image.pixelColor(x, y).alpha() > 96; }

} // namespace

TEST(ChangeHistoryStepSymbol, AReplaceValuesStepShowsALetterBesideATextCursorNotTheAssistantsMark)
{
    const QString symbol = stepSymbolName(TransformType::replaceValues);
    EXPECT_EQ(symbol, QStringLiteral("character.cursor.ibeam"));
    EXPECT_NE(symbol, QStringLiteral("wand.and.rays")) << "the assistant's own symbol";
    ASSERT_TRUE(hasSymbol(symbol));

    const QImage drawn = symbolPixmap(symbol, QSize(48, 48), Qt::black, 1.0).toImage();
    ASSERT_FALSE(drawn.isNull());
    // The letter is the ink up to the first empty column after it; the
    // cursor the ink after that.
    std::optional<int> gap;
    bool seen = false;
    for (int x = 0; x < drawn.width() && !gap; ++x) {
        bool any = false;
        for (int y = 0; y < drawn.height(); ++y)
            any = any || inked(drawn, x, y);
        if (any)
            seen = true;
        else if (seen)
            gap = x;
    }
    ASSERT_TRUE(gap) << "a letter and a cursor apart";
    Ink letter;
    Ink cursor;
    for (int x = 0; x < drawn.width(); ++x)
        for (int y = 0; y < drawn.height(); ++y)
            if (inked(drawn, x, y))
                (x < *gap ? letter : cursor).add(y);
    ASSERT_GT(letter.height(), 0);
    ASSERT_GT(cursor.height(), 0);
    // Two letters of one height read as "AI"; a cursor stands taller.
    EXPECT_GE(cursor.height() * 10, letter.height() * 13)
        << "the cursor " << cursor.height() << " high beside the letter " << letter.height();
    EXPECT_LT(cursor.top, letter.top) << "it rises above the letter";
    EXPECT_GT(cursor.bottom, letter.bottom) << "and reaches below its foot";
}

// The list of changes shows each replace-values step with its title and
// that symbol, whatever made the step.
TEST(ChangeHistoryStepSymbol, TheListOfChangesShowsEachReplaceValuesStepWithItsSymbol)
{
    const auto frame = FlowDataFrame::make(Uuid::random(), "payments",
        AnyFlowSource(LocalFlowSource(FileUrl("/data/payments.csv"))),
        {AnyTransform(ReplaceValuesTransform("amount", {ReplaceValuesMap(std::nullopt, AnyDatabaseValue(int64_t(0)))})),
            AnyTransform(ReplaceValuesTransform(
                "amount", {ReplaceValuesMap(AnyDatabaseValue(int64_t(63)), AnyDatabaseValue(int64_t(64)))}))});
    ChangeSummaryListModel model;
    model.setFrame(frame);
    ASSERT_EQ(model.rowCount(), 2);
    const QImage expected
        = symbolIcon(QStringLiteral("character.cursor.ibeam"), QColor(0xaf, 0x52, 0xde), QSize(18, 18)).pixmap(18, 18).toImage();
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = model.index(row);
        EXPECT_EQ(index.data().toString(), QStringLiteral("Replace values in column: amount"));
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixmap(18, 18).toImage(), expected) << "row " << row;
    }
}
