#pragma once
// The time filter of a time-of-day column: rows at one time (exact, the
// current time to start with) or between two times (range, 00:00:00 to
// 23:59:59 to start with). Hours, minutes and seconds, typed or stepped in
// time fields (TimeField: "17:00:00" typed over the whole text); the rule compares
// TIME values, which is what the column holds. It always yields a rule; a
// From after To is passed on unchanged (it keeps no row).
//
// Main thread only.

#include "VornTrevani/FiltersViews/BaseFilterView.h"

#include <QTime>

#include <functional>

namespace vorn {

class TimeField;

class TimeFilterView : public BaseFilterView {
    Q_OBJECT

public:
    enum class Mode { exact, range };

    TimeFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, Mode mode,
        std::function<QTime()> now = {}, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FilterRule> currentRule() const override;
    void reset() override;

    [[nodiscard]] Mode mode() const noexcept { return m_mode; }
    [[nodiscard]] TimeField* timePicker() const noexcept { return m_timePicker; }
    [[nodiscard]] TimeField* fromPicker() const noexcept { return m_fromPicker; }
    [[nodiscard]] TimeField* toPicker() const noexcept { return m_toPicker; }

private:
    Mode m_mode;
    std::function<QTime()> m_now;
    TimeField* m_timePicker;
    TimeField* m_fromPicker;
    TimeField* m_toPicker;
};

} // namespace vorn
