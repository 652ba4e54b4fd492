/*
 * Turns edits of chart items, margins, background and theme into previews on the page or commits
 * to the chart. Most methods take the live chart from m_commit, let a free function work out the
 * changed item or chart, and do nothing if either is absent. While a gesture runs, calls with
 * committed false send patches to m_previews; the last call, with committed true, goes through
 * m_outlet.commitChartKeepingRows. Previews leave the live chart as it is, so a gesture that ends
 * where it began has to push the live value again to clear the page.
 */
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartPreviewQueue.h"

#include "ChartSpec/Themes/ChartTheme.h"
#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ChartItemClipboard.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/PlotMargins.h"
#include "VornTrevani/ExplorationViews/ExplorationChartOutlet.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"

#include <ChartSpec/Themes/ChartThemes.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>

#include <algorithm>

namespace vorn {

using namespace chart;

// The outlet is the QObject parent and deletes this object. The commit, preview queue and
// insertion objects are held by reference and must live at least as long as this one.
ExplorationItemEdits::ExplorationItemEdits(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
    ChartPreviewQueue& previews, ExplorationElementInsertion& insertion, Document& document,
    charts::ChartViewCore& chartView)
    : QObject(&outlet)
    , m_outlet(outlet)
    , m_commit(commit)
    , m_previews(previews)
    , m_insertion(insertion)
    , m_document(&document)
    , m_chartView(&chartView)
{
}

const std::string& ExplorationItemEdits::themeId() const
{
    return m_commit.exploration().themeId();
}

// An edit without a value means there is nothing to change. The selection is cleared before the
// commit, and stays cleared if the commit is refused; the new selection waits for success, because
// an item the edit adds may not be on the page earlier.
void ExplorationItemEdits::commitElementEdit(const std::optional<ChartElementEdit>& edit)
{
    if (!edit)
        return;
    if (edit->clearsPageSelection && m_chartView)
        m_chartView->deselect();
    const bool committed = m_outlet.commitChartKeepingRows(edit->chart, edit->actionName);
    if (committed && edit->selectsOnPage && m_chartView)
        m_chartView->selectItem(QString::fromStdString(*edit->selectsOnPage));
}

void ExplorationItemEdits::setElementVisible(const std::string& id, bool visible)
{
    if (const auto& live = m_commit.liveChart())
        commitElementEdit(settingElementVisible(*live, id, visible, m_outlet.theme()));
}

void ExplorationItemEdits::reorderElements(const std::vector<std::string>& frontFirst, const QString& actionName)
{
    if (const auto& live = m_commit.liveChart())
        commitElementEdit(reorderingItems(*live, frontFirst, actionName));
}

// The context menu passes -1 for one place towards the front and +1 for one towards the back.
void ExplorationItemEdits::moveElementInStack(const std::string& id, int step, const QString& actionName)
{
    if (const auto& live = m_commit.liveChart())
        commitElementEdit(movingElementInStack(*live, id, step, actionName));
}

void ExplorationItemEdits::deleteElement(const std::string& id)
{
    if (const auto& live = m_commit.liveChart())
        commitElementEdit(deletingElement(*live, id));
}

void ExplorationItemEdits::duplicateElement(const std::string& id)
{
    if (const auto& live = m_commit.liveChart())
        commitElementEdit(duplicatingElement(*live, id));
}

void ExplorationItemEdits::nudgeElement(const std::string& id, double dx, double dy)
{
    if (const auto& live = m_commit.liveChart())
        commitElementEdit(nudgingElement(*live, id, dx, dy));
}

void ExplorationItemEdits::renameElement(const std::string& id, const QString& text)
{
    if (const auto& live = m_commit.liveChart())
        commitElementEdit(renamingElement(*live, id, text));
}

// Puts the item on the clipboard together with the assets it needs, which payloadForCopy fetches
// through the callback. A document without an asset store yields no asset for any id.
void ExplorationItemEdits::copyElement(const std::string& id)
{
    const auto& live = m_commit.liveChart();
    DocumentAssetStore* assets = m_document ? assetStore(*m_document) : nullptr;
    const auto payload = live ? payloadForCopy(*live, id,
                                    [assets](const std::string& assetId) {
                                        return assets ? assets->asset(assetId) : std::nullopt;
                                    })
                              : std::nullopt;
    if (!payload)
        return;
    QByteArray data;
    try {
        data = payload->encoded();
    } catch (const std::exception&) {
        return; // the clipboard keeps what it holds
    }
    auto* mime = new QMimeData;
    mime->setData(chartItemMimeType, data);
    // The clipboard takes ownership of the mime object, so it is made with new and not touched
    // afterwards. It is built only after encoding has succeeded.
    QGuiApplication::clipboard()->setMimeData(mime);
}

// The item format is looked at before images, here and in pasteElement, so content that carries
// both counts as an item.
bool ExplorationItemEdits::canPasteElement() const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime && !mime->hasFormat(chartItemMimeType) && m_commit.liveChart())
        return ExplorationElementInsertion::holdsImage(*mime);
    return mime && mime->hasFormat(chartItemMimeType);
}

