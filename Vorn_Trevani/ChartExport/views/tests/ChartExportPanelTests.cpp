// The export panel as a person uses it (offscreen): typed sizes, the unit
// and format pop-ups, the scale, transparency under JPEG, the preset picker
// opened once and choosing, the refusal of images too large to make; and
// the thumbnail's drag carrying the export at its size.

#include "VornTrevani/ChartExport/ChartExportOptions.h"
#include "VornTrevani/ChartExportViews/ChartExportOptionsPanel.h"
#include "VornTrevani/ChartExportViews/ChartExportPresetPicker.h"
#include "VornTrevani/ChartExportViews/ChartExportThumbnailView.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Selecting everything first makes the typed text replace the old value instead of adding to it,
// and Return then commits it.
void typeInto(inspector::NumberInputView* input, const QString& text)
{
    QLineEdit* field = input->inputTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Setting the index in code does not emit activated, which Qt keeps for a choice made by the user,
// so the helper emits it by hand.
void choosePopUp(QComboBox* popUp, int index)
{
    popUp->setCurrentIndex(index);
    emit popUp->activated(index);
}

TEST(ChartExportOptionsPanel, ShowsTheSettingsAndAppliesWhatIsTyped)
{
    ChartExportOptionsPanel panel(ChartExportSettings {});
    panel.resize(260, 700);
    panel.show();
    QSignalSpy changed(&panel.options(), &ChartExportOptions::settingsChanged);
    EXPECT_EQ(panel.widthInput()->inputTextField()->text(), QStringLiteral("1280"));
    EXPECT_EQ(panel.heightInput()->inputTextField()->text(), QStringLiteral("720"));
    EXPECT_EQ(panel.widthInput()->suffixLabel()->text(), QStringLiteral("pt"));
    EXPECT_EQ(panel.presetButton()->presetName(), QStringLiteral("PowerPoint"));
    EXPECT_EQ(panel.presetButton()->subtitle(), QStringLiteral("1,280 \u00D7 720 pt"));
    // The third segment, index 2, stands for a scale of 3: 1280 × 3 = 3840 and 720 × 3 = 2160.
    EXPECT_EQ(panel.outputLabel()->text(), QStringLiteral("3840 \u00D7 2160 px"));
    EXPECT_EQ(panel.scaleControl()->selectedIndex(), 2);

    choosePopUp(panel.unitPopUp(), 1);
    EXPECT_EQ(panel.settings().unit, ChartExportUnit::inches);
    EXPECT_EQ(panel.widthInput()->suffixLabel()->text(), QStringLiteral("in"));
    // An inch is 72 points: 1280 / 72 is 17.78 after rounding, and 720 / 72 is 10.
    EXPECT_EQ(panel.presetButton()->subtitle(), QStringLiteral("17.78 \u00D7 10 in"));
    typeInto(panel.widthInput(), QStringLiteral("10"));
    // The settings stay in points whatever unit is shown, so 10 inches typed are stored as 10 × 72
    // = 720.
    EXPECT_DOUBLE_EQ(panel.settings().width, 720);

    choosePopUp(panel.unitPopUp(), 0);
    panel.aspectLockInput()->checkbox()->click();
    EXPECT_TRUE(panel.options().isAspectLocked());
    // The width typed above left the paper at 720 × 720; this brings back 16:9 for the locked
    // resize that follows.
    panel.options().applySize(1280, 720);
    typeInto(panel.widthInput(), QStringLiteral("60"));
    EXPECT_DOUBLE_EQ(panel.settings().width, 60);
    // The ratio alone would give 60 × 720 / 1280 = 33.75, so the expected 50 shows that a smallest
    // side wins over the locked ratio.
    EXPECT_DOUBLE_EQ(panel.settings().height, 50);
    EXPECT_EQ(panel.presetButton()->presetName(), QStringLiteral("Custom"));

    // The count is taken here because the edits above have already emitted the signal; only the
    // rejected text is measured.
    const int before = changed.count();
    typeInto(panel.heightInput(), QStringLiteral("1,920"));
    EXPECT_DOUBLE_EQ(panel.settings().height, 50) << "text that is no number changes nothing";
    // The field puts back the stored value, so the rejected text does not stay on show beside a
    // setting it does not match.
    EXPECT_EQ(panel.heightInput()->inputTextField()->text(), QStringLiteral("50"));
    EXPECT_EQ(changed.count(), before);

    panel.scaleControl()->segment(0)->click();
    EXPECT_EQ(panel.settings().scale, 1);
    EXPECT_EQ(panel.outputLabel()->text(), QStringLiteral("60 \u00D7 50 px"));
}

TEST(ChartExportOptionsPanel, JpegGreysOutTransparencyAndTooLargeAnImageRefusesExport)
{
    ChartExportSettings start;
    start.isTransparent = true;
    ChartExportOptionsPanel panel(start);
    panel.show();
    QCheckBox* transparent = panel.transparentInput()->checkbox();
    EXPECT_TRUE(transparent->isChecked());
    // Index 1 is JPEG, which has no alpha channel: the box is both disabled and cleared while it
    // is chosen, and index 0, PNG, brings it back.
    choosePopUp(panel.formatPopUp(), 1);
    EXPECT_FALSE(transparent->isEnabled());
    EXPECT_FALSE(transparent->isChecked());
    choosePopUp(panel.formatPopUp(), 0);
    EXPECT_TRUE(transparent->isEnabled());
    EXPECT_TRUE(transparent->isChecked()) << "the earlier choice comes back";

    QSignalSpy exportRequested(&panel, &ChartExportOptionsPanel::exportRequested);
    panel.exportButton()->click();
    EXPECT_EQ(exportRequested.count(), 1);
    // At the default scale of 3 this asks for 30000 × 30000 pixels, 900 million in all. At a scale
    // of 1, chosen below, it is 100 million, which is accepted.
    panel.options().applySize(10000, 10000);
    EXPECT_FALSE(panel.exportButton()->isEnabled());
    EXPECT_TRUE(panel.outputLabel()->text().contains(QStringLiteral("too large")));
    // The thumbnail has to give the same reason as the panel, since its drag is another way to
    // export.
    EXPECT_TRUE(panel.thumbnailView()->toolTip().contains(QStringLiteral("too large")));
    panel.scaleControl()->segment(0)->click();
    EXPECT_TRUE(panel.exportButton()->isEnabled()) << "10000 × 10000 px at 1× can be made";
}

TEST(ChartExportPresetPicker, OpensOnceAndAppliesTheChosenPreset)
{
    ChartExportOptionsPanel panel(ChartExportSettings {});
    panel.show();
    QTest::mouseClick(panel.presetButton(), Qt::LeftButton);
    ChartExportPresetPopup* popup = panel.presetPopup();
    ASSERT_TRUE(popup);
    // The signal is emitted directly, so a second request reaches the panel while the first picker
    // is still open.
    emit panel.presetButton()->clicked();
    EXPECT_EQ(panel.presetPopup(), popup) << "no second picker";
    EXPECT_EQ(popup->categoryList()->currentIndex().row(), 0);
    // The picker opens on the preset that matches the current settings, here the default 1280 ×
    // 720.
    EXPECT_EQ(popup->presetList()->currentIndex().data().toString(), QStringLiteral("PowerPoint"));
    // Category rows are 26 px, preset rows 44 px, as the user sees them.
    const QAbstractItemModel* categories = popup->categoryList()->model();
    for (int row = 0; row < categories->rowCount(); ++row)
        EXPECT_EQ(popup->categoryList()->visualRect(categories->index(row, 0)).height(), 26) << row;
    EXPECT_EQ(popup->presetList()->visualRect(popup->presetList()->model()->index(0, 0)).height(), 44);
    // The category list is 130 wide: each category's title shows whole in it.
    EXPECT_EQ(popup->categoryList()->width(), 130);
    QStringList titles;
    for (int row = 0; row < categories->rowCount(); ++row)
        titles << categories->index(row, 0).data().toString();
    // The titles in the model are compared with the text actually painted, so a title shortened to
    // fit the column would fail here.
    EXPECT_EQ(test::paintedTexts(*popup->categoryList()->viewport()), titles);

    // Moving to another category only refills the preset list; the settings change when a row of
    // that list becomes current, as the next steps check.
    popup->categoryList()->setCurrentIndex(popup->categoryList()->model()->index(2, 0));
    EXPECT_EQ(popup->presetList()->model()->rowCount(), 4);
    EXPECT_EQ(panel.settings().width, 1280) << "a category chooses nothing";
    popup->presetList()->setCurrentIndex(popup->presetList()->model()->index(1, 0));
    EXPECT_EQ(panel.settings().width, 595);
    EXPECT_EQ(panel.settings().height, 842);
    EXPECT_EQ(panel.presetButton()->presetName(), QStringLiteral("A4 Portrait"));
    EXPECT_TRUE(popup->isVisible()) << "the picker stays open";
    popup->close();
    // One turn of the event loop lets the closing finish before the panel is asked for its picker.
    // The popup pointer is not used after this.
    QTest::qWait(0);
    EXPECT_FALSE(panel.presetPopup());

    panel.presetButton()->setEnabled(false);
    QTest::mouseClick(panel.presetButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.presetPopup()) << "a disabled button opens nothing";
}

// The panel read and keyed as a person meets it: human names, no key bound
// twice or kept by the desktop; the preset picker closes on Escape from its
// lists without choosing.
TEST(ChartExportOptionsPanel, IsWalkedAndThePresetPickerClosesOnEscape)
{
    ChartExportOptionsPanel panel(ChartExportSettings {});
    panel.show();
    // These walks return what they find wrong, so an empty list is a pass and a failure prints the
    // offending entries.
    EXPECT_EQ(test::controlsWithoutHumanNames({&panel}), QStringList());
    EXPECT_EQ(test::shortcutsBoundTwice(&panel), QStringList());
    EXPECT_EQ(test::shortcutsTheDesktopKeeps(&panel), QStringList());

    panel.presetButton()->setFocus();
    QTest::keyClick(panel.presetButton(), Qt::Key_Space);
    ChartExportPresetPopup* popup = panel.presetPopup();
    ASSERT_TRUE(popup) << "Space on the preset button opens the picker";
    EXPECT_EQ(test::controlsWithoutHumanNames({popup}), QStringList());
    // Focus goes to a list inside the picker, so Escape is tried from where a person choosing a
    // preset would press it. The helper returns an empty string when the popup has closed.
    popup->presetList()->setFocus();
    EXPECT_EQ(test::escapeLeavesOpen(popup), QString());
    EXPECT_EQ(panel.presetButton()->presetName(), QStringLiteral("PowerPoint")) << "Escape chooses nothing";
}

TEST(ChartExportThumbnailView, FitsItsImageAndDragsTheExportAtItsSize)
{
    ChartExportThumbnailView view;
    view.resize(236, 120);
    // No source is set yet, so the name is the fixed fallback, and without an image there is no
    // rectangle either.
    EXPECT_EQ(view.fileName(), QStringLiteral("Chart.png"));
    EXPECT_FALSE(view.imageRect());
    QImage small(480, 270, QImage::Format_ARGB32);
    small.fill(Qt::red);
    view.setImage(small);
    ASSERT_TRUE(view.imageRect());
    // The 8-point margins leave 220 × 104 of the 236 × 120 view. Height is the tighter limit, 104
    // / 270 against 220 / 480, so the picture fills the full 104 and is centred at 236 / 2 = 118.
    EXPECT_NEAR(view.imageRect()->height(), 104, 1e-9);
    EXPECT_NEAR(view.imageRect()->center().x(), 118, 1e-9);
    QImage tiny(40, 20, QImage::Format_ARGB32);
    tiny.fill(Qt::red);
    view.setImage(tiny);
    // Both ratios are above 5 here, so the cap of 1 decides and the picture keeps its own 40 × 20.
    EXPECT_EQ(view.imageRect()->size(), QSizeF(40, 20)) << "never enlarged";

    // 100 × 50 points at a scale of 2 make an export of 200 × 100 pixels. JPEG together with
    // transparency is chosen so that the PNG data and the file must differ.
    ChartExportSettings settings {100, 50, ChartExportUnit::points, ChartExportFormat::jpeg, 2, true};
    QSize asked;
    std::function<void(QImage)> pending;
    ChartExportThumbnailView::Source source;
    source.settings = [&] { return settings; };
    source.chartName = [] { return QStringLiteral("Sales/Q1"); };
    source.capture = [&](QSize pixels, std::function<void(QImage)> done) {
        asked = pixels;
        // Keeping the callback instead of calling it lets the test decide when the capture
        // finishes and look at the view while it waits.
        pending = std::move(done);
    };
    source.paperColor = [] { return QColor(Qt::white); };
    view.setSource(source);
    // The slash in the chart's name becomes a hyphen, as it would otherwise split the file's path,
    // and the extension follows the format.
    EXPECT_EQ(view.fileName(), QStringLiteral("Sales-Q1.jpeg"));
    std::unique_ptr<QMimeData> dragged;
    // The starter stands in for the system drag, whose exec would wait for a drop, and the unique
    // pointer takes over the data.
    view.setDragStarter([&](QMimeData* data) { dragged.reset(data); });

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(118, 60));
    EXPECT_TRUE(view.isPreparingDrag());
    EXPECT_EQ(asked, QSize(200, 100)) << "the full-size render starts on the press";
    EXPECT_FALSE(dragged) << "no drag before the export is ready";
    // The picture is delivered at twice the asked size, so the 200 × 100 results below prove that
    // it is scaled to the settings and not passed through.
    QImage full(400, 200, QImage::Format_ARGB32);
    full.fill(Qt::transparent);
    pending(full);
    ASSERT_TRUE(dragged);
    QImage png;
    ASSERT_TRUE(png.loadFromData(dragged->data(QStringLiteral("image/png")), "png"));
    EXPECT_EQ(png.size(), QSize(200, 100));
    EXPECT_EQ(png.pixelColor(0, 0).alpha(), 0) << "the PNG keeps the transparency";
    ASSERT_EQ(dragged->urls().size(), 1);
    const QString file = dragged->urls().first().toLocalFile();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/Sales-Q1.jpeg"))) << file.toStdString();
    QImage jpeg;
    ASSERT_TRUE(jpeg.load(file, "jpeg"));
    EXPECT_EQ(jpeg.size(), QSize(200, 100));
    // The captured picture is wholly transparent, so white here can only come from the paper
    // colour the source gives.
    EXPECT_EQ(jpeg.pixelColor(0, 0), QColor(Qt::white)) << "JPEG is filled with the paper";
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(118, 60));

    // Let go before the export is ready: nothing is dragged.
    dragged.reset();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(118, 60));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(118, 60));
    // This is the callback of the second press. It arrives after the release has cleared the
    // preparing state, so captured() returns before it encodes anything.
    pending(full);
    EXPECT_FALSE(dragged);

    view.setDragRefusal(QStringLiteral("too large"));
    // A default QSize is invalid, so it stays invalid unless the capture is called and stores a
    // size; that shows the refusal stops the press before any rendering is asked for.
    asked = {};
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(118, 60));
    EXPECT_FALSE(asked.isValid()) << "a refused export is not dragged";
}

} // namespace
} // namespace vorn
