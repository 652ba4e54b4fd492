/*
 * Edits the fill, opacity, border and corner radii of a rect item. refresh remembers the item's id
 * and loads the controls; their callbacks later look the item up again through current() and build
 * an edit from it. Changes in progress go out as live patches or previewed items, and finished
 * ones go to commit. An empty edit passed to commit closes a live phase that is still open.
 */
#include "VornTrevani/ChartPanelsViews/RectItemInspectorPanel.h"

#include "ItemPanelRows.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/Controls/SystemColors.h"

#include <cmath>

namespace vorn::panels {

using namespace chart;

namespace {

// Slider positions per full opacity: position 35 stands for 0.35, and refresh multiplies by the
// same number to get back.
constexpr int sliderSteps = 100;

} // namespace

RectItemInspectorPanel::RectItemInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

std::vector<inspector::CollapsibleSectionView*> RectItemInspectorPanel::makeSections()
{
    const QPointer<RectItemInspectorPanel> self(this);

    auto* fills = panelSection(tr("Fills"), false);
    auto* fillRows = new inspector::InspectorControlsView;
    // Solid black is only a starting value. The fill's callbacks are attached by configure in
    // refresh, not here.
    m_fill = new inspector::FillSectionView(inspector::FillValue::solid(Color::srgb(0, 0, 0)), fillRows);
    fillRows->layout()->addWidget(m_fill);
    fills->setContentView(fillRows);

    auto* opacity = panelSection(tr("Opacity"), true);
    auto* opacityRows = new inspector::InspectorControlsView;
    m_opacity = addSliderRow(opacityRows, tr("Opacity"), sliderSteps);
    // Refresh sets the slider with its signals blocked: only the user's moves preview.
    connect(m_opacity, &QSlider::valueChanged, this, [this](int value) {
        // The cast matters, since 35 / 100 in integers would be 0. Before an item has been loaded
        // there is no id to patch, and the move is ignored.
        if (m_itemId)
            sendLivePatch(PropertyPatch::opacity(*m_itemId, double(value) / sliderSteps));
    });
    connect(m_opacity, &inspector::CommittingSlider::editEnded, this, [this] {
        if (const RectItem* rect = current())
            commit(rectOpacityEdit(*rect, double(m_opacity->value()) / sliderSteps));
    });
    // An abandoned drag has nothing to store, so it takes the branch of commit that ends the live
    // phase.
    connect(m_opacity, &inspector::CommittingSlider::editAbandoned, this, [this] { commit(std::nullopt); });
    opacity->setContentView(opacityRows);

    auto* border = panelSection(tr("Border"), false);
    auto* borderRows = new inspector::InspectorControlsView;
    // The empty argument stands where the text panel passes its preview callback, so a border
    // colour is only committed.
    m_borderColor = borderRows->addColorRow(tr("Color"), systemColors::gray, true, {}, [self](const Color& color) {
        if (const RectItem* rect = self ? self->current() : nullptr)
            self->commit(rectBorderColorEdit(*rect, color));
    });
    borderRows->addSeparator();
    m_borderWidth = addNumberRow(borderRows, tr("Width"), {0, 100, false}, tr("pt"), 0, [self](double value) {
        if (const RectItem* rect = self ? self->current() : nullptr)
            self->commit(rectBorderWidthEdit(*rect, value));
    });
    m_borderWidth->setStepValue(0.5);
    border->setContentView(borderRows);

    auto* corners = panelSection(tr("Corners"), true);
    auto* cornerRows = new inspector::InspectorControlsView;
    m_corners = new inspector::CornerRadiusControlView(CornerRadii::zero(), cornerRows);
    cornerRows->layout()->addWidget(m_corners);
    // Radii are previewed as a whole item; if rectCornersEdit yields no edit, the chart is left
    // alone.
    connect(m_corners, &inspector::CornerRadiusControlView::radiiChanged, this, [this](const CornerRadii& radii) {
        if (const RectItem* rect = current())
            if (const auto edit = rectCornersEdit(*rect, radii))
                previewItem(edit->item);
    });
    connect(m_corners, &inspector::CornerRadiusControlView::radiiCommitted, this, [this](const CornerRadii& radii) {
        if (const RectItem* rect = current())
            commit(rectCornersEdit(*rect, radii));
    });
    corners->setContentView(cornerRows);

    return {fills, opacity, border, corners};
}

void RectItemInspectorPanel::refresh(const ChartItem& item)
{
    const auto* rect = item.as<RectItem>();
    if (!rect)
        return;
    // Called for its effect, not its result: the control pointers used below are assigned in
    // makeSections.
    sections();
    // Set before the controls are filled, because their callbacks find the item through this id.
    m_itemId = rect->id();
    const QPointer<RectItemInspectorPanel> self(this);
    m_fill->configure(rectFillValue(*rect),
        [self](const inspector::FillValue& fill) {
            if (!self || !self->m_itemId)
                return;
            // A solid colour travels as a small patch. Other fills are built into a complete item
            // by rectFillEdit and previewed that way.
            if (const Color* color = fill.solidColor())
                self->sendLivePatch(PropertyPatch::fillSolidColor(*self->m_itemId, *color));
            else if (const RectItem* shown = self->current())
                if (const auto edit = rectFillEdit(*shown, fill))
                    self->previewItem(edit->item);
        },
        [self](const inspector::FillValue& fill) {
            if (const RectItem* shown = self ? self->current() : nullptr)
                self->commit(rectFillEdit(*shown, fill));
        });
    const QSignalBlocker quiet(m_opacity);
    // Rounding is needed because 0.29 * 100 is slightly below 29 in floating point, and a plain
    // cast would show 28. Opacities outside 0 to 1 are shown at the nearest end.
    m_opacity->setValue(int(std::lround(std::clamp(rect->style.opacity(), 0.0, 1.0) * sliderSteps)));
    const auto& stroke = rect->style.stroke();
    // A rect without a stroke shows the rows' starting values, gray and width 0.
    m_borderColor->setValue(stroke ? stroke->color() : systemColors::gray);
    m_borderWidth->setValue(stroke ? stroke->width() : 0);
    m_corners->setRadii(rect->style.cornerRadius());
}

// Looks the item up on each call instead of keeping a pointer. The result is null before the first
// refresh, when the id finds no item, and when the item is not a rect.
const RectItem* RectItemInspectorPanel::current() const
{
    if (!m_itemId)
        return nullptr;
    const ChartItem* item = chartItem(*m_itemId);
    return item ? item->as<RectItem>() : nullptr;
}

void RectItemInspectorPanel::commit(const std::optional<MarkEdit>& edit)
{
    // Without an edit this does nothing unless an item is loaded and a live phase is running.
    if (edit)
        commitItem(edit->item, edit->patch, edit->actionName);
    else if (m_itemId && isInLivePhase())
        endLivePhase(*m_itemId);
}

} // namespace vorn::panels