void ExplorationItemEdits::pasteElement()
{
    const auto& live = m_commit.liveChart();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Content that is not in the item format is left to the insertion object, which handles
    // images.
    if (live && mime && !mime->hasFormat(chartItemMimeType)) {
        m_insertion.pasteImage();
        return;
    }
    if (!live || !mime || !mime->hasFormat(chartItemMimeType))
        return;
    auto payload = ChartItemPasteboardPayload::decode(mime->data(chartItemMimeType));
    // The new id keeps the pasted item apart from its source. This comes before the assets are
    // stored, so a payload that cannot be decoded or given a new id leaves the store as it was.
    auto copy = payload ? itemWithNewId(payload->item, copiedItemId(payload->item)) : std::nullopt;
    if (!copy)
        return;
    if (DocumentAssetStore* assets = m_document ? assetStore(*m_document) : nullptr)
        for (const DocumentAsset& asset : payload->assets) {
            // The store may file the asset under another id. If "a" is stored as "b", an image
            // that refers to "a" is pointed at "b", or it would look up the wrong asset.
            const std::string storedId = assets->storeKeepingOthers(asset);
            if (auto* image = copy->as<ImageItem>(); image && image->assetId == asset.id)
                image->assetId = storedId;
        }
    // By now the assets are in the store, so the committed chart refers to images that can already
    // be found.
    commitElementEdit(appendingItem(*live, offsetForCopy(std::move(*copy)), tr("Paste")));
}

bool ExplorationItemEdits::commitItemChange(const ChartItem& item, const QString& actionName)
{
    return commitItemChange(item, std::nullopt, actionName);
}

// Replaces the item with the same id in a copy of the live chart and commits that copy. The item
// must therefore keep its id: one that is not found changes nothing. The result is true only when
// the outlet accepts the chart, so an unchanged item gives false too.
bool ExplorationItemEdits::commitItemChange(const ChartItem& item, const std::optional<PropertyPatch>& patch,
    const QString& actionName, std::optional<ChartAnimation> animation)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return false;
    Chart changed = *live;
    const auto found = std::find_if(changed.items.begin(), changed.items.end(),
        [&item](const ChartItem& candidate) { return candidate.id() == item.id(); });
    // Previews still waiting are dropped first, so that an older step of the gesture is not drawn
    // over the result. This happens even if the item turns out to be missing.
    m_previews.drop();
    if (found == changed.items.end())
        return false;
    if (*found == item) {
        // Nothing to record, but the page may still show a preview (a drag let
        // go where it started): it shows the live item again, or the next
        // gesture would start from the preview's place.
        m_previews.pushPatches({PropertyPatch(item.id(), "item", *found)});
        return false;
    }
    *found = item;
    // The copy also carries the live chart's animation, which belongs to an earlier change. The
    // animation for this one, if any, is passed beside the chart.
    changed.animation.reset();
    return m_outlet.commitChartKeepingRows(changed, actionName, {patch, std::nullopt, animation});
}

