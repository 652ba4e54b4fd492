#pragma once
// Picks a sub-range [lower, upper] of a numeric range [minimum, maximum]: a
// track with the chosen range highlighted and two thumbs, the two ends in
// editable number fields left and right of it. Dragging a thumb moves that
// end, dragging the bar between them moves the range at its width, a press
// on the bare track brings the nearer thumb there. Every change the user
// makes is reported once by `valuesChanged`; setting values in code reports
// nothing. Always minimum ≤ lower ≤ upper ≤ maximum (when minimum ≤
// maximum); NaN is never taken as a bound or a value.
//
// Main thread only.

#include <QWidget>

class QLineEdit;

namespace vorn {

class RangeSliderControl : public QWidget {
    Q_OBJECT

public:
    enum class DragRegion { none, lowerThumb, upperThumb, rangeBar };
    static constexpr double thumbWidth = 12;
    static constexpr double thumbHeight = 22;
    static constexpr double trackHeight = 4;

    explicit RangeSliderControl(QWidget* parent = nullptr);

    [[nodiscard]] double minValue() const noexcept { return m_minValue; }
    [[nodiscard]] double maxValue() const noexcept { return m_maxValue; }
    void setMinValue(double value);
    void setMaxValue(double value);
    [[nodiscard]] bool isFloat() const noexcept { return m_isFloat; }
    // Fields show "%.2f" for fractional values, "%.0f" otherwise.
    void setFloat(bool isFloat);

    [[nodiscard]] double lowerValue() const noexcept { return m_lower; }
    [[nodiscard]] double upperValue() const noexcept { return m_upper; }
    // Clamped into the range, upper not below lower; reports nothing.
    void setValues(double lower, double upper);

    [[nodiscard]] QLineEdit* lowerField() const noexcept { return m_lowerField; }
    [[nodiscard]] QLineEdit* upperField() const noexcept { return m_upperField; }
    // Where the track lies in the control, and where a value sits on it.
    [[nodiscard]] QRectF trackRect() const;
    [[nodiscard]] double valueToX(double value) const;
    [[nodiscard]] double xToValue(double x) const;

    // What assistive technology reads of a slider's value: "0.0 to 12.5",
    // each end the shortest text that reads back as it.
    [[nodiscard]] QString accessibleValue() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void valuesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void clampValues();
    void updateFields();
    void fieldEdited(bool lowerEnd);
    [[nodiscard]] QRectF spacerRect() const;
    [[nodiscard]] QRectF thumbRect(double value) const;
    [[nodiscard]] QString format(double value) const;
    void updateAccessibleValue();

    double m_minValue = 0;
    double m_maxValue = 1;
    bool m_isFloat = true;
    double m_lower = 0;
    double m_upper = 1;
    QLineEdit* m_lowerField;
    QLineEdit* m_upperField;
    DragRegion m_dragRegion = DragRegion::none;
    double m_dragStartLower = 0;
    double m_dragStartUpper = 0;
    double m_dragStartValue = 0;
};

} // namespace vorn
