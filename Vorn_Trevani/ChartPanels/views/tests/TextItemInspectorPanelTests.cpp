// The text panel over a fake page: a text item's and an axis title's
// controls, what each drag, keystroke and end of edit sends, and the
// placement controls of a text item.

#include "AnchoringPage.h"
#include "FreeItemPage.h"

#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

// Tests one panel that edits two kinds of target, a text item and the title of an axis. The
// fixture's chart holds an anchored note, a text at an absolute position and a labelled axis, and
// the panel begins on the note. Edits travel from the controls through the delegate page into the
// live chart, and the page's reload hook then shows the current target again. Placement belongs to
// text items alone, so the same pin click commits for the note and does nothing for the axis
// title.
class TextPanel : public ::testing::Test {
protected:
    TextPanel()
    {
        Chart chart;
        TextItem note("note", ItemPosition::relative(Anchor::bottomRight, -10, -10), "Hello",
            Font {"Helvetica", 14, FontWeight::w400, false});
        note.rotation = -30;
        chart.items.emplace_back(note);
        chart.items.emplace_back(TextItem("loose", ItemPosition::absolute(40, 30), "Loose", Font {"Helvetica", 12}));
        AxisItem axis("y", AxisEdge::left, ScaleType::linear);
        axis.label = "Revenue";
        chart.items.emplace_back(axis);
        page.live = chart;
        // Follows what the panel is editing at that moment instead of a fixed item, so a commit
        // made on the axis title does not switch the panel back to the note.
        page.reload = [this] {
            // Null both when the panel has no target and when the target is an axis title; either
            // way the title of "y" is shown.
            if (const auto* target = panel.target() ? std::get_if<TextItemInspectorPanel::TextTarget>(&*panel.target()) : nullptr)
                panel.refresh(item(target->itemId));
            else
                panel.showAxisLabel(page.item<AxisItem>("y"));
        };
        // Set before the first refresh, so the panel already has its page when it first shows an
        // item.
        panel.setDelegate(&page);
        auto* layout = new QVBoxLayout(&window);
        for (auto* section : panel.sections())
            layout->addWidget(section);
        window.resize(280, 1100);
        window.show();
        panel.refresh(item("note"));
    }
    // Returns a reference into the live chart's list of items, so it must not be kept across a
    // commit or any other change of that list. An unknown id throws, which fails the test at once.
    const ChartItem& item(const std::string& id) const
    {
        for (const ChartItem& candidate : page.live->items)
            if (candidate.id() == id)
                return candidate;
        throw std::logic_error("no such item");
    }
    const TextItem& note() const { return page.item<TextItem>("note"); }
    // Replaces the whole text, as the old one is selected first, and then ends the edit with the
    // given key.
    void typeText(const QString& text, Qt::Key end = Qt::Key_Return)
    {
        QLineEdit* field = panel.textField()->inputTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, end);
    }

    // Declared before the panel and therefore destroyed after it, so the panel's delegate pointer
    // stays valid for as long as the panel lives.
    test::FreeItemPage page;
    TextItemInspectorPanel panel;
    QWidget window;
};

TEST_F(TextPanel, ATextItemShowsItsTextPinsAndRotation)
{
    std::vector<QString> titles;
    for (auto* section : panel.sections())
        titles.push_back(section->title());
    EXPECT_EQ(titles, (std::vector<QString> {"Font", "Content", "Alignment", "Rotation"}));
    EXPECT_EQ(panel.textField()->text(), QStringLiteral("Hello"));
    EXPECT_EQ(panel.fontSection()->currentFont().size, 14);
    // The bottom right anchor is the last column and the last row, so both pin indices are 2. The
    // item is not pinned, so the control is in automatic mode and the first segment is selected.
    EXPECT_EQ(panel.pinControl()->pinAxes(), (PinAxes {2, 2}));
    EXPECT_TRUE(panel.pinControl()->isAutoMode());
    EXPECT_EQ(panel.positionModeSegment()->selectedIndex(), 0);
    EXPECT_TRUE(panel.positionBlock()->isVisible()) << "a text item is placed from the panel";
    // The stored -30 degrees are shown within one turn: -30 + 360 = 330.
    EXPECT_DOUBLE_EQ(panel.rotationSection()->degrees(), 330);

    panel.refresh(item("loose"));
    EXPECT_EQ(panel.pinControl()->pinAxes(), (PinAxes {1, 1})) << "an absolute place shows the centre";
    panel.refresh(item("y")); // not a text item
    // The panel was given the axis but keeps the loose text, because refresh takes text items; an
    // axis title has its own entry point, showAxisLabel.
    EXPECT_EQ(panel.textField()->text(), QStringLiteral("Loose"));
}