// Shows an item on the page without a commit, so there is no step to undo. An id the live chart
// does not hold is ignored.
void ExplorationItemEdits::applyItemLive(const ChartItem& item)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return;
    if (!findItem(*live, item.id()))
        return;
    // The item alone, not the chart: a drag previews one per pointer step.
    m_previews.pushPatches({PropertyPatch(item.id(), "item", item)});
}

// Works on the chart it is given rather than fetching the live one; its callers here pass the live
// chart they worked the edit out from.
void ExplorationItemEdits::commitAnnotation(const AnnotationItem& annotation, const Chart& chart,
    const QString& actionName)
{
    Chart changed = chart;
    ChartItem* found = findItem(changed, annotation.id());
    // A label edited back to its text, or let go where it was, records nothing;
    // the page shows the live annotation again over what the gesture drew.
    if (!found)
        return;
    if (*found == ChartItem(annotation)) {
        // The queue is emptied before the live annotation is pushed; in the other order the drop
        // could discard that patch as well.
        m_previews.drop();
        m_previews.pushPatches({PropertyPatch(annotation.id(), "item", *found)});
        return;
    }
    *found = annotation;
    changed.animation.reset();
    m_outlet.commitChartKeepingRows(changed, actionName);
}

// A commit passes on the whole item along with its patch. A preview sends the patch alone if there
// is one and falls back to the whole item otherwise.
void ExplorationItemEdits::commitOrPreview(const std::optional<ItemEdit>& edit, bool committed)
{
    if (!edit)
        return;
    if (committed)
        commitItemChange(edit->item, edit->patch, edit->actionName);
    else if (edit->patch)
        m_previews.pushPatches({*edit->patch});
    else
        applyItemLive(edit->item);
}

// Combines the view's present size with the live margins, not with margins that are only being
// previewed. Without a view or a chart, a default size or default insets stand in.
PlotFrame ExplorationItemEdits::livePlotFrame() const
{
    const auto& live = m_commit.liveChart();
    const QSizeF size = m_chartView ? m_chartView->size() : QSizeF();
    return plotFrame(size.width(), size.height(), live ? live->margin : EdgeInsets {});
}

// Every call starts from the live chart, which previews do not alter. The position is therefore
// the item's full new position and not a step from the last call, and rounding does not add up
// over a drag.
void ExplorationItemEdits::moveElement(const std::string& id, const ItemPosition& position, bool committed)
{
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(movingElement(*live, id, position), committed);
}

void ExplorationItemEdits::changeCornerRadius(const std::string& id, bool committed, const CornerRadii& radii)
{
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(changingCornerRadius(*live, id, radii), committed);
}

// The plot frame goes along because the new bounds have to be related to the plot as it is drawn
// now.
void ExplorationItemEdits::resizeElement(const std::string& id, bool committed, double x, double y,
    double width, double height)
{
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(resizingElement(*live, id, x, y, width, height, livePlotFrame()), committed);
}

void ExplorationItemEdits::rotateElement(const std::string& id, bool committed, double angle)
{
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(rotatingElement(*live, id, angle), committed);
}

void ExplorationItemEdits::setItemAnchor(const std::string& id, Anchor anchor)
{
    // Measured in the plot as drawn now, so the item stays where it is.
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(reanchoringItem(*live, id, anchor, livePlotFrame()), true);
}

// A single choice rather than a drag, so it commits at once and has no preview.
void ExplorationItemEdits::setItemAnchorPosition(const std::string& id, bool pinned)
{
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(pinningItem(*live, id, pinned), true);
}

// Gives the axis a fixed domain from min to max. There is no narrow patch for this, so a preview
// sends the whole axis item. If axisWithFixedDomain returns nothing, the call ends without a
// preview or a commit.
void ExplorationItemEdits::adjustAxisRange(const std::string& axisId, double min, double max, bool committed)
{
    const auto& live = m_commit.liveChart();
    const auto axis = live ? axisWithFixedDomain(*live, axisId, min, max) : std::nullopt;
    if (!axis)
        return;
    if (committed)
        commitItemChange(*axis, std::nullopt, tr("Adjust Axis Range"));
    else
        applyItemLive(*axis);
}

