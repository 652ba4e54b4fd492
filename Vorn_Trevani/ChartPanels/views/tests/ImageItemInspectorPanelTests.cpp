// The image panel over a fake page: what each control sends, Fill Chart's
// size and layer, the pin picker, and Replace Image: the newest file wins,
// a file that is no picture changes nothing, the item's box stays.

#include "FreeItemPage.h"

#include "VornTrevani/ChartPanelsViews/ImageItemInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

// The fixture runs a full loop: a control acts on the panel, the panel sends a commit to the page,
// and the page's reload hands the stored item back to the panel. Expectations on a control after a
// commit therefore show what was stored, not what was clicked.
class ImagePanel : public ::testing::Test {
protected:
    ImagePanel()
    {
        Chart chart;
        // The 1200 by 600 picture has a 2:1 ratio, which the 240 by 120 box expected after Fill
        // Chart is switched off keeps.
        ImageItem picture("picture", ItemPosition::absolute(20, 20), "first", 1200, 600);
        picture.size = ItemSize::fill();
        picture.zIndex = -10;
        // A negative angle exercises the wrap into a full turn: −30 + 360 = 330.
        picture.rotation = -30;
        chart.items.emplace_back(picture);
        page.live = chart;
        // front() needs a non-empty list, so a test that clears the items must not cause a reload
        // afterwards.
        page.reload = [this] { panel.refresh(page.live->items.front()); };
        panel.setDelegate(&page);
        auto* layout = new QVBoxLayout(&window);
        for (auto* section : panel.sections())
            layout->addWidget(section);
        window.resize(280, 1100);
        window.show();
        // Nothing has been committed yet, so no reload has run; without this call the panel would
        // have no item to show.
        panel.refresh(page.live->items.front());
    }
    const ImageItem& picture() const { return page.item<ImageItem>("picture"); }

    // Members are destroyed in reverse order: the window first, then the panel, the page last. The
    // panel's delegate pointer thus stays valid for as long as the panel exists.
    test::FreeItemPage page;
    ImageItemInspectorPanel panel;
    QWidget window;
};

TEST_F(ImagePanel, ShowsTheItemAndFillChartOffGivesAFixedCentredBox)
{
    std::vector<QString> titles;
    for (auto* section : panel.sections())
        titles.push_back(section->title());
    EXPECT_EQ(titles, (std::vector<QString> {"Image", "Opacity", "Corners", "Rotation", "Position"}));
    EXPECT_TRUE(panel.fillChartCheckbox()->checkbox()->isChecked());
    EXPECT_DOUBLE_EQ(panel.rotationSection()->degrees(), 330) << "−30 shows as 330";
    EXPECT_EQ(panel.pinControl()->pinAxes(), (PinAxes {1, 1}));
    EXPECT_EQ(panel.replaceButton()->text(), QStringLiteral("Replace Image\u2026"));

    panel.fillChartCheckbox()->checkbox()->click();
    // One click changes size, position and layer, yet it has to arrive as a single undo step.
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, QStringLiteral("Change Image Size"));
    EXPECT_EQ(picture().size, ItemSize::fixed(240, 120));
    EXPECT_EQ(picture().position, ItemPosition::relative(Anchor::center, 0, 0));
    EXPECT_EQ(picture().zIndex, 105);
    // The commit's reload set this state from the stored fixed size.
    EXPECT_FALSE(panel.fillChartCheckbox()->checkbox()->isChecked());
}

