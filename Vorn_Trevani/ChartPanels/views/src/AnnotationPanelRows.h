#pragma once
// What the three annotation panels share: the line style rows (colour,
// width, dash, gap, opacity of one line), the opacity slider row, and
// keeping the keyboard focus on the same row when a panel builds its rows
// again for the element it already shows. Private to the panels.

#include "MarkSectionLayout.h"
#include "RowFocus.h"

#include "VornTrevani/ChartPanels/AnnotationEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::panels {

// --- Rows -----------------------------------------------------------------

inline constexpr int opacitySteps = 100;

// "Opacity": a prominent label beside a slider of 0…1 in hundredths.
inline inspector::CommittingSlider* addOpacityRow(inspector::InspectorControlsView* rows, const QString& title, double opacity)
{
    auto* row = new QWidget(rows);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(title, row);
    QFont font = label->font();
    font.setPointSizeF(12);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* slider = new inspector::CommittingSlider(Qt::Horizontal, row);
    slider->setRange(0, opacitySteps);
    slider->setValue(int(std::lround(finiteClamped(opacity, 0, 1, 1) * opacitySteps)));
    slider->setAccessibleName(title);
    label->setBuddy(slider);
    layout->addWidget(slider, 1);
    rows->layout()->addWidget(row);
    return slider;
}

inline double sliderOpacity(const inspector::CommittingSlider* slider)
{
    return double(slider->value()) / opacitySteps;
}

// The controls of one line's rows, as last built.
struct AnnotationLineControls {
    QPointer<inspector::ColorInputView> color;
    QPointer<inspector::NumberInputView> width;
    QPointer<inspector::NumberInputView> dash;
    QPointer<inspector::NumberInputView> gap;
    QPointer<inspector::CommittingSlider> opacity;
};

// The rows of the line `key` of the annotation `current` answers (looked
// up afresh at every edit; none: the edit does nothing). Colour and opacity
// preview through the key's patches while they move; every end of an edit
// goes to `commit`, which gets none when nothing would change.
inline AnnotationLineControls addAnnotationLineRows(inspector::InspectorControlsView* rows, InspectorPanel* panel,
    const std::function<const chart::AnnotationItem*()>& current, const std::string& key,
    const chart::AnnotationLineStyle& style, const std::function<void(const std::optional<MarkEdit>&)>& commit)
{
    using chart::Color;
    const QPointer<InspectorPanel> owner(panel);
    AnnotationLineControls controls;
    controls.color = rows->addColorRow(InspectorPanel::tr("Color"), style.stroke, true,
        [owner, current, key](const Color& color) {
            if (const chart::AnnotationItem* item = owner ? current() : nullptr)
                owner->sendLivePatch(chart::PropertyPatch::annotationLineStroke(item->id(), key, color));
        },
        [owner, current, key, commit](const Color& color) {
            if (const chart::AnnotationItem* item = owner ? current() : nullptr)
                commit(annotationLineColorEdit(*item, key, color));
        });
    rows->addSeparator();
    const DashFields dashes = dashFields(style.dashArray);
    const QString pt = InspectorPanel::tr("pt");
    const auto inputs = rows->addNumberFieldsRow({
        // A stored width is shown within the field's range (charts are outside input).
        {InspectorPanel::tr("Width"), pt, 0, 100, 0.5, finiteClamped(style.strokeWidth, 0, 100, 1), {},
            [owner, current, key, commit](double value) {
                if (const chart::AnnotationItem* item = owner ? current() : nullptr)
                    commit(annotationLineWidthEdit(*item, key, value));
            }},
        // The other field of the pattern is read from the line at commit.
        {InspectorPanel::tr("Dash"), pt, 0, 100, 1, dashes.dash, {},
            [owner, current, key, commit](double value) {
                if (const chart::AnnotationItem* item = owner ? current() : nullptr)
                    commit(annotationLineDashEdit(*item, key, value,
                        dashFields(annotationLineStyle(*item, key).dashArray).gap));
            }},
        {InspectorPanel::tr("Gap"), pt, 0, 100, 1, dashes.gap, {},
            [owner, current, key, commit](double value) {
                if (const chart::AnnotationItem* item = owner ? current() : nullptr)
                    commit(annotationLineDashEdit(*item, key, dashFields(annotationLineStyle(*item, key).dashArray).dash,
                        value));
            }},
    });
    controls.width = inputs[0];
    controls.dash = inputs[1];
    controls.gap = inputs[2];
    rows->dashInputs() = {inputs[1], inputs[2]};
    static_cast<QBoxLayout*>(rows->layout())->addSpacing(14);
    inspector::CommittingSlider* slider = addOpacityRow(rows, InspectorPanel::tr("Opacity"), style.opacity);
    controls.opacity = slider;
    QObject::connect(slider, &QSlider::valueChanged, slider, [owner, current, key](int value) {
        if (const chart::AnnotationItem* item = owner ? current() : nullptr)
            owner->sendLivePatch(chart::PropertyPatch::annotationLineOpacity(item->id(), key, double(value) / opacitySteps));
    });
    QObject::connect(slider, &inspector::CommittingSlider::editEnded, slider, [owner, current, key, commit, slider] {
        if (const chart::AnnotationItem* item = owner ? current() : nullptr)
            commit(annotationLineOpacityEdit(*item, key, sliderOpacity(slider)));
    });
    QObject::connect(slider, &inspector::CommittingSlider::editAbandoned, slider, [owner, commit] {
        if (owner)
            commit(std::nullopt);
    });
    return controls;
}

} // namespace vorn::panels
