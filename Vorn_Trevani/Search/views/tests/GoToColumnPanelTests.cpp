// The Go to Column panel as a person uses it: typed text lists the matching
// columns best first, Return chooses the selected one, Escape chooses none.

#include "VornTrevani/SearchViews/GoToColumnPanel.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

FrameColumn column(const Uuid& frame, const char* frameName, const char* name)
{
    return {frame, QString::fromLatin1(frameName), SchemaItem(name, CastableType::BigInt(), "BIGINT")};
}

class GoToColumnPanelTest : public ::testing::Test {
protected:
    GoToColumnPanelTest()
    {
        window.resize(900, 600);
        window.show();
        panel = std::make_unique<GoToColumnPanel>(
            std::vector<FrameColumn>{column(sales, "sales", "amount"), column(sales, "sales", "customer_id"),
                column(orders, "orders", "id"), column(orders, "orders", "paid_amount")},
            SearchPanelConfiguration {}, &window);
        panel->onColumnChosen = [this](const FrameColumn& c) { chosen.push_back(c); };
        panel->showPanel();
        drainEvents();
    }

    void type(const QString& text)
    {
        QTest::keyClicks(panel->searchField(), text);
        processEventsUntil([&] { return panel->resultsList()->count() > 0; }, 2000);
    }

    Uuid sales = Uuid::random();
    Uuid orders = Uuid::random();
    QWidget window;
    std::unique_ptr<GoToColumnPanel> panel;
    std::vector<FrameColumn> chosen;
};

TEST_F(GoToColumnPanelTest, TypedTextListsMatchesBestFirstAndReturnChoosesTheSelected)
{
    type("amount");
    ASSERT_EQ(panel->listedColumns().size(), 2u);
    EXPECT_EQ(panel->listedColumns()[0].column.column.name, "amount") << "the equal name first";
    EXPECT_EQ(panel->listedColumns()[1].column.column.name, "paid_amount");
    EXPECT_TRUE(panel->resultsList()->item(0)->text().contains("sales"));
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(panel->grab().save(QStringLiteral(VORN_SCREENSHOTS "/go-to-column-panel.png")));
    QTest::keyClick(panel->searchField(), Qt::Key_Down);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].frameId, orders);
    EXPECT_EQ(chosen[0].column.name, "paid_amount");
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(GoToColumnPanelTest, EscapeAndReturnWithoutResultsChooseNothing)
{
    type("zzz");
    drainEvents();
    EXPECT_EQ(panel->resultsList()->count(), 0);
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    EXPECT_TRUE(chosen.empty());
    QTest::keyClick(panel->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
} // namespace vorn