TEST_F(ImagePanel, EachControlPreviewsThenCommitsOneNamedStep)
{
    panel.fitSegment()->segment(1)->click();
    EXPECT_EQ(page.commits.back().name, QStringLiteral("Change Image Fit"));
    // The patch travels with the commit here. The exact list of patches checked after the slider
    // step holds just "opacity", so the fit change added no preview of its own.
    EXPECT_TRUE(page.commits.back().hasPatch);
    EXPECT_EQ(picture().style.fit, ImageFit::cover);

    QSlider* slider = panel.opacitySlider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(page.patches, (std::vector<std::string> {"opacity"}));
    EXPECT_EQ(page.commits.back().name, QStringLiteral("Change Opacity"));
    // The expected value comes from the slider itself, so the test does not depend on how far Page
    // Down moves it: a slider at 90 means 0.9.
    EXPECT_NEAR(picture().style.opacity, double(slider->value()) / 100, 1e-9);

    QLineEdit* radius = panel.cornerRadiusInput()->inputTextField();
    radius->setFocus();
    // Selecting the old text makes the typed 12 replace it instead of being inserted into it.
    radius->selectAll();
    QTest::keyClicks(radius, QStringLiteral("12"));
    // The count is taken after the typing, so the comparison below measures what Return alone
    // adds.
    const size_t beforeReturn = page.commits.size();
    QTest::keyClick(radius, Qt::Key_Return);
    ASSERT_EQ(page.commits.size(), beforeReturn + 1);
    EXPECT_EQ(page.commits.back().name, QStringLiteral("Change Corners"));
    EXPECT_EQ(picture().style.cornerRadius, 12);

    // Patches from the earlier controls are dropped so that the exact comparison sees the two
    // rotation previews and nothing else.
    page.patches.clear();
    Q_EMIT panel.rotationSection()->rotationPreviewed(10);
    Q_EMIT panel.rotationSection()->rotationPreviewed(20);
    EXPECT_EQ(page.patches, (std::vector<std::string> {"rotation", "rotation"}));
    const size_t beforeTurn = page.commits.size();
    Q_EMIT panel.rotationSection()->rotationCommitted(20);
    ASSERT_EQ(page.commits.size(), beforeTurn + 1);
    EXPECT_EQ(page.commits.back().name, QStringLiteral("Rotate Image"));

    // Three pixels in from the right and top edges hits the top right pin. The stored offset
    // points inward from that corner: −16 goes left, 16 goes down.
    QTest::mouseClick(panel.pinControl(), Qt::LeftButton, {}, QPoint(panel.pinControl()->width() - 3, 3));
    EXPECT_EQ(page.commits.back().name, QStringLiteral("Change Anchor"));
    EXPECT_EQ(picture().position, ItemPosition::relative(Anchor::topRight, -16, 16));
    // The pin pick also moves the mode segment to its second choice and ends auto mode, although
    // neither was touched directly.
    EXPECT_EQ(panel.positionModeSegment()->selectedIndex(), 1);
    EXPECT_FALSE(panel.pinControl()->isAutoMode());

    panel.guidesCheckbox()->checkbox()->click();
    EXPECT_TRUE(page.guides);
}

TEST_F(ImagePanel, TheNewestReplacementWinsAndKeepsTheBox)
{
    panel.replaceWith(QStringLiteral("/pictures/old.png"));
    panel.replaceWith(QStringLiteral("/pictures/new.png"));
    // The fake page keeps each request with its callback, which lets the test answer them in
    // whatever order it needs.
    ASSERT_EQ(page.imports.size(), 2u);
    EXPECT_EQ(page.imports[1].path, QStringLiteral("/pictures/new.png"));

    // The older file is ready last: it is dropped.
    page.imports[1].done(InspectorPanelDelegate::ImportedImage {"new", 800, 400});
    page.imports[0].done(InspectorPanelDelegate::ImportedImage {"old", 10, 10});
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, QStringLiteral("Replace Image"));
    EXPECT_EQ(picture().assetId, "new");
    EXPECT_EQ(picture().naturalWidth, 800);
    EXPECT_EQ(picture().naturalHeight, 400);
    EXPECT_EQ(picture().size, ItemSize::fill()) << "the box stays";

    // A file that is no picture: nothing changes.
    panel.replaceWith(QStringLiteral("/notes.txt"));
    // An empty optional stands for a file that gave no picture. The commit count stays at the 1
    // left by new.png.
    page.imports.back().done(std::nullopt);
    EXPECT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(picture().assetId, "new");

    // The item went before its picture came: nothing either.
    panel.replaceWith(QStringLiteral("/pictures/late.png"));
    // The item disappears between request and answer, so the panel has to look for it again when
    // the callback runs.
    page.live->items.clear();
    page.imports.back().done(InspectorPanelDelegate::ImportedImage {"late", 5, 5});
    EXPECT_EQ(page.commits.size(), 1u);
}

TEST_F(ImagePanel, TheDialogOffersThePictureTypesTheReaderTakes)
{
    const QString filter = ImageItemInspectorPanel::pictureFileFilter();
    // "*.jpg" is not a part of "*.jpeg", so each pattern needs its own entry in the filter.
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.svg", "*.gif"})
        EXPECT_TRUE(filter.contains(QLatin1String(pattern))) << pattern << " in " << filter.toStdString();

    QString asked;
    // This replaces the file dialog and answers at once, so the click below runs through to the
    // import without a dialog waiting for input.
    panel.setFileQuestion([&asked](QWidget* window, std::function<void(const QString&)> answer) {
        // A null window gives an empty name, which then fails the comparison below instead of
        // crashing here.
        asked = window ? window->objectName() : QString();
        answer(QStringLiteral("/pictures/chosen.png"));
    });
    window.setObjectName(QStringLiteral("inspector-window"));
    panel.replaceButton()->click();
    EXPECT_EQ(asked, QStringLiteral("inspector-window")) << "asked over the panel's window";
    ASSERT_EQ(page.imports.size(), 1u);
    EXPECT_EQ(page.imports[0].path, QStringLiteral("/pictures/chosen.png"));
}

} // namespace
} // namespace vorn::panels
