#pragma once
// The rows the item panels share: a number row (a plain label beside a
// number input that reports only its commit) and a slider row (a plain
// label beside a slider that reports its moves and the end of its edit).
// Private to the panels.

#include "MarkSectionLayout.h"

#include "VornTrevani/ChartPanels/ItemEditRules.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

#include <functional>
#include <optional>

namespace vorn::panels {

// A row's small grey title, as plain text.
inline QLabel* addRowTitle(QHBoxLayout* layout, const QString& title, QWidget* row, int stretch)
{
    auto* label = new QLabel(title, row);
    QFont font = label->font();
    font.setPointSizeF(11);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label, stretch);
    return label;
}

inline QHBoxLayout* addRowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

// A slider of 0…steps, at its end, beside its title.
inline inspector::CommittingSlider* addSliderRow(inspector::InspectorControlsView* rows, const QString& title, int steps)
{
    auto* row = new QWidget(rows);
    QHBoxLayout* layout = addRowLayout(row);
    addRowTitle(layout, title, row, 0);
    auto* slider = new inspector::CommittingSlider(Qt::Horizontal, row);
    slider->setRange(0, steps);
    slider->setValue(steps);
    slider->setAccessibleName(title);
    layout->addWidget(slider, 1);
    rows->layout()->addWidget(row);
    return slider;
}

// A row's title in the prominent style (12 pt, the label colour), as plain
// text, truncating rather than widening its row.
inline QLabel* addProminentRowTitle(QHBoxLayout* layout, const QString& title, QWidget* row)
{
    auto* label = new QLabel(title, row);
    QFont font = label->font();
    font.setPointSizeF(12);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(20);
    layout->addWidget(label, 1);
    return label;
}

// How a number row looks beyond its range: the title's style and the step.
struct NumberRowLook {
    bool prominent = false;
    double step = 1;
};

inline inspector::NumberInputView* addNumberRow(inspector::InspectorControlsView* rows, const QString& title,
    NumberRange range, const std::optional<QString>& suffix, double value, std::function<void(double)> commit,
    NumberRowLook look = {})
{
    auto* row = new QWidget(rows);
    QHBoxLayout* layout = addRowLayout(row);
    QLabel* label = look.prominent ? addProminentRowTitle(layout, title, row) : addRowTitle(layout, title, row, 1);
    auto* input = new inspector::NumberInputView(row);
    input->setMinimumValue(range.minimum);
    input->setMaximumValue(range.maximum);
    input->setStepValue(look.step);
    input->setShowsDecimal(!range.whole);
    input->setSuffixText(suffix);
    input->setFontSize(11);
    input->setValue(value);
    input->setAccessibleName(title);
    label->setBuddy(input->inputTextField());
    QObject::connect(input, &inspector::NumberInputView::valueCommitted, input,
        [commit = std::move(commit)](double committed) {
            if (commit)
                commit(committed);
        });
    layout->addWidget(input);
    rows->layout()->addWidget(row);
    return input;
}

} // namespace vorn::panels