void ExplorationItemEdits::resizeLegend(const std::string& id, std::optional<double> symbolSize,
    std::optional<double> gradientLength, std::optional<double> gradientThickness, bool committed)
{
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(resizingLegend(*live, id, symbolSize, gradientLength, gradientThickness), committed);
}

// Follows the same path as adjustAxisRange: the whole annotation is previewed while dragging and
// committed at the end. The value is applied to the live annotation each time, so it is absolute.
void ExplorationItemEdits::adjustAnnotation(const std::string& id, const std::string& lineKey, double value,
    bool committed)
{
    const auto& live = m_commit.liveChart();
    const auto annotation = live ? annotationWithAnchorValue(*live, id, lineKey, value) : std::nullopt;
    if (!annotation)
        return;
    if (committed)
        commitItemChange(*annotation, std::nullopt, tr("Adjust Annotation"));
    else
        applyItemLive(*annotation);
}

void ExplorationItemEdits::changeAnnotationLabel(const QString& text, const std::string& annotationId)
{
    const auto& live = m_commit.liveChart();
    const auto edit = live ? changingAnnotationLabel(*live, annotationId, text) : std::nullopt;
    // The cast result is used without a test, which relies on changingAnnotationLabel returning an
    // edit of an annotation item or no edit at all.
    if (edit)
        commitAnnotation(*edit->item.as<AnnotationItem>(), *live, edit->actionName);
}

std::optional<std::string> ExplorationItemEdits::annotationOfLabel(std::string_view elementId) const
{
    const auto& live = m_commit.liveChart();
    // The namespace is needed: inside the class the plain name finds this member function and
    // hides the free one.
    return live ? vorn::annotationOfLabel(*live, elementId) : std::nullopt;
}

// Called with the finished offset, since it commits directly. A label put back where it was ends
// in commitAnnotation's unchanged branch and records nothing.
void ExplorationItemEdits::moveAnnotationLabel(const std::string& annotationId, double offsetX, double offsetY)
{
    const auto& live = m_commit.liveChart();
    const auto edit = live ? movingAnnotationLabel(*live, annotationId, offsetX, offsetY) : std::nullopt;
    if (edit)
        commitAnnotation(*edit->item.as<AnnotationItem>(), *live, edit->actionName);
}

void ExplorationItemEdits::moveDataLabels(const std::string& markId, Anchor anchor, bool inside,
    double offsetX, double offsetY)
{
    // Anchor, side and offsets travel as one placement, so a move across anchors is a single step
    // to undo.
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(movingDataLabels(*live, markId, LabelPlacement {anchor, inside, offsetX, offsetY}), true);
}

void ExplorationItemEdits::moveAxisLabel(const std::string& axisId, double offsetX, double offsetY)
{
    if (const auto& live = m_commit.liveChart())
        commitOrPreview(movingAxisLabel(*live, axisId, offsetX, offsetY), true);
}

// ---------------------------------------------------------------- plot area, background, theme

