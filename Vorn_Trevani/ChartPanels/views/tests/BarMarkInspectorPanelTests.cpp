// The bar panel as a person uses it, over a fake page: what typing, Return,
// a slider drag and a picked colour send (live patches, live charts,
// commits with their undo names), that an edit ending without a change takes
// its preview back, and that nothing reaches a page whose bar is gone.

#include "FakePanelPage.h"

#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"

#include "VornTrevani/ChartInspectorViews/CategoryColorListView.h"
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/Controls/SystemColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

const Color red = Color::srgb(1, 0, 0);
const Color blue = Color::srgb(0, 0, 1);

// Loads one bar without a border and refreshes the panel by hand, because the panel takes in a
// changed chart only through refresh(). Edits then run from the controls through the panel to the
// page, where the tests read patches, pushes and commits, while bar() gives the bar as the page
// now stores it.
class BarPanel : public test::PanelTest<BarMarkInspectorPanel, BarMark> {
protected:
    BarPanel()
    {
        BarMark bar("bars", ChannelBinding::field("price"));
        // Three entries, although the panel edits two, so the tests can see what becomes of the
        // third.
        bar.dashArray = {6, 2, 1};
        load(bar);
        showSections(900);
        panel.refresh(page.live->items.front());
    }
    const BarMark& bar() const { return mark(); }
};

TEST_F(BarPanel, SectionsAreBuiltOnceAndLoadTheBar)
{
    const auto first = panel.sections();
    // Holding on to the section pointers is sound only if a second read returns the same widgets
    // and does not build new ones.
    EXPECT_EQ(panel.sections(), first) << "the same sections on every read";
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->title(), "Fills");
    EXPECT_FALSE(first[0]->allowsCollapsing());
    EXPECT_EQ(first[1]->title(), "Border");
    EXPECT_FALSE(first[1]->allowsCollapsing());
    EXPECT_EQ(first[2]->title(), "Corners");
    EXPECT_TRUE(first[2]->allowsCollapsing());

    EXPECT_EQ(panel.markId(), std::optional<std::string>("bars"));
    EXPECT_EQ(panel.dashInput()->value(), 6);
    EXPECT_EQ(panel.gapInput()->value(), 2) << "entries past the second are not shown";
    EXPECT_EQ(panel.borderColorWell()->value(), systemColors::gray) << "no border shows grey";

    // Another kind of element changes nothing.
    panel.refresh(ChartItem(TextItem("t", ItemPosition::absolute(0, 0), "Hi", Font {})));
    // The text item has the id "t"; had the panel taken it in, markId() would no longer be "bars"
    // and later edits would go to the wrong element.
    EXPECT_EQ(panel.markId(), std::optional<std::string>("bars"));
}

TEST_F(BarPanel, TypedWidthPreviewsThenCommitsOneStep)
{
    typeAndReturn(panel.widthInput(), QStringLiteral("2"));
    // "2" is one keystroke and gives one patch; Return gives the second, just before the commit.
    EXPECT_EQ(page.patches, (std::vector<std::string> {"strokeWidth", "strokeWidth"})) << "typing, then the end of the edit";
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Border Width");
    EXPECT_EQ(bar().strokeWidth, 2);
    // The bar starts with no stroke, so a width alone would draw nothing. The commit therefore
    // stores width and colour together, using the grey that the well was already showing.
    EXPECT_EQ(bar().stroke, ColorBinding::constant(systemColors::gray)) << "a width gives a bar a border";
    EXPECT_FALSE(page.chromeSuppressed) << "the commit shows the selection chrome again";

    // Return again on the same value: no second step.
    QTest::keyClick(panel.widthInput()->inputTextField(), Qt::Key_Return);
    EXPECT_EQ(page.commits.size(), 1u);
}

