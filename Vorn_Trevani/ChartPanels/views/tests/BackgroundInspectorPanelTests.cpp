// The background panel over a fake page: the themes it offers and a theme
// the user declines, the colour's previews and its one step, margins that
// change on commit only (one side, Tab moving on through rows built again),
// margins the page refuses, and Reset to Default.

#include "FreeItemPage.h"

#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;
using Side = BackgroundInspectorPanel::Side;

// The page's reload calls configure() on the panel, so a change the page reports through it shows
// up in rows built again from page.live. The members are declared so that the window goes first on
// destruction, with the section widgets its layout gave it, then the panel, and last the page that
// the panel holds as its delegate.
class BackgroundPanel : public ::testing::Test {
protected:
    BackgroundPanel()
    {
        Chart chart;
        // Four different values in the order top, right, bottom, left, so a side wired to the
        // wrong field shows up as a wrong number.
        chart.margin = EdgeInsets {10, 20, 30, 40};
        chart.items.emplace_back(TextItem("t", ItemPosition::absolute(0, 0), "T", Font {}));
        page.live = chart;
        page.reload = [this] { panel.configure(); };
        panel.setDelegate(&page);
        auto* layout = new QVBoxLayout(&window);
        for (auto* section : panel.sections())
            layout->addWidget(section);
        window.resize(280, 900);
        window.show();
        panel.configure();
    }
    double shown(Side side) const { return panel.marginInput(side)->value(); }
    // Replaces the field's whole text and ends the edit with the given key; Qt::Key_unknown leaves
    // the edit open with its text uncommitted. The field is looked up on every call and not
    // touched after the end key, because a commit can build the rows again and leave an older
    // pointer stale.
    void type(Side side, const QString& text, Qt::Key end = Qt::Key_Return)
    {
        QLineEdit* field = panel.marginInput(side)->inputTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        if (end != Qt::Key_unknown)
            QTest::keyClick(field, end);
    }

    test::FreeItemPage page;
    BackgroundInspectorPanel panel;
    QWidget window;
};

TEST_F(BackgroundPanel, ShowsTheThemesTheClearColourAndTheMargins)
{
    std::vector<QString> titles;
    for (auto* section : panel.sections())
        titles.push_back(section->title());
    EXPECT_EQ(titles, (std::vector<QString> {"Theme", "Background", "Plot Area"}));
    QStringList themes;
    for (int index = 0; index < panel.themePicker()->count(); ++index) {
        themes << panel.themePicker()->itemText(index);
        EXPECT_FALSE(panel.themePicker()->itemIcon(index).isNull()) << "each theme with its picture";
    }
    EXPECT_EQ(themes, (QStringList {"Default", "Dark", "Minimal", "Bold", "Editorial"}));
    EXPECT_EQ(panel.themePicker()->currentData().toString(), QStringLiteral("default"));
    // The fixture's chart sets no background, and the well shows that as a colour with zero alpha.
    EXPECT_EQ(panel.colorWell()->value(), Color::srgb(0, 0, 0, 0));
    EXPECT_EQ(shown(Side::top), 10);
    EXPECT_EQ(shown(Side::right), 20);
    EXPECT_EQ(shown(Side::bottom), 30);
    EXPECT_EQ(shown(Side::left), 40);
}

TEST_F(BackgroundPanel, ADeclinedThemePutsThePickerBack)
{
    page.acceptTheme = false;
    panel.themePicker()->setCurrentIndex(1);
    // setCurrentIndex() moves the picker but does not emit activated(), which Qt keeps for a
    // choice by the user, so the test emits it to stand for the click. By then the picker already
    // shows the new theme, and a refusal has to move it back.
    Q_EMIT panel.themePicker()->activated(1);
    EXPECT_EQ(page.theme, "default");
    EXPECT_EQ(panel.themePicker()->currentData().toString(), QStringLiteral("default"));
    EXPECT_EQ(page.inspectorRefreshes, 1);
    EXPECT_TRUE(page.chartSteps.empty());

    // The same two steps with an accepting page prove that index 1 is "dark" and that the earlier
    // refusal does not block a later choice.
    page.acceptTheme = true;
    panel.themePicker()->setCurrentIndex(1);
    Q_EMIT panel.themePicker()->activated(1);
    EXPECT_EQ(page.theme, "dark");
    EXPECT_EQ(panel.themePicker()->currentData().toString(), QStringLiteral("dark"));
}

