// The legend part panel over a fake page that configures it again after
// every commit, as the exploration does: which part an id shows, the rows'
// commits, and Tab from row to row committing each while the focus moves on.

#include "ItemPanelPage.h"

#include "VornTrevani/ChartPanelsViews/LegendPartInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"

#include <QComboBox>

namespace vorn::panels {
namespace {

using namespace chart;

// The fixture works through ids instead of items: show() names a part, configure() builds its
// rows, and the reload configures the same id after each commit. Widgets taken from the rows can
// therefore be outdated after a commit and have to be fetched again.
class LegendPartPanel : public test::ItemPanelTest<LegendPartInspectorPanel> {
protected:
    LegendPartPanel()
    {
        Chart chart;
        LegendItem legend("legend-1", LegendSource {"bars"});
        legend.title = "Sales";
        // Four different radii put the corner control in per-corner mode and let a test tell which
        // input belongs to which corner.
        legend.style.gradientCornerRadius = CornerRadii(1, 2, 3, 4);
        chart.items.emplace_back(legend);
        page.live = chart;
        // The id is read when the reload runs, not when the lambda is made, so it follows
        // whichever part was shown last.
        page.reload = [this] { panel.configure(shownId); };
        showSections(700);
    }
    void show(const std::string& id)
    {
        // Stored before configuring, so that a later commit reloads this part and not the one
        // before it.
        shownId = id;
        panel.configure(id);
    }
    const LegendItem& legend() const { return page.item<LegendItem>("legend-1"); }
    // Searches the current rows at every call. For the gradient part the result is in row order:
    // length, thickness, tick count.
    QList<inspector::NumberInputView*> numberInputs() const
    {
        return panel.rows()->findChildren<inspector::NumberInputView*>();
    }
    inspector::TextInputView* titleInput() const { return panel.rows()->findChild<inspector::TextInputView*>(); }
    std::string shownId;
};

TEST_F(LegendPartPanel, EachPartItsSectionAndIdsOfNoPartChangeNothing)
{
    show("legend-1::title");
    EXPECT_EQ(panel.primarySection()->title(), "Title");
    EXPECT_FALSE(panel.cornersSection()->isVisible());
    EXPECT_EQ(titleInput()->text(), "Sales");
    show("legend-1::gradient");
    EXPECT_EQ(panel.primarySection()->title(), "Gradient Bar");
    EXPECT_TRUE(panel.cornersSection()->isVisible());
    // Index 3 is the fourth radius, 4.
    EXPECT_EQ(panel.cornerControl()->cornerInput(3)->value(), 4);
    EXPECT_TRUE(panel.cornerControl()->isPerCornerMode());

    // Keeping the pointer makes the check stricter than comparing titles: an id that is ignored
    // must not even rebuild the same rows.
    auto* rows = panel.rows();
    // The ids cover an empty legend name, a wrong capital, an extra segment after or before, no
    // part at all, an unknown part, a legend that is not in the chart, and an id without a
    // separator.
    for (const char* id : {"::title", "legend-1::Title", "legend-1::labels::x", "legend-1", "a::b::title",
             "legend-1::ticks", "other::title", "grid-left"}) {
        panel.configure(id);
        EXPECT_EQ(panel.rows(), rows) << id;
        EXPECT_EQ(panel.primarySection()->title(), "Gradient Bar") << id;
        EXPECT_EQ(panel.legendId(), "legend-1") << id;
    }
}

TEST_F(LegendPartPanel, TitleTextPreviewsEachKeyAndAnEmptyTextRemovesTheTitle)
{
    show("legend-1::title");
    QLineEdit* field = titleInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    // Backspace on the selection empties the field with one key, hence exactly one preview.
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_EQ(page.pushes.size(), 1u);
    // The empty text is turned into no title at all, not into a title holding an empty string.
    EXPECT_FALSE(page.pushes[0].items[0].as<LegendItem>()->title) << "the preview has no title";
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Legend Title");
    EXPECT_FALSE(legend().title);

    Q_EMIT panel.rows()->findChild<inspector::ColorInputView*>()->colorCommitted(Color::srgb(1, 0, 0));
    EXPECT_EQ(page.commits.back().name, "Change Legend Color");
    EXPECT_EQ(legend().style.titleColor, Color::srgb(1, 0, 0));
    // Switching to labels replaces the rows, so the same search now finds the label colour and the
    // title colour stays untouched.
    show("legend-1::labels");
    Q_EMIT panel.rows()->findChild<inspector::ColorInputView*>()->colorCommitted(Color::srgb(0, 1, 0));
    EXPECT_EQ(page.commits.back().name, "Change Legend Color") << "labels and title share the name";
    EXPECT_EQ(legend().style.labelColor, Color::srgb(0, 1, 0));

    show("legend-1::symbols");
    auto* style = panel.rows()->findChild<QComboBox*>();
    style->setCurrentIndex(2);
    // Setting the index from code does not emit activated, so the user's choice is signalled by
    // hand.
    Q_EMIT style->activated(2);
    EXPECT_EQ(legend().symbolKind, LegendSymbolKind::line);
    EXPECT_EQ(page.commits.back().name, "Change Legend Symbol");
}

TEST_F(LegendPartPanel, TabAcrossTheRowsCommitsEachAndKeepsTheFocus)
{
    show("legend-1::gradient");
    auto inputs = numberInputs();
    ASSERT_EQ(inputs.size(), 3);
    type(inputs[0], QStringLiteral("200"));
    // Tab moves the focus away, which commits the typed length; that commit rebuilds the rows
    // while the focus is still moving.
    QTest::keyClick(inputs[0]->inputTextField(), Qt::Key_Tab);
    // Queued events have to run before the focus and the new rows are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Gradient Length");
    EXPECT_EQ(legend().style.gradientLength, 200);

    // The rows were built again; the focus is on the new Thickness field.
    inputs = numberInputs();
    ASSERT_EQ(inputs.size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), inputs[1]->inputTextField());
    QLineEdit* thickness = inputs[1]->inputTextField();
    // The focus came here through Tab, so no helper has selected the old text; without this the
    // typed 20 could be added to it.
    thickness->selectAll();
    QTest::keyClicks(thickness, QStringLiteral("20"));
    QTest::keyClick(thickness, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_EQ(page.commits[1].name, "Change Gradient Thickness");
    EXPECT_EQ(legend().style.gradientThickness, 20);

    inputs = numberInputs();
    QLineEdit* ticks = inputs[2]->inputTextField();
    EXPECT_EQ(QApplication::focusWidget(), ticks);
    ticks->selectAll();
    QTest::keyClicks(ticks, QStringLiteral("1"));
    QTest::keyClick(ticks, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(page.commits.size(), 3u);
    // The lower limit is applied on commit: 1 is raised to 2.
    EXPECT_EQ(legend().style.tickCount, 2) << "a tick count of 1 is 2";
    EXPECT_EQ(QApplication::focusWidget(), numberInputs()[2]->inputTextField()) << "Return keeps the focus in place";
}

// An undo or redo builds the rows again while a field holds typed text not
// yet committed: the old row losing the focus commits nothing over it.
TEST_F(LegendPartPanel, ARebuildCommitsNoOldRowsUnfinishedTyping)
{
    // Focus changes reach the fields while the window is active, and the test depends on the old
    // row losing its focus.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    show("legend-1::gradient");
    type(numberInputs()[0], QStringLiteral("300"));
    // Writing straight into the live chart records no commit and triggers no reload, so the panel
    // has to be configured by hand below.
    page.live->items[0].as<LegendItem>()->style.gradientLength = 150; // as an undo elsewhere changed it
    panel.configure(shownId);
    QApplication::processEvents();
    EXPECT_TRUE(page.commits.empty()) << "no step from the hidden row";
    EXPECT_EQ(legend().style.gradientLength, 150);
    EXPECT_EQ(numberInputs()[0]->value(), 150);
}

TEST_F(LegendPartPanel, CornersPreviewThenCommit)
{
    show("legend-1::gradient");
    typeAndReturn(panel.cornerControl()->cornerInput(0), QStringLiteral("6"));
    EXPECT_FALSE(page.pushes.empty());
    // back() on an empty vector is undefined, so the test stops here if nothing was committed.
    ASSERT_FALSE(page.commits.empty());
    EXPECT_EQ(page.commits.back().name, "Change Corner Radius");
    // Only the edited corner changes: (1, 2, 3, 4) becomes (6, 2, 3, 4).
    EXPECT_EQ(legend().style.gradientCornerRadius, CornerRadii(6, 2, 3, 4));
}

} // namespace
} // namespace vorn::panels