namespace {

// applyTheme both reads and writes this key. Changing it would bring the question back for users
// who had turned it off.
const char* const suppressReplaceWarningKey = "Charts.Theme.SuppressReplaceWarning";

// Blocks in a modal box until it is answered. Closing the box counts as Cancel, since only the
// replace button gives a yes. The tick is reported even after Cancel, but applyTheme looks at it
// only after a yes.
ExplorationItemEdits::ReplaceStylesAnswer askToReplaceStyles()
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    // A free function has no tr(), so the class's context is spelled out to find the same
    // translations.
    box.setText(QCoreApplication::translate("vorn::ExplorationItemEdits", "Replace existing chart styles?"));
    box.setInformativeText(QCoreApplication::translate("vorn::ExplorationItemEdits",
        "Applying this theme replaces the chart's current colors, fonts, and spacing. You can undo this afterward."));
    QPushButton* replace = box.addButton(
        QCoreApplication::translate("vorn::ExplorationItemEdits", "Replace Styles"), QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("vorn::ExplorationItemEdits", "Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(replace);
    // The box is the parent and frees the checkbox on return, so its state is read while the box
    // still exists.
    auto* dontAsk = new QCheckBox(
        QCoreApplication::translate("vorn::ExplorationItemEdits", "Don\u2019t ask again"), &box);
    box.setCheckBox(dontAsk);
    box.setObjectName(QStringLiteral("ReplaceChartStylesAlert"));
    box.exec();
    return {box.clickedButton() == replace, dontAsk->isChecked()};
}

} // namespace

// Handles both the drag and its end. Insets that leave no plot area are refused in either case;
// otherwise an uncommitted call only previews, and a committed one records a step if the margins
// really changed.
void ExplorationItemEdits::resizePlotArea(bool committed, const EdgeInsets& insets)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return;
    if (!leavesPlotArea(insets, m_chartView ? m_chartView->size() : QSizeF())) {
        // The page drew what it was dragging: it shows the stored margins again.
        m_previews.pushPatches({PropertyPatch(std::string(PropertyPatch::backgroundItemId), "margin", live->margin)});
        return;
    }
    if (!committed) {
        m_previews.pushPatches({PropertyPatch(std::string(PropertyPatch::backgroundItemId), "margin", insets)});
        return;
    }
    if (insets == live->margin) {
        // Let go where it started: nothing to record; the page shows the
        // live margins over the drag's last preview.
        m_previews.drop();
        m_previews.pushPatches({PropertyPatch(std::string(PropertyPatch::backgroundItemId), "margin", live->margin)});
        return;
    }
    Chart changed = *live;
    changed.margin = insets;
    changed.animation.reset();
    if (m_chartView)
        m_chartView->setMargin(insets);
    m_outlet.commitChartKeepingRows(changed, tr("Resize Plot Area"));
}

// Sets margins in one go, with no preview. It returns false without a chart, when the insets would
// leave no plot area, or when the outlet refuses the commit, so the caller can tell that the
// values were not taken.
bool ExplorationItemEdits::setPlotMargins(const EdgeInsets& insets)
{
    const auto& live = m_commit.liveChart();
    if (!live || !leavesPlotArea(insets, m_chartView ? m_chartView->size() : QSizeF()))
        return false;
    Chart changed = *live;
    changed.margin = insets;
    changed.animation.reset();
    if (m_chartView)
        m_chartView->setMargin(insets);
    return m_outlet.commitChartKeepingRows(changed, tr("Change Plot Margins"));
}

void ExplorationItemEdits::resetPlotArea()
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return;
    Chart changed = *live;
    // defaultPlotMargin takes no theme, so this reset does not bring back the margins that
    // applyTheme set from a theme.
    changed.margin = defaultPlotMargin();
    changed.animation.reset();
    if (m_chartView)
        m_chartView->setMargin(changed.margin);
    m_outlet.commitChartKeepingRows(changed, tr("Reset Plot Area"));
}

// A color without a value is compared and stored like any other, which removes the chart's own
// background. The result is false when nothing was committed, including when the color is already
// in place.
bool ExplorationItemEdits::setChartBackground(const std::optional<Color>& color, const QString& actionName)
{
    const auto& live = m_commit.liveChart();
    // The background it already has is no step to undo.
    if (!live || live->background == color)
        return false;
    Chart changed = *live;
    changed.background = color;
    changed.animation.reset();
    return m_outlet.commitChartKeepingRows(changed, actionName, {PropertyPatch::background(color), std::nullopt, std::nullopt});
}

