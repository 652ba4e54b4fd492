/*
 * Builds the fill, opacity, corner, stroke and curve sections for whichever mark type a panel
 * names, and wires their controls to the panel's edit path. What is particular to a mark type
 * comes in as edit rules: a commit handler fetches the mark with current, passes it and the new
 * value to the rule, and gives the result to commitEdit. Previews go out before that, as a patch
 * or as an edited copy of the mark. The created controls are handed back through reference
 * parameters, return values and members, so the panel can load values into them later.
 */
#pragma once
// The section builders the mark panels share, kept out of the public header
// since only the panels' own sources instantiate them.

#include "MarkSectionLayout.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/MarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/StrokedMarkInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"

#include <QHBoxLayout>
#include <QLabel>

#include <memory>

namespace vorn::panels {

// The solid argument says how a plain colour is previewed: as a colour patch, as a fill patch, or
// else by drawing an edited copy of the mark. The channel argument is an output, kept by the
// caller to reach the view later.
template <class Mark>
inspector::CollapsibleSectionView* MarkInspectorPanel::fillSection(SolidFillPreview solid,
    ValueEdit<Mark, inspector::FillValue> commit, QPointer<ColorChannelSectionView>& channel)
{
    using chart::ChartItem;
    using chart::PropertyPatch;
    // The handlers are plain functions stored in the view, so each has to find out for itself
    // whether the panel still exists.
    const QPointer<MarkInspectorPanel> self(this);
    auto* section = panelSection(MarkInspectorPanel::tr("Fills"), false);
    channel = new ColorChannelSectionView;
    ColorChannelSectionView::Handlers handlers;
    handlers.fillChanged = [self, solid](const inspector::FillValue& fill) {
        const Mark* mark = self ? self->current<Mark>() : nullptr;
        if (!mark)
            return;
        // Null for a fill that is not a single colour. Such a fill has no patch route here and
        // falls through to the copy below, as does a colour when neither patch mode was asked for.
        if (const chart::Color* color = fill.solidColor()) {
            if (solid == SolidFillPreview::colorPatch) {
                self->sendLivePatch(PropertyPatch::fillConstantColor(mark->id(), *color));
                return;
            }
            if (solid == SolidFillPreview::fillPatch) {
                self->sendLivePatch(PropertyPatch::fill(mark->id(), bindingOfFill(fill)));
                return;
            }
        }
        // The stored mark is read-only here and must not change before the commit, so the preview
        // draws a copy with the new fill.
        Mark copy = *mark;
        copy.fill = bindingOfFill(fill);
        self->previewItem(ChartItem(std::move(copy)));
    };
    handlers.fillCommitted = [self, commit](const inspector::FillValue& fill) {
        if (const Mark* mark = self ? self->current<Mark>() : nullptr)
            self->commitEdit(commit(*mark, fill));
    };
    // The arguments are ignored: the editors work on the mark's own fill and read it again each
    // time they are used, so they do not depend on the scale passed in here.
    handlers.scaleEditors = [self](const QString&, const chart::ColorScaleSpec&) -> std::optional<inspector::ScaleEditors> {
        return self ? self->scaleEditors(InspectorSectionBuilder::ColorTarget::fill) : std::nullopt;
    };
    handlers.dataExtent = [self](const QString& column) -> inspector::DataExtent {
        return self && self->delegate() ? self->delegate()->columnExtent(column) : std::nullopt;
    };
    handlers.revealColumn = [self](const QString& column) {
        if (self)
            self->revealColumn(column);
    };
    channel->setHandlers(std::move(handlers));
    // A cancelled edit has to end the live phase, or its last preview would stay on the chart.
    connect(channel->dataBackedEditor(), &DataBackedFillSectionView::editAbandoned, this,
        &MarkInspectorPanel::abandonEdit);
    setSingleContent(section, channel);
    return section;
}

// Covers both forms of opacity. A constant is previewed as a small patch by id, while a bound of a
// data range changes the binding, so its preview and its commit both run through rangeEdit and
// differ in what is done with the result.
template <class Mark>
inspector::CollapsibleSectionView* MarkInspectorPanel::opacitySection(bool collapsible,
    ValueEdit<Mark, double> commit, RangeEdit<Mark> rangeEdit, QPointer<OpacityChannelSectionView>& channel)
{
    using InspectorSectionBuilder::DataRangeBound;
    auto* section = panelSection(MarkInspectorPanel::tr("Opacity"), collapsible);
    auto* view = new OpacityChannelSectionView;
    channel = view;
    // No check for the mark is needed here, since previewPatch sends nothing unless the current
    // item is of the panel's kind.
    connect(view, &OpacityChannelSectionView::opacityEdited, this, [this](double value) {
        previewPatch([value](const std::string& id) { return chart::PropertyPatch::opacity(id, value); });
    });
    connect(view, &OpacityChannelSectionView::opacityCommitted, this, [this, commit](double value) {
        if (const Mark* mark = current<Mark>())
            commitEdit(commit(*mark, value));
    });
    connect(view, &OpacityChannelSectionView::rangeBoundEdited, this, [this, rangeEdit](DataRangeBound bound, double value) {
        if (const Mark* mark = current<Mark>())
            if (const auto edit = rangeEdit(*mark, bound, value))
                previewItem(edit->item);
    });
    connect(view, &OpacityChannelSectionView::rangeBoundCommitted, this, [this, rangeEdit](DataRangeBound bound, double value) {
        if (const Mark* mark = current<Mark>())
            commitEdit(rangeEdit(*mark, bound, value));
    });
    connect(view, &OpacityChannelSectionView::revealRequested, this, &MarkInspectorPanel::revealColumn);
    connect(view, &OpacityChannelSectionView::editAbandoned, this, &MarkInspectorPanel::abandonEdit);
    setSingleContent(section, view);
    return section;
}

// A change is previewed by drawing a copy with the new radii and recorded through the commit rule.
// The zero radii given to the control are a starting value, not read from a mark.
template <class Mark>
inspector::CollapsibleSectionView* MarkInspectorPanel::cornerSection(ValueEdit<Mark, chart::CornerRadii> commit,
    QPointer<inspector::CornerRadiusControlView>& control)
{
    using chart::CornerRadii;
    auto* section = panelSection(MarkInspectorPanel::tr("Corners"), true);
    auto* view = new inspector::CornerRadiusControlView(CornerRadii::zero());
    control = view;
    connect(view, &inspector::CornerRadiusControlView::radiiChanged, this, [this](const CornerRadii& radii) {
        if (const Mark* mark = current<Mark>()) {
            Mark copy = *mark;
            copy.cornerRadius = radii;
            previewItem(chart::ChartItem(std::move(copy)));
        }
    });
    connect(view, &inspector::CornerRadiusControlView::radiiCommitted, this, [this, commit](const CornerRadii& radii) {
        if (const Mark* mark = current<Mark>())
            commitEdit(commit(*mark, radii));
    });
    // The slider and the number field can each be abandoned on their own, and both have to end the
    // live phase.
    connect(view->slider(), &inspector::CommittingSlider::editAbandoned, this, &MarkInspectorPanel::abandonEdit);
    connect(view->uniformInput(), &inspector::NumberInputView::editAbandoned, this, &MarkInspectorPanel::abandonEdit);
    setSingleContent(section, view);
    return section;
}

// Returns the controls that showStroke and previewDash work on. The edits argument supplies one
// commit rule each for colour, width and dash; the live side needs no rule, since its patches take
// just the id and the new value.
template <class Mark>
MarkInspectorPanel::StrokeRows MarkInspectorPanel::addStrokeRows(inspector::InspectorControlsView* rows,
    const chart::Color& initial, StrokeEdits<Mark> edits)
{
    using chart::Color;
    const QPointer<MarkInspectorPanel> self(this);
    StrokeRows made;
    made.colorWell = rows->addColorRow(
        MarkInspectorPanel::tr("Color"), initial, true,
        [self](const Color& color) {
            if (self)
                self->previewPatch([color](const std::string& id) { return chart::PropertyPatch::strokeConstantColor(id, color); });
        },
        [self, edit = edits.color](const Color& color) {
            if (const Mark* mark = self ? self->current<Mark>() : nullptr)
                self->commitEdit(edit(*mark, color));
        });
    rows->addSeparator();
    // The dash fields are read when they fire: both make one dash array.
    auto dashFieldsRead = std::make_shared<StrokeRows>();
    // addNumberFieldsRow takes the callbacks and answers the fields, so the fields do not exist
    // yet when the callbacks are written. They share a StrokeRows that starts empty and is filled
    // once the row is made. The callback's own argument is ignored: with Dash at 4, setting Gap to
    // 2 previews the pair 4 and 2.
    const auto liveDash = [self, dashFieldsRead](double) {
        if (self)
            self->previewDash(*dashFieldsRead);
    };
    const auto commitDash = [self, dashFieldsRead, edit = edits.dash](double) {
        if (const Mark* mark = self ? self->current<Mark>() : nullptr)
            self->commitEdit(edit(*mark, dashFieldsRead->dash->value(), dashFieldsRead->gap->value()));
    };
    const auto liveWidth = [self](double width) {
        if (self)
            self->previewStrokeWidth(width);
    };
    const auto commitWidth = [self, edit = edits.width](double width) {
        if (const Mark* mark = self ? self->current<Mark>() : nullptr)
            self->commitEdit(edit(*mark, width));
    };
    const QString points = MarkInspectorPanel::tr("pt");
    const auto inputs = rows->addNumberFieldsRow({
        {MarkInspectorPanel::tr("Width"), points, 0, 100, 0.5, 0, liveWidth, commitWidth},
        {MarkInspectorPanel::tr("Dash"), points, 0, 100, 1, 0, liveDash, commitDash},
        {MarkInspectorPanel::tr("Gap"), points, 0, 100, 1, 0, liveDash, commitDash},
    });
    // The inputs come back in the order they were listed. Copying them into dashFieldsRead gives
    // the dash callbacks something to read, so it has to happen before a field can fire.
    made.width = inputs[0];
    made.dash = inputs[1];
    made.gap = inputs[2];
    *dashFieldsRead = made;
    rows->dashInputs() = {inputs[1], inputs[2]};
    for (auto* input : inputs)
        connect(input, &inspector::NumberInputView::editAbandoned, this, &MarkInspectorPanel::abandonEdit);
    return made;
}

// Width appears in both blocks because one of them is hidden at a time. The two inputs send the
// same patch and use the same rule, so a width edit does not depend on how the colour is bound.
template <class Mark>
inspector::CollapsibleSectionView* StrokedMarkInspectorPanel::makeStrokeSection(StrokeEdits<Mark> edits)
{
    const QPointer<StrokedMarkInspectorPanel> self(this);
    const auto liveWidth = [self](double width) {
        if (self)
            self->previewPatch([width](const std::string& id) { return chart::PropertyPatch::strokeWidth(id, width); });
    };
    // The width rule is copied here because edits is moved into addStrokeRows further down; taken
    // after that, it could be empty.
    const auto commitWidth = [self, edit = edits.width](double width) {
        if (const Mark* mark = self ? self->template current<Mark>() : nullptr)
            self->commitEdit(edit(*mark, width));
    };

    // One of two blocks shows, by what the stroke is bound to.
    auto* stroke = panelSection(StrokedMarkInspectorPanel::tr("Stroke"), false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_constantBlock = new inspector::InspectorControlsView(content);
    m_constant = addStrokeRows<Mark>(m_constantBlock, chart::Color::srgb(0, 0, 0), std::move(edits));
    column->addWidget(m_constantBlock);

    m_fieldBlock = new QWidget(content);
    auto* fieldColumn = new QVBoxLayout(m_fieldBlock);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(8);
    m_dataBacked = new DataBackedFillSectionView(m_fieldBlock);
    fieldColumn->addWidget(m_dataBacked);
    // The mapping and the width read apart, as the constant block's rows do.
    fieldColumn->addWidget(new HorizontalDivider(m_fieldBlock));
    auto* widthRow = new QHBoxLayout;
    widthRow->setSpacing(8);
    auto* widthLabel = new QLabel(StrokedMarkInspectorPanel::tr("Width"), m_fieldBlock);
    widthLabel->setObjectName(QStringLiteral("FieldStrokeWidthLabel"));
    widthLabel->setForegroundRole(QPalette::PlaceholderText);
    QFont labelFont = widthLabel->font();
    labelFont.setPointSizeF(11);
    widthLabel->setFont(labelFont);
    widthRow->addWidget(widthLabel, 1);
    m_fieldWidth = new inspector::NumberInputView(m_fieldBlock);
    m_fieldWidth->setMinimumValue(0);
    m_fieldWidth->setMaximumValue(100);
    m_fieldWidth->setStepValue(0.5);
    m_fieldWidth->setSuffixText(StrokedMarkInspectorPanel::tr("pt"));
    m_fieldWidth->setFontSize(11);
    m_fieldWidth->setAccessibleName(StrokedMarkInspectorPanel::tr("Width"));
    connect(m_fieldWidth, &inspector::NumberInputView::valueEdited, this, liveWidth);
    connect(m_fieldWidth, &inspector::NumberInputView::valueCommitted, this, commitWidth);
    connect(m_fieldWidth, &inspector::NumberInputView::editAbandoned, this, &StrokedMarkInspectorPanel::abandonEdit);
    widthRow->addWidget(m_fieldWidth);
    fieldColumn->addLayout(widthRow);
    column->addWidget(m_fieldBlock);
    // The constant block stands alone until a stroke bound to a field is shown.
    m_fieldBlock->hide();
    connect(m_dataBacked, &DataBackedFillSectionView::editAbandoned, this, &StrokedMarkInspectorPanel::abandonEdit);
    stroke->setContentView(content);
    return stroke;
}

template <class Mark>
inspector::CollapsibleSectionView* StrokedMarkInspectorPanel::makeCurveSection(ValueEdit<Mark, chart::CurveType> commit)
{
    auto* section = panelSection(StrokedMarkInspectorPanel::tr("Curve"), true);
    m_curve = new CurveSectionView;
    // A curve is picked in one step, so it is recorded at once, with no preview and no abandon
    // signal to connect.
    connect(m_curve, &CurveSectionView::curveChosen, this, [this, commit](chart::CurveType chosen) {
        if (const Mark* mark = this->template current<Mark>())
            commitEdit(commit(*mark, chosen));
    });
    section->setContentView(m_curve);
    return section;
}

} // namespace vorn::panels
