#pragma once
// The number filter of an integer or floating-point column: rows equal to a
// typed number (exact), within a range picked on a slider over the column's
// data range (rangeSlider), or within a typed From and To (rangeManual). The
// panel's menus offer the slider; the mode is fixed at construction. The data
// range is read once (NaN and NULL skipped; 0…1 without any number).
//
// Main thread only.

#include "VornTrevani/FiltersViews/BaseFilterView.h"

class QLineEdit;

namespace vorn {

class RangeSliderControl;

class NumberFilterView : public BaseFilterView {
    Q_OBJECT

public:
    enum class Mode { exact, rangeSlider, rangeManual };

    NumberFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, Mode mode,
        bool isFloat, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FilterRule> currentRule() const override;
    void reset() override;
    [[nodiscard]] QWidget* preferredFirstResponder() const override;

    [[nodiscard]] Mode mode() const noexcept { return m_mode; }
    [[nodiscard]] double dataMin() const noexcept { return m_dataMin; }
    [[nodiscard]] double dataMax() const noexcept { return m_dataMax; }
    [[nodiscard]] RangeSliderControl* rangeSlider() const noexcept { return m_slider; }
    [[nodiscard]] QLineEdit* exactField() const noexcept { return m_exactField; }
    [[nodiscard]] QLineEdit* minField() const noexcept { return m_minField; }
    [[nodiscard]] QLineEdit* maxField() const noexcept { return m_maxField; }

private:
    Mode m_mode;
    bool m_isFloat;
    double m_dataMin = 0;
    double m_dataMax = 1;
    QLineEdit* m_exactField;
    RangeSliderControl* m_slider;
    QLineEdit* m_minField;
    QLineEdit* m_maxField;
};

} // namespace vorn
