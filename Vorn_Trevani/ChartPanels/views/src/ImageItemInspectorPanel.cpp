/*
 * Builds the controls for one image item and turns what the user does with them into edits of the
 * chart. refresh() records the item's id and fills the controls; the handlers keep no item but
 * look it up again through current(), ask an edit rule for an optional edit and hand that to
 * commit(). Opacity and rotation also send live patches while they move, and that live phase has
 * to end in commit(), with an edit or with an empty one. A replacement picture takes a longer
 * path, from askForPicture() through replaceWith() to a callback that runs when the import
 * answers.
 */
#include "VornTrevani/ChartPanelsViews/ImageItemInspectorPanel.h"

#include "ItemPanelRows.h"
#include "MarkSectionLayout.h"
#include "PlacementRows.h"

#include "VornTrevani/ChartPanels/LabelEditRules.h"

#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QImageReader>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <set>

namespace vorn::panels {

using namespace chart;

namespace {

// The slider works in whole steps, so opacity is the position divided by this: position 37 stands
// for 0.37. Previewing, committing and refreshing must all use the same scale.
constexpr int sliderSteps = 100;

// The index must match the order of the labels given to the Fit row in makeImageSection(), since
// the same numbers come back from the control to imageFitEdit.
int fitSegmentOf(ImageFit fit)
{
    switch (fit) {
    case ImageFit::contain:
        return 0;
    case ImageFit::cover:
        return 1;
    case ImageFit::stretch:
        return 2;
    }
    // Reached only by a value outside the three enumerators, which then shows as Contain.
    return 0;
}

} // namespace

ImageItemInspectorPanel::ImageItemInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

// The set both sorts the patterns and drops duplicates, so a reader that also reports svg adds
// nothing.
QString ImageItemInspectorPanel::pictureFileFilter()
{
    // SVG is kept as it is; every format Qt's reader decodes is taken (and
    // converted to PNG unless the page shows it as it is).
    std::set<QString> patterns {QStringLiteral("*.svg")};
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.insert(QStringLiteral("*.") + QString::fromLatin1(format).toLower());
    // Either spelling brings in the other: a reader that lists only "jpeg" still lets the user
    // pick photo.jpg.
    if (patterns.count(QStringLiteral("*.jpeg")) || patterns.count(QStringLiteral("*.jpg"))) {
        patterns.insert(QStringLiteral("*.jpg"));
        patterns.insert(QStringLiteral("*.jpeg"));
    }
    // A set of *.jpeg, *.jpg and *.svg gives "Images (*.jpeg *.jpg *.svg)", the space-separated
    // form that QFileDialog expects of a name filter.
    QStringList list(patterns.begin(), patterns.end());
    return tr("Images (%1)").arg(list.join(QLatin1Char(' ')));
}

// Runs once, through sections(), which keeps the result. The control members are set by the makers
// called here, so they can't be used before that.
std::vector<inspector::CollapsibleSectionView*> ImageItemInspectorPanel::makeSections()
{
    return {makeImageSection(), makeOpacitySection(), makeCornersSection(), makeRotationSection(),
        makePositionSection()};
}

inspector::CollapsibleSectionView* ImageItemInspectorPanel::makeImageSection()
{
    // The handlers live in the row widgets, and a section that was given a parent is not deleted
    // with the panel. The QPointer turns null when the panel goes, so a late signal does nothing.
    const QPointer<ImageItemInspectorPanel> self(this);
    auto* image = panelSection(tr("Image"), false);
    auto* imageRows = new inspector::InspectorControlsView;
    m_fit = imageRows->addSegmentedRow(tr("Fit"), {tr("Contain"), tr("Cover"), tr("Stretch")}, 0, [self](int segment) {
        if (const ImageItem* item = self ? self->current() : nullptr)
            self->commit(imageFitEdit(*item, segment));
    });
    m_fill = imageRows->addCheckboxRow(tr("Fill Chart"), false, false, [self](bool on) {
        if (const ImageItem* item = self ? self->current() : nullptr)
            self->commit(imageFillChartEdit(*item, on));
    });
    imageRows->addSeparator();
    m_replace = imageRows->addButton(tr("Replace Image\u2026"), [self] {
        if (self)
            self->askForPicture();
    });
    image->setContentView(imageRows);
    return image;
}

inspector::CollapsibleSectionView* ImageItemInspectorPanel::makeOpacitySection()
{
    auto* opacity = panelSection(tr("Opacity"), true);
    auto* opacityRows = new inspector::InspectorControlsView;
    m_opacity = addSliderRow(opacityRows, tr("Opacity"), sliderSteps);
    // Refresh sets the slider with its signals blocked: only the user's moves preview.
    connect(m_opacity, &QSlider::valueChanged, this, [this](int value) {
        // There is no id before the first refresh. The patch carries the opacity alone, so
        // position 40 previews 0.4 without building a whole item.
        if (m_itemId)
            sendLivePatch(PropertyPatch::opacity(*m_itemId, double(value) / sliderSteps));
    });
    // The final value is read from the slider and the item is looked up anew, so the edit is
    // worked out against the chart as it stands when the drag ends.
    connect(m_opacity, &inspector::CommittingSlider::editEnded, this, [this] {
        if (const ImageItem* item = current())
            commit(imageOpacityEdit(*item, double(m_opacity->value()) / sliderSteps));
    });
    // The empty edit makes commit() end the live phase, which pushes the chart again without the
    // preview and refreshes the controls.
    connect(m_opacity, &inspector::CommittingSlider::editAbandoned, this, [this] { commit(std::nullopt); });
    opacity->setContentView(opacityRows);
    return opacity;
}

inspector::CollapsibleSectionView* ImageItemInspectorPanel::makeCornersSection()
{
    const QPointer<ImageItemInspectorPanel> self(this);
    auto* corners = panelSection(tr("Corners"), true);
    auto* cornerRows = new inspector::InspectorControlsView;
    // The range is 0 to 500 with fractions allowed. The row reports only its commit, so typing a
    // radius starts no live phase.
    m_radius = addNumberRow(cornerRows, tr("Radius"), {0, 500, false}, tr("pt"), 0, [self](double value) {
        if (const ImageItem* item = self ? self->current() : nullptr)
            self->commit(imageCornersEdit(*item, value));
    });
    corners->setContentView(cornerRows);
    return corners;
}

inspector::CollapsibleSectionView* ImageItemInspectorPanel::makeRotationSection()
{
    auto* rotation = panelSection(tr("Rotation"), false);
    m_rotation = new RotationSectionView(0);
    // The preview patch does not pass through an edit rule, so the angle is normalized here first.
    connect(m_rotation, &RotationSectionView::rotationPreviewed, this, [this](double degrees) {
        if (m_itemId)
            sendLivePatch(PropertyPatch::rotation(*m_itemId, normalizedRotation(degrees)));
    });
    connect(m_rotation, &RotationSectionView::rotationCommitted, this, [this](double degrees) {
        if (const ImageItem* item = current())
            commit(imageRotationEdit(*item, degrees));
    });
    connect(m_rotation, &RotationSectionView::previewWithdrawn, this, [this] { commit(std::nullopt); });
    setSingleContent(rotation, m_rotation);
    return rotation;
}

inspector::CollapsibleSectionView* ImageItemInspectorPanel::makePositionSection()
{
    const QPointer<ImageItemInspectorPanel> self(this);
    auto* position = panelSection(tr("Position"), false);
    auto* positionRows = new inspector::InspectorControlsView;
    // The shared placement rows know nothing of this panel: they read the item, commit, switch the
    // guides and reach the delegate through these four callbacks. The returned controls are kept
    // because refresh() hands them to showPlacement().
    const PlacementRows placement = addPlacementRows(
        positionRows,
        [self]() -> std::optional<ChartItem> {
            if (const ImageItem* item = self ? self->current() : nullptr)
                return ChartItem(*item);
            return std::nullopt;
        },
        [self](const std::optional<MarkEdit>& edit) {
            if (self)
                self->commit(edit);
        },
        [self](bool on) {
            if (self && self->delegate())
                self->delegate()->setShowsPinGuides(on);
        },
        [self]() -> InspectorPanelDelegate* { return self ? self->delegate() : nullptr; });
    m_positionMode = placement.mode;
    m_pins = placement.pins;
    m_guides = placement.guides;
    position->setContentView(positionRows);
    return position;
}

// An item of another kind is ignored, and the panel keeps the id and values it had.
void ImageItemInspectorPanel::refresh(const ChartItem& item)
{
    const auto* image = item.as<ImageItem>();
    if (!image)
        return;
    // Must come before any control is touched: the first call creates them, and later calls return
    // the same sections.
    sections();
    const ImageItem shown = *image;
    m_itemId = shown.id();
    m_fit->setSelectedIndex(fitSegmentOf(shown.style.fit));
    // Fill is not read from a flag of its own; the box is ticked when the item's size equals the
    // fill size.
    m_fill->checkbox()->setChecked(shown.size == ItemSize::fill());
    {
        const QSignalBlocker quiet(m_opacity);
        // Without the blocker a changed value would emit valueChanged and start a live phase with
        // no user action. Opacity is rounded to the nearest step, so 0.376 shows at 38.
        m_opacity->setValue(int(std::lround(finiteClamped(shown.style.opacity, 0, 1, 1) * sliderSteps)));
    }
    m_radius->setValue(finiteClamped(shown.style.cornerRadius, 0, 500));
    m_rotation->setDegrees(normalizedRotation(shown.rotation));
    showPlacement({m_positionMode, m_pins, m_guides}, ChartItem(shown), shown.position,
        delegate() && delegate()->showsPinGuides());
}

// Points into the live chart's items, so use it at once and don't store it. Null before the first
// refresh, without a delegate or live chart, when the id is gone, or when the item is not an
// image.
const ImageItem* ImageItemInspectorPanel::current() const
{
    if (!m_itemId)
        return nullptr;
    const ChartItem* item = chartItem(*m_itemId);
    return item ? item->as<ImageItem>() : nullptr;
}

// commitItem() closes the live phase itself. Without an edit, an open live phase still has to be
// ended here, or the preview would stay on the chart; outside a live phase nothing happens.
void ImageItemInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else if (m_itemId && isInLivePhase())
        endLivePhase(*m_itemId);
}