TEST_F(TextPanel, TypingPreviewsAndTheEndCommitsTheTextAsTyped)
{
    // Text full of markup characters must be stored and shown character by character, neither
    // escaped nor rendered.
    const QString markup = QStringLiteral("<img src=x onerror=alert(1)>");
    typeText(markup);
    // The text has 28 characters, so 28 patches are expected; Return commits and adds no patch of
    // its own.
    EXPECT_EQ(page.patches.size(), size_t(markup.size())) << "one text patch per keystroke";
    EXPECT_EQ(page.patches.back(), "text");
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, QStringLiteral("Change Text"));
    EXPECT_EQ(note().text, markup.toStdString());
    EXPECT_EQ(panel.textField()->text(), markup) << "shown as text";
    EXPECT_FALSE(page.chromeSuppressed);

    // The same text again records nothing; the preview gives way.
    const size_t pushes = page.pushes.size();
    typeText(markup);
    EXPECT_EQ(page.commits.size(), 1u);
    // Typing the same text still sends previews of its unfinished beginnings. They are pushed
    // although the end of the edit records nothing.
    EXPECT_GT(page.pushes.size(), pushes);
}

TEST_F(TextPanel, EachControlCommitsOneNamedStep)
{
    // The actions run in order on the same note, so what one leaves behind is still there for the
    // next. The last column tells whether the commit carries a patch; the two alignment changes do
    // not.
    const struct {
        std::function<void()> act;
        QString name;
        bool patch;
    } steps[] = {
        {[this] { Q_EMIT panel.colorWell()->colorCommitted(Color::srgb(1, 0, 0)); }, "Change Text Color", true},
        {[this] { panel.alignmentSegment()->segment(2)->click(); }, "Change Alignment", false},
        {[this] { panel.verticalAlignmentSegment()->segment(1)->click(); }, "Change Alignment", false},
        {[this] { Q_EMIT panel.rotationSection()->rotationCommitted(45); }, "Rotate Text", true},
        {[this] {
             // The font is copied from the note when the step runs, so that only the weight
             // differs and the commit is named after it.
             Font bold = note().font;
             bold.weight = FontWeight::w700;
             Q_EMIT panel.fontSection()->fontCommitted(bold);
         },
            "Change Font Weight", true},
    };
    for (const auto& step : steps) {
        const size_t before = page.commits.size();
        step.act();
        // Counting from the value before each step catches an action that commits twice as well as
        // one that commits nothing.
        ASSERT_EQ(page.commits.size(), before + 1) << step.name.toStdString();
        EXPECT_EQ(page.commits.back().name, step.name);
        EXPECT_EQ(page.commits.back().hasPatch, step.patch) << step.name.toStdString();
    }
    EXPECT_EQ(note().color, Color::srgb(1, 0, 0));
    EXPECT_EQ(note().alignment, TextAlignment::trailing);
    EXPECT_EQ(note().verticalAlignment, TextVerticalAlignment::center);
    EXPECT_DOUBLE_EQ(note().rotation, 45);
    EXPECT_EQ(note().font.weight, FontWeight::w700);

    // Previews: one patch each, nothing recorded.
    const size_t commits = page.commits.size();
    // Clears the patches left by the steps above, so the comparison below sees just the two
    // previews.
    page.patches.clear();
    Q_EMIT panel.colorWell()->colorEdited(Color::srgb(0, 1, 0));
    Q_EMIT panel.rotationSection()->rotationPreviewed(90);
    EXPECT_EQ(page.patches, (std::vector<std::string> {"color", "rotation"}));
    EXPECT_EQ(page.commits.size(), commits);
    // A preview leaves the chart's chrome hidden until the edit ends, so it is still hidden here.
    EXPECT_TRUE(page.chromeSuppressed);
    // A turn let go where it began: the chart drawn again, nothing recorded.
    Q_EMIT panel.rotationSection()->rotationCommitted(45);
    EXPECT_EQ(page.commits.size(), commits);
    EXPECT_FALSE(page.chromeSuppressed);
}

