// The labels panel over a fake page: rotation read back into the dial and
// the field, font commits named by what changed, the placement reset that
// records nothing when there is nothing to reset, and the labels removed.

#include "FakePanelPage.h"

#include "VornTrevani/ChartPanelsViews/MarkLabelsInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartPanelsViews/FormatSectionView.h"

#include <QLabel>
#include <QPushButton>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

// Checks that the labels panel turns a bar mark's stored label into control values and turns edits
// back into named commits. The fixture stores one bar whose label has a rotation past a full turn,
// lays the sections out, and then loads the mark into the panel by its id. Tests drive the real
// child widgets and read two things back: the pushes and commits the page recorded, and the stored
// label through label(). The stored mark must be in the page before the panel loads it, so a test
// that changes the mark or the column kinds loads the panel again.
class LabelsPanel : public test::PanelTest<MarkLabelsInspectorPanel, BarMark> {
protected:
    LabelsPanel()
    {
        BarMark bar("bars", ChannelBinding::field("price"));
        MarkLabel label;
        label.text = TextBinding::field("price");
        // Two full turns and 5.4 degrees, a value no control can show as it stands, so a test can
        // tell a normalised reading from the stored one.
        label.rotation = 725.4;
        bar.label = label;
        load(bar);
        showSections(900);
        panel.load("bars");
    }
    // Empty once the labels are removed, so a test may use -> on it only while the mark still has
    // a label.
    const std::optional<MarkLabel>& label() const { return mark().label; }
};

TEST_F(LabelsPanel, LoadsTheLabelRotationNormalised)
{
    const auto sections = panel.sections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0]->title(), "Font");
    EXPECT_EQ(sections[1]->title(), "Rotation");
    EXPECT_EQ(sections[2]->title(), "Position");
    EXPECT_EQ(panel.markId(), std::optional<std::string>("bars"));
    // 725.4 - 720 = 5.4 degrees, and the dial counts tenths, which gives 54. The field shows whole
    // degrees and rounds the same angle to 5.
    EXPECT_EQ(panel.rotationDial()->value(), 54) << "725.4° is 5.4° round, in tenths";
    EXPECT_EQ(panel.rotationInput()->value(), 5);
    EXPECT_EQ(panel.colorWell()->value(), MarkLabelsInspectorPanel::defaultLabelColor);
    EXPECT_EQ(panel.placementButton()->text(), "Automatic Placement");
    // The row titles in their rows' type: Format prominent, Opacity small.
    const auto* format = sections[0]->findChild<QLabel*>(QStringLiteral("LabelFormatTitle"));
    const auto* opacity = sections[0]->findChild<QLabel*>(QStringLiteral("LabelOpacityTitle"));
    ASSERT_TRUE(format && opacity);
    EXPECT_TRUE(format->isVisible()) << "the label's text is a field: its format shows";
    EXPECT_EQ(format->font().pointSizeF(), 12);
    EXPECT_EQ(opacity->font().pointSizeF(), 11);

    // A typed negative angle is brought into the turn before it is stored: -90 + 360 = 270.
    typeAndReturn(panel.rotationInput(), QStringLiteral("-90"));
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Rotate Labels");
    EXPECT_EQ(label()->rotation, 270);
}

TEST_F(LabelsPanel, FontCommitsAreNamedByWhatChanged)
{
    // Typing goes to the inner line edit, since that is the widget which takes key events.
    // Selecting all first makes the digits replace the shown size instead of extending it.
    QLineEdit* size = panel.fontSection()->sizeInput()->inputTextField();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("24"));
    EXPECT_EQ(page.pushes.size(), 2u) << "each keystroke previews the mark";
    QTest::keyClick(size, Qt::Key_Return);
    // Two previews, for "2" and "24", end in a single commit, so undo takes back the whole entry
    // and not one digit.
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Font Size");
    EXPECT_EQ(label()->font.size, 24);
    panel.fontSection()->styleButton(1)->click();
    ASSERT_EQ(page.commits.size(), 2u);
    EXPECT_EQ(page.commits[1].name, "Change Font Style");
    EXPECT_TRUE(label()->font.italic);
}