TEST_F(BarPanel, UnreadableTextTakesThePreviewBack)
{
    QLineEdit* field = panel.widthInput()->inputTextField();
    field->setFocus();
    field->selectAll();
    // The 5 is readable and goes out as a preview. The letter after it makes the text "5a", which
    // has no value to commit, so Return must undo what the 5 has already drawn.
    QTest::keyClicks(field, QStringLiteral("5"));
    EXPECT_TRUE(page.chromeSuppressed) << "a preview hides the chrome";
    QTest::keyClicks(field, QStringLiteral("a"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(page.commits.empty());
    // A patch has changed the drawing but not page.live, so pushing the live chart once is enough
    // to take the preview back.
    ASSERT_EQ(page.pushes.size(), 1u) << "the live chart drawn again";
    EXPECT_EQ(page.pushes.back(), *page.live);
    EXPECT_EQ(panel.widthInput()->value(), 0) << "the field shows what is stored";
    // The text is checked besides value(), since a field could report the stored 0 and still
    // display "5a".
    EXPECT_EQ(field->text().toDouble(), 0) << field->text().toStdString();
    EXPECT_FALSE(field->text().contains(QLatin1Char('a')));
    EXPECT_FALSE(page.chromeSuppressed);
}

TEST_F(BarPanel, DashAndGapCommitTogetherUnderOneName)
{
    typeAndReturn(panel.gapInput(), QStringLiteral("0"));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Dash");
    // The stored array was 6, 2, 1. Committing a gap of 0 writes the pair the two fields show, 6
    // and 0, and the third entry is dropped.
    EXPECT_EQ(bar().dashArray, (std::vector<double> {6, 0})) << "the Dash shown is kept";
    EXPECT_FALSE(bar().stroke) << "no width: no border added";
    typeAndReturn(panel.dashInput(), QStringLiteral("0"));
    // With dash and gap both 0 the array is stored empty, not as two zeros, which makes the line
    // solid.
    EXPECT_TRUE(bar().dashArray.empty());
    EXPECT_EQ(page.commits.size(), 2u);
}

TEST_F(BarPanel, SolidFillPreviewsByPatchAndCommitsWithIt)
{
    auto* fill = panel.fillChannel()->constantEditor();
    ASSERT_TRUE(fill->isVisible());
    typeAndReturn(fill->opacityInput(), QStringLiteral("50"));
    ASSERT_FALSE(page.patches.empty());
    for (const auto& property : page.patches)
        EXPECT_EQ(property, "fill");
    // A push carries a whole chart and a patch names one property. Typing in the opacity field
    // must stay on the patch path throughout, including the end of the edit.
    EXPECT_TRUE(page.pushes.empty()) << "a solid colour never mounts the chart again";
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Fill");
    // The commit brings the patch along, unlike a change that touches more than one property of
    // the bar.
    EXPECT_TRUE(page.commits[0].hasPatch);
    const auto* constant = std::get_if<ColorBinding::Constant>(&bar().fill.binding);
    ASSERT_TRUE(constant);
    // The field counts in percent and the stored colour in fractions, so 50 becomes an alpha of
    // 0.5.
    EXPECT_NEAR(constant->color.alpha, 0.5, 1e-9);
}

TEST_F(BarPanel, BorderColourOnAZeroWidthBorderGetsWidthOne)
{
    auto* well = panel.borderColorWell();
    // The preview sends the stroke alone; the width is raised from 0 to 1 only when the colour is
    // committed.
    Q_EMIT well->colorEdited(red);
    EXPECT_EQ(page.patches, (std::vector<std::string> {"stroke"}));
    Q_EMIT well->colorCommitted(red);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Border Color");
    EXPECT_FALSE(page.commits[0].hasPatch) << "the new width needs the whole bar";
    EXPECT_EQ(bar().strokeWidth, 1);
    // The bar already has width 1 here while the field still reads 0. A maintainer who needs the
    // field to be current after a commit must go through refresh().
    EXPECT_EQ(panel.widthInput()->value(), 0) << "controls reload on the page's refresh, not by themselves";
    panel.refresh(page.live->items.front());
    EXPECT_EQ(panel.widthInput()->value(), 1);
    EXPECT_EQ(panel.borderColorWell()->value(), red);
}

TEST_F(BarPanel, CornerDragPreviewsWholeBarsThenCommitsOnce)
{
    auto* slider = panel.cornerControl()->slider();
    // The press lands 3 points from the left edge and the release at the middle. Both are taken
    // from the slider's actual size, so the sections must be shown and laid out first.
    const QPoint start(3, slider->height() / 2);
    const QPoint end(slider->width() / 2, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    // Four moves, at a quarter, half, three quarters and the full distance, give the drag
    // intermediate values to preview before the release commits the last one.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(slider, start + (end - start) * i / 4);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, end);
    ASSERT_FALSE(page.pushes.empty()) << "the drag previews";
    // A preview pushes a complete chart, so the bar in it has to keep its other properties; the
    // fill stands for them here.
    for (const Chart& pushed : page.pushes)
        EXPECT_EQ(pushed.items.front().as<BarMark>()->fill, bar().fill);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Corners");
    EXPECT_GT(bar().cornerRadius.topLeft, 0);
    // The one slider sets opposite corners to the same radius.
    EXPECT_EQ(bar().cornerRadius.topLeft, bar().cornerRadius.bottomRight);
}

TEST_F(BarPanel, ADragLetGoWhereItBeganRestoresTheChart)
{
    auto* slider = panel.cornerControl()->slider();
    const QPoint start(3, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(slider, QPoint(slider->width() / 2, start.y()));
    // The move to the middle has drawn a preview, and this one brings the value back to where the
    // press began. The release then finds nothing to commit, yet something must still replace the
    // preview on screen.
    QTest::mouseMove(slider, start);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_TRUE(page.commits.empty());
    ASSERT_FALSE(page.pushes.empty());
    EXPECT_EQ(page.pushes.back(), *page.live) << "the last thing drawn is the live chart";
    EXPECT_FALSE(page.chromeSuppressed);
}

TEST_F(BarPanel, NothingReachesThePageOnceTheBarIsGone)
{
    // The panel is not refreshed, so its controls still show the bar and accept typing. Each edit
    // must therefore look for the bar in the live chart and stop when it is not there.
    page.live->items.clear();
    typeAndReturn(panel.widthInput(), QStringLiteral("4"));
    Q_EMIT panel.borderColorWell()->colorCommitted(red);
    EXPECT_TRUE(page.patches.empty());
    EXPECT_TRUE(page.commits.empty());

    // Without a delegate (the exploration closing) nothing is sent either.
    load(BarMark("bars", ChannelBinding::field("price")));
    // The bar is back in the chart by now, so the missing delegate is the only reason left for
    // nothing to be sent.
    panel.setDelegate(nullptr);
    typeAndReturn(panel.widthInput(), QStringLiteral("3"));
    EXPECT_TRUE(page.patches.empty());
    EXPECT_TRUE(page.commits.empty());
    // A preview hides the chrome, and without a delegate nobody could be asked to show it again,
    // so it must not have been hidden.
    EXPECT_FALSE(page.chromeSuppressed);
}

// The same bar with its fill bound to the "region" column, which brings up the data-backed editor
// in place of the solid one. load() here takes a scale and hides the base version, which it calls
// by its qualified name.
class DataBoundBarPanel : public BarPanel {
protected:
    void load(ColorScaleSpec scale)
    {
        BarMark bar("bars", ChannelBinding::field("price"));
        bar.fill = ColorBinding::field("region", std::move(scale));
        BarPanel::load(bar);
        panel.refresh(page.live->items.front());
    }
    DataBackedFillSectionView* section() const { return panel.fillChannel()->dataBackedEditor(); }
    // Holds only while the fill is bound to a field: std::get throws std::bad_variant_access for
    // another kind of binding, which fails the test. The reference points into the stored bar, so
    // it is asked for again after each commit.
    const ColorScaleSpec& storedScale() const
    {
        return std::get<ColorBinding::Field>(bar().fill.binding).scale;
    }
};

TEST_F(DataBoundBarPanel, TypedMaximumPreviewsEachKeyAndCommitsOnce)
{
    load(ColorScaleSpec(ColorScaleKind::sequential, {red, blue},
        std::vector<LiteralValue> {LiteralValue::number(0), LiteralValue::number(40)}));
    ASSERT_TRUE(section()->isVisible());
    // The two fill editors share one channel, and just the one that fits the current binding is
    // visible.
    EXPECT_FALSE(panel.fillChannel()->constantEditor()->isVisible());
    EXPECT_EQ(section()->columnLabel()->text(), "region");
    EXPECT_EQ(section()->minimumInput()->value(), 0);
    EXPECT_EQ(section()->maximumInput()->value(), 40);

    typeAndReturn(section()->maximumInput(), QStringLiteral("250"));
    // The texts "2", "25" and "250" are previewed in turn, hence at least three patches; the end
    // of the edit may add another.
    EXPECT_GE(page.patches.size(), 3u) << "each keystroke previews";
    ASSERT_EQ(page.commits.size(), 1u) << "typing 250 is one undo step";
    EXPECT_EQ(page.commits[0].name, "Change Color Range");
    // Only the upper end moves, from 40 to 250, and the lower end keeps its 0.
    EXPECT_EQ(InspectorSectionBuilder::numericDomainExtent(storedScale().domain), (std::pair {0.0, 250.0}));

    // The end of the edit reported again (focus leaving) records nothing.
    panel.refresh(page.live->items.front());
    QTest::keyClick(section()->maximumInput()->inputTextField(), Qt::Key_Return);
    EXPECT_EQ(page.commits.size(), 1u);

    // A minimum past the maximum stops at it.
    typeAndReturn(section()->minimumInput(), QStringLiteral("500"));
    // The minimum of 500 is above the maximum of 250, so it is cut to 250 and the domain becomes
    // the empty span 250 to 250. The maximum is not pushed up to make room.
    EXPECT_EQ(InspectorSectionBuilder::numericDomainExtent(storedScale().domain), (std::pair {250.0, 250.0}));
}

TEST_F(DataBoundBarPanel, RampWithoutDomainShowsTheColumnsExtent)
{
    load(ColorScaleSpec(ColorScaleKind::sequential, {red, Color::srgb(0, 1, 0), blue}));
    // The scale carries three colours and no domain, so 3 and 17 cannot come from it; the fields
    // fall back to the extent of the column's values.
    EXPECT_EQ(section()->minimumInput()->value(), 3);
    EXPECT_EQ(section()->maximumInput()->value(), 17);
    QTest::mouseClick(section()->revealButton(), Qt::LeftButton);
    EXPECT_EQ(page.revealed, (std::vector<QString> {"region"}));
}

TEST_F(DataBoundBarPanel, CategoriesSortAsPeopleSortNamesAndSurviveARecolour)
{
    const std::vector<LiteralValue> domain {LiteralValue::string("b"), LiteralValue::string("a"), LiteralValue::string("10"),
        LiteralValue::string("9")};
    load(ColorScaleSpec(ColorScaleKind::ordinal, {red, blue}, domain));
    EXPECT_EQ(section()->categoryTitles(), (QStringList {"9", "10", "a", "b"}));
    // The order maps a row to its index in the domain: "9" is entry 3, "10" entry 2, "a" entry 1
    // and "b" entry 0. Plain string order would put "10" before "9".
    EXPECT_EQ(section()->categoryOrder(), (std::vector<int> {3, 2, 1, 0}));
    auto* list = section()->categoryList();
    ASSERT_TRUE(list);

    // Row 0 is category 3: recolouring it changes that entry only.
    const Color green = Color::srgb(0, 1, 0);
    Q_EMIT list->colorEdited(0, green);
    EXPECT_EQ(page.patches, (std::vector<std::string> {"fill"}));
    Q_EMIT list->colorCommitted(0, green);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Color Mapping");
    // Two colours serve four categories by repeating, so entries 2 and 3 were showing red and
    // blue. Changing entry 3 writes the range out in full, with the repeated red included, so that
    // the other three categories keep the colours they had.
    EXPECT_EQ(storedScale().range, (std::vector<Color> {red, blue, red, green}));

    panel.refresh(page.live->items.front());
    // The pointer from before the refresh must still be valid, as the signals below are emitted on
    // it.
    EXPECT_EQ(section()->categoryList(), list) << "same titles: the rows stay";
    Q_EMIT list->colorCommitted(0, green);
    EXPECT_EQ(page.commits.size(), 1u) << "the same colour again records nothing";
    // There are four rows, 0 to 3, so row 7 has no domain entry and must be dropped before it is
    // used as an index.
    Q_EMIT list->colorCommitted(7, blue);
    EXPECT_EQ(page.commits.size(), 1u) << "a row that does not exist";
}

} // namespace
} // namespace vorn::panels

namespace vorn::panels {
namespace {

// In an inspector as narrow as the application's, the fill's opacity field
// shows "100" whole, not its last two digits.
TEST_F(BarPanel, TheOpacityFieldShowsAHundredWhole)
{
    window.resize(240, 900);
    // Returns to the event loop so that the layout applies the new width before the field is
    // measured.
    QTest::qWait(1);
    inspector::NumberInputView* opacity = nullptr;
    // The label is matched together with visibility, because an input in a hidden editor may carry
    // the same label and would have no meaningful width. If several match, the last one found is
    // used.
    for (auto* input : window.findChildren<inspector::NumberInputView*>())
        if (input->labelTextField()->text() == "Opacity" && input->isVisibleTo(&window))
            opacity = input;
    ASSERT_TRUE(opacity);
    opacity->setValue(100);
    QLineEdit* field = opacity->inputTextField();
    EXPECT_EQ(field->text(), "100");
    // A frameless line edit keeps 2 points either side of its text.
    EXPECT_GE(field->width() - 4, field->fontMetrics().horizontalAdvance(field->text()));
}

} // namespace
} // namespace vorn::panels