// Some pages can anchor an item themselves and keep it where it is drawn. The panel then hands
// over the item id and the anchor and makes no commit of its own; with the plain page of the
// fixture it commits the new position itself.
TEST(TextPanelOnADrawnChart, APinIsLeftToThePageThatKeepsTheTextInPlace)
{
    test::AnchoringPage<test::FreeItemPage> page;
    Chart chart;
    chart.items.emplace_back(TextItem("note", ItemPosition::absolute(40, 30), "Hello", Font {"Helvetica", 14}));
    page.live = chart;
    TextItemInspectorPanel panel;
    QWidget window;
    test::showOverPage(panel, page, window, 1100);
    // Set by hand, so the last check proves that the pin click brought the chrome back and did not
    // just find it showing.
    page.chromeSuppressed = true;

    QTest::mouseClick(panel.pinControl(), Qt::LeftButton, {}, QPoint(3, 3)); // top left
    EXPECT_EQ(page.anchored, (std::vector<std::pair<std::string, Anchor>> {{"note", Anchor::topLeft}}));
    EXPECT_TRUE(page.commits.empty()) << "not moved to the corner's inset by the panel";
    // The controls switch to fixed placement although the page recorded no commit, so the panel
    // updates them itself.
    EXPECT_EQ(panel.positionModeSegment()->selectedIndex(), 1);
    EXPECT_FALSE(panel.pinControl()->isAutoMode());
    EXPECT_FALSE(page.chromeSuppressed);
}

TEST_F(TextPanel, APinFixesTheItemAndAutoKeepsTheAnchor)
{
    PositionPinControl* pins = panel.pinControl();
    QTest::mouseClick(pins, Qt::LeftButton, {}, QPoint(3, 3)); // top left
    // One click changes both the pinned flag and the position, and both go into a single undo
    // step.
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, QStringLiteral("Change Anchor"));
    EXPECT_TRUE(note().positionPinned);
    // The old offset of -10, -10 belonged to the bottom right corner. A new corner starts from an
    // inset of 16 on both axes, measured inwards from the top left.
    EXPECT_EQ(note().position, ItemPosition::relative(Anchor::topLeft, 16, 16));
    EXPECT_EQ(panel.positionModeSegment()->selectedIndex(), 1);
    EXPECT_FALSE(pins->isAutoMode());

    // Going back to Auto clears the pinned flag alone. Moving the item as well would make it jump
    // when only the mode was changed.
    panel.positionModeSegment()->segment(0)->click();
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_FALSE(note().positionPinned);
    EXPECT_EQ(note().position, ItemPosition::relative(Anchor::topLeft, 16, 16)) << "the anchor stays";
    panel.positionModeSegment()->segment(0)->click();
    EXPECT_EQ(page.commits.size(), 2u) << "Auto again records nothing";

    // Showing the guides is a setting of the page, so it must not land in the undo history of the
    // chart.
    panel.guidesCheckbox()->checkbox()->click();
    EXPECT_TRUE(page.guides);
    EXPECT_EQ(page.commits.size(), 2u) << "the guides are no edit of the item";
}

TEST_F(TextPanel, AnAxisTitleHidesPlacementAndAnEmptyTextRemovesIt)
{
    panel.showAxisLabel(page.item<AxisItem>("y"));
    // Asks for isHidden and not for a missing isVisible, so the block itself must have been
    // hidden, not merely a parent of it.
    EXPECT_TRUE(panel.positionBlock()->isHidden());
    EXPECT_EQ(panel.textField()->text(), QStringLiteral("Revenue"));
    // The axis was given no label colour of its own, and the well shows the axis text colour.
    EXPECT_EQ(panel.colorWell()->value(), page.item<AxisItem>("y").style.textColor);

    QLineEdit* field = panel.textField()->inputTextField();
    field->setFocus();
    field->selectAll();
    // Everything is selected, so a single Backspace empties the field.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(page.pushes.empty()) << "an emptied title previews nothing";
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, QStringLiteral("Change Axis Label"));
    // An empty title is stored as no label at all, not as an empty string.
    EXPECT_EQ(page.item<AxisItem>("y").label, std::nullopt);

    Q_EMIT panel.colorWell()->colorCommitted(Color::srgb(0, 0, 1));
    // The commit goes to the label colour, not to the text colour which the well showed before, so
    // the title can differ from the rest of the axis text.
    EXPECT_EQ(page.item<AxisItem>("y").style.labelColor, Color::srgb(0, 0, 1));
    Q_EMIT panel.rotationSection()->rotationPreviewed(90);
    // The rotation control is the one the note uses, but the patch names the axis property
    // "labelRotation" instead of "rotation".
    EXPECT_EQ(page.patches.back(), "labelRotation");
    Q_EMIT panel.rotationSection()->rotationCommitted(90);
    EXPECT_EQ(page.commits.back().name, QStringLiteral("Rotate Axis Label"));
    // Placement does nothing for a title.
    QTest::mouseClick(panel.pinControl(), Qt::LeftButton, {}, QPoint(3, 3));
    // The last commit is still the rotation, so the pin click on the hidden control added nothing
    // after it.
    EXPECT_EQ(page.commits.back().name, QStringLiteral("Rotate Axis Label"));
}

} // namespace
} // namespace vorn::panels
