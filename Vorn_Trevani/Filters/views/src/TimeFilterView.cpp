/*
 * Edits a time filter, either for one exact time or for a range between two. Three pickers exist
 * in both modes, but the layout and currentRule use those of the chosen mode. The constructor
 * takes its starting values from reset.
 */
#include "VornTrevani/FiltersViews/TimeFilterView.h"

#include "VornTrevani/ControlsViews/TimeField.h"

#include <VornTrevani/Filters/TypedFilterRules.h>

#include <VornCore/Analyses/DistributionReader.h>

#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

TimeFilterView::TimeFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
    Mode mode, std::function<QTime()> now, QWidget* parent)
    : BaseFilterView(reader, existingRule, parent)
    , m_mode(mode)
    , m_now(now ? std::move(now) : [] { return QTime::currentTime(); })
    , m_timePicker(new TimeField(this))
    , m_fromPicker(new TimeField(this))
    , m_toPicker(new TimeField(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (TimeField* picker : {m_timePicker, m_fromPicker, m_toPicker}) {
        picker->hide();
        connect(picker, &TimeField::timeChanged, this, &BaseFilterView::changed);
    }
    m_timePicker->setAccessibleName(tr("Time"));
    m_fromPicker->setAccessibleName(tr("From"));
    m_toPicker->setAccessibleName(tr("To"));
    if (mode == Mode::exact) {
        layout->addWidget(caption(tr("Show rows at:"), this));
        layout->addWidget(m_timePicker);
        m_timePicker->show();
    } else {
        layout->addWidget(labeledRow(tr("From"), m_fromPicker, this));
        layout->addWidget(labeledRow(tr("To"), m_toPicker, this));
        m_fromPicker->show();
        m_toPicker->show();
    }
    layout->addStretch(1);
    // The pickers are already connected to changed here, so reset has to block their signals.
    reset();
}

std::optional<FilterRule> TimeFilterView::currentRule() const
{
    if (m_mode == Mode::exact)
        return exactTimeRule(reader().name(), m_timePicker->time());
    return timeRangeRule(reader().name(), m_fromPicker->time(), m_toPicker->time());
}

void TimeFilterView::reset()
{
    const QSignalBlocker blockTime(m_timePicker);
    const QSignalBlocker blockFrom(m_fromPicker);
    const QSignalBlocker blockTo(m_toPicker);
    // The clock is read once, so the three parts belong to the same moment. Separate reads around
    // 10:59:59 could mix the old hour with the new minute.
    const QTime now = m_now();
    // Whole seconds: the picker shows no fraction, so the rule holds none.
    m_timePicker->setTime(QTime(now.hour(), now.minute(), now.second()));
    // The range starts as the whole day in whole seconds, from 00:00:00 to 23:59:59.
    m_fromPicker->setTime(QTime(0, 0, 0));
    m_toPicker->setTime(QTime(23, 59, 59));
}

} // namespace vorn