void ImageItemInspectorPanel::askForPicture()
{
    QWidget* window = m_replace ? m_replace->window() : nullptr;
    if (!window || !delegate())
        return;
    const QPointer<ImageItemInspectorPanel> self(this);
    // An empty path counts as no choice. The answer may come after the panel has gone, hence the
    // check of self.
    auto answer = [self](const QString& path) {
        if (self && !path.isEmpty())
            self->replaceWith(path);
    };
    // When set, this function asks for the file in place of the dialog and gets the same answer
    // callback.
    if (m_fileQuestion) {
        m_fileQuestion(window, answer);
        return;
    }
    auto* dialog = new QFileDialog(window, tr("Replace Image"));
    dialog->setObjectName(QStringLiteral("ReplaceImageDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(pictureFileFilter());
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once and the choice arrives by signal, so the dialog has to outlive this
    // call and delete itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, answer);
    dialog->open();
}

void ImageItemInspectorPanel::replaceWith(const QString& path)
{
    InspectorPanelDelegate* page = delegate();
    if (!page || !current())
        return;
    // Imports may finish out of order. If replacements 1 and 2 are both running and 1 answers
    // last, its token no longer equals m_newestReplace and its picture is dropped.
    const uint64_t token = ++m_newestReplace;
    // Copied because the panel may show another item by the time the import answers; the picture
    // belongs to the item it was chosen for.
    const std::string itemId = *m_itemId;
    const QPointer<ImageItemInspectorPanel> self(this);
    page->importImage(path, [self, token, itemId](std::optional<InspectorPanelDelegate::ImportedImage> imported) {
        // A later Replace wins; the item is read again as it is now.
        if (!self || token != self->m_newestReplace || !imported)
            return;
        const ChartItem* item = self->chartItem(itemId);
        const ImageItem* image = item ? item->as<ImageItem>() : nullptr;
        if (!image)
            return;
        // Goes straight to commitItem(), since commit() without an edit would act on m_itemId,
        // which may name a different item by now.
        if (const auto edit = imageReplaceEdit(*image, imported->assetId, double(imported->pixelWidth),
                double(imported->pixelHeight)))
            self->commitItem(edit->item, edit->patch, edit->actionName);
    });
}

} // namespace vorn::panels