TEST_F(LabelsPanel, AnUnreadableFontSizePutsTheStoredLabelBack)
{
    QLineEdit* size = panel.fontSection()->sizeInput()->inputTextField();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("5a"));
    // The "5" reads as a size and is previewed; "5a" does not and adds no push. The chart
    // therefore still shows size 5 when Return arrives, which is why the edit has to be undone on
    // screen.
    ASSERT_EQ(page.pushes.size(), 1u);
    EXPECT_TRUE(page.chromeSuppressed);
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_TRUE(page.commits.empty());
    // The second push carries the stored label, replacing the previewed size. Chrome comes back
    // with it, and the field returns to the stored number.
    ASSERT_EQ(page.pushes.size(), 2u) << "the live chart is drawn again";
    EXPECT_EQ(page.pushes.back().items.front().as<BarMark>()->label->font.size, label()->font.size);
    EXPECT_FALSE(page.chromeSuppressed);
    EXPECT_EQ(size->text(), QString::number(label()->font.size));
}

TEST_F(LabelsPanel, ADragStepPreviewsOnlyWhatItsControlEdits)
{
    // A label as a file may hold it: opacity unclamped, rotation past a turn.
    BarMark stored = mark();
    // Both odd values must come through a preview untouched. If a font preview rebuilt the label
    // from all controls, the opacity would be clamped and the rotation would become 5.4.
    stored.label->opacity = 5;
    load(stored);
    panel.load("bars");
    QLineEdit* size = panel.fontSection()->sizeInput()->inputTextField();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("3"));
    ASSERT_EQ(page.pushes.size(), 1u);
    // Refers into the last recorded push, so it is read before anything else is pushed.
    const auto& shown = *page.pushes.back().items.front().as<BarMark>()->label;
    EXPECT_EQ(shown.font.size, 3);
    EXPECT_EQ(shown.opacity, 5) << "the opacity rule did not run";
    EXPECT_EQ(shown.rotation, 725.4) << "the rotation rule did not run";
}

TEST_F(LabelsPanel, TheFormatIsPreviewedOnAValueOfTheColumnsKind)
{
    // The kinds each sample offers: a date column's labels format dates,
    // a text column's only wrap the text, a number's (or an unknown
    // column's) take number formats.
    const std::vector<std::pair<std::optional<DataKind>, QStringList>> cases {
        {DataKind::temporal, {"Automatic", "Date"}},
        {DataKind::categorical, {}},
        {DataKind::numeric, {"Automatic", "Number", "Currency", "Percent", "Unit"}},
        {std::nullopt, {"Automatic", "Number", "Currency", "Percent", "Unit"}},
    };
    for (const auto& [kind, offered] : cases) {
        SCOPED_TRACE(kind ? int(*kind) : -1);
        // Kinds left from the previous pass would hide the unknown-column case, which depends on
        // the page having no entry for "price".
        page.kinds.clear();
        if (kind)
            page.kinds[QStringLiteral("price")] = *kind;
        // The panel is loaded again in each pass so that the format input sees the kind just set.
        panel.load("bars");
        panel.formatInput()->openEditor();
        FormatSectionView* section = panel.formatInput()->openSection();
        ASSERT_TRUE(section);
        QStringList shown;
        // A section may have no kind pop-up. The list then stays empty, which is what the
        // categorical case expects.
        if (QComboBox* kinds = section->kindPopUp())
            for (int index = 0; index < kinds->count(); ++index)
                shown << kinds->itemText(index);
        EXPECT_EQ(shown, offered);
        if (kind == DataKind::categorical) {
            EXPECT_EQ(section->previewLabel()->text(), QStringLiteral("Text"));
        }
        if (!kind) {
            EXPECT_EQ(panel.formatInput()->well()->text(), QStringLiteral("17")) << "the column's largest value";
        }
        panel.formatInput()->popover()->hide();
    }
}

TEST_F(LabelsPanel, AutomaticPlacementOnAnAutomaticLabelRecordsNothingRemoveRecordsOne)
{
    // The fixture's label was never given a placement, so resetting it would store an equal mark;
    // such a step must not reach the undo history.
    panel.placementButton()->click();
    EXPECT_TRUE(page.commits.empty()) << "nothing to reset";
    panel.removeButton()->click();
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Remove Data Labels");
    EXPECT_FALSE(label().has_value());
    // The button stays clickable after the labels are gone, so the panel itself has to notice that
    // there is nothing left to remove.
    panel.removeButton()->click();
    EXPECT_EQ(page.commits.size(), 1u) << "no labels left to remove";
}

} // namespace
} // namespace vorn::panels