TEST_F(BackgroundPanel, TheColourPreviewsAndCommitsOnce)
{
    Q_EMIT panel.colorWell()->colorEdited(Color::srgb(1, 0, 0));
    Q_EMIT panel.colorWell()->colorEdited(Color::srgb(0, 1, 0));
    // Both edits reach the page as patches of one property and leave no undo step; the commit
    // below adds the single step for the whole gesture.
    EXPECT_EQ(page.patches, (std::vector<std::string> {"background", "background"}));
    EXPECT_TRUE(page.chartSteps.empty());
    Q_EMIT panel.colorWell()->colorCommitted(Color::srgb(0, 1, 0));
    EXPECT_EQ(page.chartSteps, (std::vector<QString> {"Change Background"}));
    EXPECT_EQ(page.live->background, Color::srgb(0, 1, 0));
    EXPECT_FALSE(page.chromeSuppressed);
    Q_EMIT panel.colorWell()->colorCommitted(Color::srgb(0, 1, 0));
    EXPECT_EQ(page.chartSteps.size(), 1u) << "the colour in use again records nothing";
}

TEST_F(BackgroundPanel, AMarginChangesOnCommitOnlyAndOneSideAtATime)
{
    type(Side::left, QStringLiteral("24"), Qt::Key_unknown);
    EXPECT_TRUE(page.chartSteps.empty()) << "typing changes nothing";
    QTest::keyClick(panel.marginInput(Side::left)->inputTextField(), Qt::Key_Return);
    EXPECT_EQ(page.chartSteps, (std::vector<QString> {"Change Plot Margins"}));
    // Only left moves, from 40 to 24; the other three sides go back to the page as they were.
    EXPECT_EQ(page.live->margin, (EdgeInsets {10, 20, 30, 24}));
    EXPECT_EQ(shown(Side::left), 24);

    // Refused by the page: no plot area would remain; the stored side shows.
    page.largestLeft = 100;
    // 500 is over the limit of 100 set above, so the step count stays at one and the field must
    // drop the typed 500 for the stored 24.
    type(Side::left, QStringLiteral("500"));
    EXPECT_EQ(page.chartSteps.size(), 1u);
    EXPECT_EQ(page.live->margin.left, 24);
    EXPECT_EQ(shown(Side::left), 24);

    // Top is still 10 from the fixture, so this commit carries an equal value.
    type(Side::top, QStringLiteral("10"));
    EXPECT_EQ(page.chartSteps.size(), 1u) << "the margin in use again records nothing";

    // Top goes from 10 to 30 and left from 24 to 50. The fields are read straight after the click,
    // with no event processing between, so the rows must be current by the time click() returns.
    panel.resetButton()->click();
    EXPECT_EQ(page.chartSteps.back(), QStringLiteral("Reset Plot Area"));
    EXPECT_EQ(shown(Side::top), 30);
    EXPECT_EQ(shown(Side::left), 50) << "the fields show the reset margins at once";
}

TEST_F(BackgroundPanel, TabFromMarginToMarginCommitsEachAndKeepsGoing)
{
    // QApplication::focusWidget() reports a widget only while one of the application's windows is
    // active, so the focus checks below depend on this.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    type(Side::top, QStringLiteral("12"), Qt::Key_Tab);
    EXPECT_EQ(page.live->margin.top, 12);
    // The commit made by Tab replaces the rows, so the focus may arrive only after further events.
    // The lambda asks the panel for the Right field on each try, since a pointer taken earlier
    // could belong to a replaced row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == panel.marginInput(Side::right)->inputTextField(); }))
        << "the focus is on Right of the rows built again";
    QLineEdit* right = panel.marginInput(Side::right)->inputTextField();
    right->selectAll();
    QTest::keyClicks(right, QStringLiteral("22"));
    QTest::keyClick(right, Qt::Key_Tab);
    // The second commit builds on the first: top stays 12 while right becomes 22. A panel working
    // from margins read before the first commit would put top back to 10.
    EXPECT_EQ(page.live->margin, (EdgeInsets {12, 22, 30, 40}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == panel.marginInput(Side::bottom)->inputTextField(); }));
    EXPECT_EQ(page.chartSteps.size(), 2u);
}

// An undo or redo builds the rows again while a margin holds typed text
// not yet committed: the old row losing the focus commits nothing over the
// margins just shown.
TEST_F(BackgroundPanel, ARebuildCommitsNoOldRowsUnfinishedTyping)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // No end key is sent, so 77 stays in the focused field as unfinished typing.
    type(Side::top, QStringLiteral("77"), Qt::Key_unknown);
    page.live->margin.left = 41; // as an undo elsewhere changed the chart
    panel.configure();
    // Runs the events queued by the rebuild, so a late commit from the old row would land before
    // the checks rather than after them.
    QApplication::processEvents();
    EXPECT_TRUE(page.chartSteps.empty()) << "no step from the hidden row";
    // Left keeps the 41 written behind the panel's back and top stays 10; a commit from the old
    // row would have put 77 there.
    EXPECT_EQ(page.live->margin, (EdgeInsets {10, 20, 30, 41}));
    EXPECT_EQ(shown(Side::top), 10);
}

} // namespace
} // namespace vorn::panels