// Returns true when the theme is in place at the end, also if it already was, and false when the
// user declines or the chart is refused. Restyling, margin, background and theme id change
// together or are put back together.
bool ExplorationItemEdits::applyTheme(const std::string& themeId)
{
    DataChart& exploration = m_commit.exploration();
    if (themeId == exploration.themeId())
        return true;
    const auto& live = m_commit.liveChart();
    // With no items there are no styles to lose, so neither a question nor an undo step is needed.
    // No commit follows to refresh the views, which is why the signal is sent.
    if (!live || live->items.empty()) {
        exploration.setThemeId(themeId);
        QSettings().setValue(QString::fromLatin1(DataChart::lastAppliedThemeKey), QString::fromStdString(themeId));
        emit themeChangedWithoutCommit();
        return true;
    }
    if (!QSettings().value(suppressReplaceWarningKey, false).toBool()) {
        // A question set from outside replaces the message box, so the method can run without a
        // modal dialog.
        const ReplaceStylesAnswer answer = m_replaceStylesQuestion ? m_replaceStylesQuestion() : askToReplaceStyles();
        if (!answer.replace)
            return false;
        // The tick is stored only after a yes. Kept after Cancel, it would make the next theme
        // replace the styles without asking.
        if (answer.dontAskAgain)
            QSettings().setValue(suppressReplaceWarningKey, true);
    }
    const ChartTheme theme = ChartThemeRegistry::theme(themeId);
    Chart themed = *live;
    for (ChartItem& item : themed.items) {
        // The item with the id "chart-title" gets the theme's title style, and other text is
        // styled like the remaining items. The themed copy is complete before it is assigned, so
        // the pointer into the old item is not used after the overwrite.
        if (const auto* title = item.as<TextItem>(); title && title->id() == "chart-title")
            item = theme.themedTitle(*title);
        else
            item = theme.themedItem(item);
    }
    themed.margin = theme.margin;
    themed.background = theme.background;
    themed.animation.reset();
    // The registry's id for an unknown one: what the chart is styled with.
    std::string applied = std::string(ChartThemeRegistry::defaultProvider().themeId);
    // A registered id is kept and brings its display name. For an unknown one the loop finds no
    // match, so the default provider's id stays in applied and the name comes from the theme
    // itself.
    QString name;
    for (const ChartThemeProvider& provider : ChartThemeRegistry::all())
        if (provider.themeId == themeId) {
            applied = themeId;
            name = QString::fromUtf8(provider.displayName.data(), qsizetype(provider.displayName.size()));
        }
    if (name.isEmpty())
        name = QString::fromStdString(theme.name);
    const std::string previous = exploration.themeId();
    // Holds a value only if there is a chart view. The view gets the new margin before the commit,
    // so the old one is needed to put it back after a refusal.
    std::optional<EdgeInsets> previousMargin;
    if (m_chartView) {
        previousMargin = m_chartView->margin();
        m_chartView->setMargin(theme.margin);
    }
    // One step: undo restyles the chart back and puts the theme id back. The
    // id is in place while the chart is committed (the inspector, refreshed
    // by the commit, shows it) but its undo is registered only once the
    // chart is in: a refused chart leaves no step of its own, named or not.
    ObservableUndoManager* undo = ObservableUndoManager::forScope(&m_commit.exploration());
    // Joins the chart's undo step and the theme id's into one. There must be no return between
    // here and endUndoGrouping, or the group would stay open.
    if (undo)
        undo->beginUndoGrouping();
    exploration.setThemeId(applied);
    const bool committed = m_outlet.commitChartKeepingRows(themed, tr("Apply Theme: %1").arg(name));
    if (committed) {
        // The id is already set; this call is made for the undo step that it registers.
        setThemeId(applied, previous);
        // New charts start in the theme applied last.
        QSettings().setValue(QString::fromLatin1(DataChart::lastAppliedThemeKey), QString::fromStdString(applied));
    } else {
        exploration.setThemeId(previous);
    }
    if (undo)
        undo->endUndoGrouping();
    if (!committed && m_chartView && previousMargin)
        m_chartView->setMargin(*previousMargin);
    return committed;
}

// Sets the id and registers the swapped call as its undo. After a change from "a" to "b", undo
// runs setThemeId("a", "b"), which in turn registers setThemeId("b", "a") for redo.
void ExplorationItemEdits::setThemeId(const std::string& id, const std::string& previous)
{
    m_commit.exploration().setThemeId(id);
    if (ObservableUndoManager* undo = ObservableUndoManager::forScope(&m_commit.exploration()))
        undo->registerUndo(this, [this, previous, id] { setThemeId(previous, id); });
}


} // namespace vorn
